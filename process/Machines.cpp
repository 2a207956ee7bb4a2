#include "process/ComponentSupport.h"

// Compressor and turbine. Everything is worked out per kmol of gas and scaled by the flow at the
// end, so the efficiency ε is the same for every flow, a flow of 0 included.

namespace process {

namespace {

using namespace detail;

enum class Machine { Compressor, Turbine };

TMachine runMachine(Machine machine, const TStream& inlet, double pOut, double efficiency,
                    TTemperatureRange range) {
    const bool compressor = machine == Machine::Compressor;
    const std::string name = compressor ? "The compressor" : "The turbine";
    requireSearchRange(range);
    requireStream(inlet, "inlet", range);
    requireFraction(efficiency, "The isentropic efficiency");
    requirePressure(pOut, "The outlet pressure");
    if (compressor && !(pOut > inlet.p))
        throw ArgumentError("The outlet pressure " + numberText(pOut) + " kPa must lie above the inlet's " +
                            numberText(inlet.p) + " kPa in a compressor");
    if (!compressor && !(pOut < inlet.p))
        throw ArgumentError("The outlet pressure " + numberText(pOut) + " kPa must lie below the inlet's " +
                            numberText(inlet.p) + " kPa in a turbine");

    const TComposition& c = inlet.composition;
    const double s1 = MixEntropy(c, inlet.T, inlet.p);
    const double TIsentropic = solvedTemperature(name + "'s isentropic outlet",
                                                 [&] { return temperatureFromEntropy(c, s1, pOut, range); });
    const double h1 = MixEnthalpy(c, inlet.T);
    const double h2s = MixEnthalpy(c, TIsentropic);
    const double h2 = machineOutletEnthalpy(h1, h2s, efficiency, compressor);
    const double T2 =
        solvedTemperature(name + "'s outlet", [&] { return temperatureFromEnthalpy(c, h2, range); });

    // Per kmol: the work, and the changes of the flow exergy's parts from inlet to outlet.
    const double w = compressor ? h2 - h1 : h1 - h2;
    const TFlowExergyParts in = flowExergyParts(c, inlet.T, inlet.p);
    const TFlowExergyParts out = flowExergyParts(c, T2, pOut);
    const double above = out.above - in.above;
    const double below = out.below - in.below;
    const double mechanical = out.mechanical - in.mechanical;
    // Compressor: the work and the cold spent warming the gas towards T0 are its fuel; the
    // pressure and the heat above T0 its product. Turbine: the other way round, the cold made by
    // expanding below T0 belonging to the product.
    const double eF = compressor ? w - below : -above - mechanical;
    const double eP = compressor ? above + mechanical : w + below;

    const double n = inlet.molarFlow;
    return {.outlet = {.composition = c, .molarFlow = n, .T = T2, .p = pOut},
            .TIsentropic = TIsentropic,
            .power = requireFinite(n * w),
            .exergy = scaled(fuelAndProduct(eF, eP, name), n)};
}

} // namespace

TMachine compress(const TStream& inlet, double pOut, double efficiency, TTemperatureRange range) {
    return runMachine(Machine::Compressor, inlet, pOut, efficiency, range);
}

TMachine expand(const TStream& inlet, double pOut, double efficiency, TTemperatureRange range) {
    return runMachine(Machine::Turbine, inlet, pOut, efficiency, range);
}

} // namespace process
