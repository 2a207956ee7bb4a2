#include "process/ComponentSupport.h"

#include <cmath>

namespace process {

using namespace detail;

TChamber burnInChamber(const TChamberInputs& inputs) {
    const TStream& oxidant = inputs.oxidant;
    const TTemperatureRange range = inputs.range;
    requireRange(range);
    requireStream(oxidant, "oxidant", range);
    if (!(oxidant.molarFlow > 0))
        throw ArgumentError("the oxidant's molar flow is 0 kmol/s: nothing burns without oxidant");
    const double fuelP = inputs.fuelP.value_or(oxidant.p);
    requirePressure(fuelP, "the fuel's pressure");
    if (fuelP < oxidant.p)
        throw ArgumentError("the fuel's pressure " + numberText(fuelP) + " kPa lies below the oxidant's " +
                            numberText(oxidant.p) + " kPa: the fuel could not enter");
    requireFraction(inputs.pressureRatio, "the pressure ratio");

    // burn works per kmol of fuel; the setting decides the oxidant per fuel or the products' T.
    TCombustionInputs in{.fuel = inputs.fuel,
                         .oxidant = oxidant.composition,
                         .amount = {},
                         .fuelT = inputs.fuelT,
                         .oxidantT = oxidant.T,
                         .p = oxidant.p,
                         .heatLoss = inputs.heatLoss,
                         .range = range};
    const double value = inputs.setting.value;
    switch (inputs.setting.kind) {
    case TChamberSetting::Kind::FuelFlow:
        if (!(std::isfinite(value) && value > 0))
            throw ArgumentError("the fuel flow is " + numberText(value) + " kmol/s; it must be above 0");
        in.amount = {TOxidantAmount::Kind::MolesPerFuel, requireFinite(oxidant.molarFlow / value)};
        break;
    case TChamberSetting::Kind::OutletT:
        in.amount = {TOxidantAmount::Kind::ProductsTemperature, value};
        break;
    }
    TCombustion r;
    try {
        r = burn(in);
    } catch (const NoSolutionError& e) {
        throw NoSolutionError(std::string("the combustion chamber: ") + e.what());
    }
    const double nFuel = inputs.setting.kind == TChamberSetting::Kind::FuelFlow
                             ? value
                             : requireFinite(oxidant.molarFlow / r.oxidantMoles);

    TChamber result{.fuel = {.composition = inputs.fuel, .molarFlow = nFuel, .T = inputs.fuelT, .p = fuelP},
                    .outlet = {.composition = r.products,
                               .molarFlow = requireFinite(nFuel * r.productMoles),
                               .T = r.productsT,
                               .p = oxidant.p * inputs.pressureRatio},
                    .lambda = r.lambda,
                    .heatLost = requireFinite(nFuel * (inputs.heatLoss * r.LHV)),
                    .exergy = {},
                    .warnings = r.warnings};

    // The exergy rates [kW] of each stream at its own state, chemical and flow apart.
    struct TRates {
        double chemical;
        double flow;
    };
    const auto rates = [](const TStream& s) {
        return TRates{s.molarFlow * MixChemicalExergy(s.composition),
                      s.molarFlow * MixFlowExergy(s.composition, s.T, s.p)};
    };
    const TRates fuelIn = rates(result.fuel);
    const TRates oxidantIn = rates(oxidant);
    const TRates products = rates(result.outlet);
    const double exF = fuelIn.chemical + oxidantIn.chemical - products.chemical;
    const double exP = products.flow - (fuelIn.flow + oxidantIn.flow);
    result.exergy = fuelAndProduct(exF, exP, "the combustion chamber");
    requireFinite(result.fuel);
    requireFinite(result.outlet);
    return result;
}

} // namespace process
