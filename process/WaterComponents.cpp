#include "process/WaterComponents.h"

#include <cmath>
#include <string>

// Water stream, pump, steam turbine and condenser; the exchanger between any two streams is in
// HeatExchanger.cpp. Machines and the condenser without a cooling stream work per kg and scale by
// the mass flow at the end, so ε is the same for every flow, a flow of 0 included.

namespace process {

using namespace detail;

void detail::requireWaterStream(const TWaterStream& stream, std::string_view name) {
    const std::string whose = "The " + std::string(name) + "'s ";
    if (!(std::isfinite(stream.massFlow) && stream.massFlow >= 0))
        throw ArgumentError(whose + "mass flow is " + numberText(stream.massFlow) +
                            " kg/s; a flow must be 0 or above");
    requirePressure(stream.p, whose + "pressure");
    if (!std::isfinite(stream.h))
        throw ArgumentError(whose + "enthalpy is " + numberText(stream.h) +
                            " kJ/kg; it must be a finite number");
}

water::TWaterState waterState(const TWaterStream& stream) { return water::waterFromPh(stream.p, stream.h); }

TFlowExergyParts waterExergyParts(const water::TWaterState& state) {
    const double mechanical = water::waterFromTp(T0, state.p).exFlow;
    const double thermal = state.exFlow - mechanical;
    const bool belowT0 = state.T < T0;
    return {.above = belowT0 ? 0 : thermal, .below = belowT0 ? thermal : 0, .mechanical = mechanical};
}

namespace {

enum class Machine { Pump, Turbine };

TWaterMachine runWaterMachine(Machine machine, const TWaterStream& inlet, double pOut, double efficiency) {
    const bool pump = machine == Machine::Pump;
    const std::string name = pump ? "The pump" : "The steam turbine";
    requireWaterStream(inlet, "inlet");
    requireFraction(efficiency, "The isentropic efficiency");
    requirePressure(pOut, "The outlet pressure");
    if (pump && !(pOut > inlet.p))
        throw ArgumentError("The outlet pressure " + numberText(pOut) + " kPa must lie above the inlet's " +
                            numberText(inlet.p) + " kPa in a pump");
    if (!pump && !(pOut < inlet.p))
        throw ArgumentError("The outlet pressure " + numberText(pOut) + " kPa must lie below the inlet's " +
                            numberText(inlet.p) + " kPa in a steam turbine");

    const water::TWaterState in = waterState(inlet);
    const double h1 = inlet.h;
    const double h2s = water::waterFromPs(pOut, in.s).h;
    const double h2 = machineOutletEnthalpy(h1, h2s, efficiency, pump);
    const water::TWaterState out = water::waterFromPh(pOut, h2);

    // Per kg: the work, and the changes of the flow exergy's parts from inlet to outlet, under the
    // compressor's and the gas turbine's rules (Machines.cpp).
    const double w = pump ? h2 - h1 : h1 - h2;
    const TFlowExergyParts a = waterExergyParts(in);
    const TFlowExergyParts b = waterExergyParts(out);
    const double above = b.above - a.above;
    const double below = b.below - a.below;
    const double mechanical = b.mechanical - a.mechanical;
    const double eF = pump ? w - below : -above - mechanical;
    const double eP = pump ? above + mechanical : w + below;

    const double m = inlet.massFlow;
    return {.outlet = {.massFlow = m, .p = pOut, .h = h2},
            .hIsentropic = h2s,
            .power = requireFinite(m * w),
            .exergy = scaled(fuelAndProduct(eF, eP, name), m)};
}

// The condensate's state at `pOut` that the setting fixes. `surroundings`: no cooling stream, so
// the outlet may not fall below T0.
water::TWaterState condensateState(const TCondenserSetting& setting, const water::TWaterState& steam,
                                   double pOut, bool surroundings) {
    const double value = setting.value;
    switch (setting.kind) {
    case TCondenserSetting::Kind::OutletQuality: {
        if (!(value >= 0 && value <= 1))
            throw ArgumentError("The outlet's quality is " + numberText(value) + "; it must lie in [0, 1]");
        const water::TWaterState out = water::waterFromPx(pOut, value);
        if (surroundings && !(out.T >= T0))
            throw ArgumentError("The outlet at quality " + numberText(value) + " and " + numberText(pOut) +
                                " kPa lies below T0 = 298.15 K, so the surroundings cannot take its heat");
        return out;
    }
    case TCondenserSetting::Kind::OutletT:
        if (surroundings && !(value < steam.T && value >= T0))
            throw ArgumentError("The outlet temperature " + numberText(value) +
                                " K must lie below the steam's " + numberText(steam.T) +
                                " K and not below T0 = 298.15 K, where the surroundings " + "take the heat");
        if (!surroundings && !(value < steam.T))
            throw ArgumentError("The outlet temperature " + numberText(value) +
                                " K must lie below the steam's " + numberText(steam.T) + " K");
        return water::waterFromTp(value, pOut);
    }
    throw ArgumentError("The condenser's setting is neither the outlet's quality nor its temperature");
}

} // namespace

TWaterMachine pumpWater(const TWaterStream& inlet, double pOut, double efficiency) {
    return runWaterMachine(Machine::Pump, inlet, pOut, efficiency);
}

TWaterMachine expandSteam(const TWaterStream& inlet, double pOut, double efficiency) {
    return runWaterMachine(Machine::Turbine, inlet, pOut, efficiency);
}

TCondenser condense(const TCondenserInputs& inputs) {
    const TWaterStream& steam = inputs.steam;
    requireWaterStream(steam, "steam");
    requireFraction(inputs.pressureRatio, "The pressure ratio");
    const bool surroundings = !inputs.cooling;
    if (!surroundings)
        requireFraction(inputs.coolingPressureRatio, "The cooling stream's pressure ratio");

    const water::TWaterState in = waterState(steam);
    const double pOut = steam.p * inputs.pressureRatio;
    if (surroundings && !(in.T > T0))
        throw ArgumentError("The steam (" + numberText(in.T) +
                            " K) must be hotter than the surroundings at T0 = 298.15 K, which take its heat");
    const water::TWaterState out = condensateState(inputs.setting, in, pOut, surroundings);
    const double hOut = out.h;
    if (!(hOut < steam.h))
        throw ArgumentError("The outlet's enthalpy " + numberText(hOut) +
                            " kJ/kg must lie below the steam's " + numberText(steam.h) +
                            " kJ/kg: a condenser takes heat out");

    const double m = steam.massFlow;
    if (!surroundings) {
        // The exchanger takes an outlet temperature as it is; a quality through the duty it sets.
        const bool byT = inputs.setting.kind == TCondenserSetting::Kind::OutletT;
        const THeatExchangerSetting setting{byT ? THeatExchangerSetting::Kind::HotOutletT
                                                : THeatExchangerSetting::Kind::Duty,
                                            byT ? inputs.setting.value : requireFinite(m * (steam.h - hOut))};
        const TAnyHeatExchanger x = exchangeHeatBetween({.hot = steam,
                                                         .cold = *inputs.cooling,
                                                         .setting = setting,
                                                         .hotPressureRatio = inputs.pressureRatio,
                                                         .coldPressureRatio = inputs.coolingPressureRatio,
                                                         .range = inputs.range});
        return {.condensate = std::get<TWaterStream>(x.hotOutlet),
                .coolingOutlet = x.coldOutlet,
                .heat = x.duty,
                .exergy = x.exergy};
    }

    // The surroundings are a cold side at T0 that gains no exergy: the heat leaves at T0, where it
    // carries none. The steam stays at or above T0, so nothing below T0 is gained and E_P = 0.
    const TFlowExergyParts a = waterExergyParts(in);
    const TFlowExergyParts b = waterExergyParts(out);
    const TFlowExergyParts steamChange{
        .above = b.above - a.above, .below = b.below - a.below, .mechanical = b.mechanical - a.mechanical};
    const TFlowExergyParts surroundingsChange{.above = 0, .below = 0, .mechanical = 0};
    return {.condensate = {.massFlow = m, .p = pOut, .h = hOut},
            .coolingOutlet = std::nullopt,
            .heat = requireFinite(m * (steam.h - hOut)),
            .exergy = scaled(exchangerBalance(steamChange, surroundingsChange, "The condenser"), m)};
}

} // namespace process
