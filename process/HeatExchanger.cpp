#include "process/ComponentSupport.h"

#include <cmath>

namespace process {

using namespace detail;

namespace {

// The enthalpies [kJ/kmol] of the two outlets and the duty [kW] that one setting fixes.
struct TDuty {
    double hHotOut;
    double hColdOut;
    double duty;
};

TDuty dutyOf(const THeatExchangerInputs& inputs, double hHotIn, double hColdIn) {
    const TStream& hot = inputs.hot;
    const TStream& cold = inputs.cold;
    const double value = inputs.setting.value;
    switch (inputs.setting.kind) {
    case THeatExchangerSetting::Kind::HotOutletT: {
        if (!(value < hot.T && value >= cold.T))
            throw ArgumentError("The hot outlet temperature " + numberText(value) +
                                " K must lie below the hot inlet's " + numberText(hot.T) +
                                " K and not below the cold inlet's " + numberText(cold.T) + " K");
        const double hHotOut = MixEnthalpy(hot.composition, value);
        const double duty = hot.molarFlow * (hHotIn - hHotOut);
        return {hHotOut, hColdIn + duty / cold.molarFlow, duty};
    }
    case THeatExchangerSetting::Kind::ColdOutletT: {
        if (!(value > cold.T && value <= hot.T))
            throw ArgumentError("The cold outlet temperature " + numberText(value) +
                                " K must lie above the cold inlet's " + numberText(cold.T) +
                                " K and not above the hot inlet's " + numberText(hot.T) + " K");
        const double hColdOut = MixEnthalpy(cold.composition, value);
        const double duty = cold.molarFlow * (hColdOut - hColdIn);
        return {hHotIn - duty / hot.molarFlow, hColdOut, duty};
    }
    case THeatExchangerSetting::Kind::Duty:
        if (!(std::isfinite(value) && value > 0))
            throw ArgumentError("The duty is " + numberText(value) + " kW; it must be above 0");
        return {hHotIn - value / hot.molarFlow, hColdIn + value / cold.molarFlow, value};
    }
    throw ArgumentError("The heat exchanger's setting is none of hot outlet T, cold outlet T and duty");
}

} // namespace

THeatExchanger exchangeHeat(const THeatExchangerInputs& inputs) {
    const TStream& hot = inputs.hot;
    const TStream& cold = inputs.cold;
    const TTemperatureRange range = inputs.range;
    requireSearchRange(range);
    requireStream(hot, "hot inlet", range);
    requireStream(cold, "cold inlet", range);
    requireFraction(inputs.hotPressureRatio, "The hot side's pressure ratio");
    requireFraction(inputs.coldPressureRatio, "The cold side's pressure ratio");
    if (!(hot.molarFlow > 0 && cold.molarFlow > 0))
        throw ArgumentError("A heat exchanger needs a flow above 0 on both sides; the hot one carries " +
                            numberText(hot.molarFlow) + " kmol/s, the cold one " +
                            numberText(cold.molarFlow) + " kmol/s");
    if (!(hot.T > cold.T))
        throw ArgumentError("The hot inlet (" + numberText(hot.T) +
                            " K) must be hotter than the cold inlet (" + numberText(cold.T) + " K)");

    const double hHotIn = MixEnthalpy(hot.composition, hot.T);
    const double hColdIn = MixEnthalpy(cold.composition, cold.T);
    const TDuty d = dutyOf(inputs, hHotIn, hColdIn);
    requireFinite(d.duty);
    // The enthalpy rises with T, so comparing enthalpies is comparing temperatures: each outlet
    // stays between the two inlet temperatures.
    if (d.hHotOut < MixEnthalpy(hot.composition, cold.T))
        throw ArgumentError("The duty " + numberText(d.duty) +
                            " kW would cool the hot stream below the cold inlet's " + numberText(cold.T) +
                            " K");
    if (d.hColdOut > MixEnthalpy(cold.composition, hot.T))
        throw ArgumentError("The duty " + numberText(d.duty) +
                            " kW would heat the cold stream above the hot inlet's " + numberText(hot.T) +
                            " K");

    const double THotOut = inputs.setting.kind == THeatExchangerSetting::Kind::HotOutletT
                               ? inputs.setting.value
                               : solvedTemperature("The hot outlet", [&] {
                                     return temperatureFromEnthalpy(hot.composition, d.hHotOut, range);
                                 });
    const double TColdOut = inputs.setting.kind == THeatExchangerSetting::Kind::ColdOutletT
                                ? inputs.setting.value
                                : solvedTemperature("The cold outlet", [&] {
                                      return temperatureFromEnthalpy(cold.composition, d.hColdOut, range);
                                  });
    const TStream hotOut{hot.composition, hot.molarFlow, THotOut, hot.p * inputs.hotPressureRatio};
    const TStream coldOut{cold.composition, cold.molarFlow, TColdOut, cold.p * inputs.coldPressureRatio};

    // The rates of change [kW] of each side's flow exergy parts, outlet minus inlet.
    const auto change = [](const TStream& in, const TStream& out) {
        const TFlowExergyParts a = flowExergyParts(in.composition, in.T, in.p);
        const TFlowExergyParts b = flowExergyParts(out.composition, out.T, out.p);
        return TFlowExergyParts{.above = in.molarFlow * (b.above - a.above),
                                .below = in.molarFlow * (b.below - a.below),
                                .mechanical = in.molarFlow * (b.mechanical - a.mechanical)};
    };
    const TFlowExergyParts dHot = change(hot, hotOut);
    const TFlowExergyParts dCold = change(cold, coldOut);
    // The thermal exergy gained is the product: by the cold stream above T0, by the hot stream
    // below T0. The thermal exergy lost (by the hot stream above T0, by the cold stream below T0)
    // and the mechanical exergy both sides lose to friction are the fuel. Above T0 without
    // pressure drops these are the hot stream's loss and the cold stream's gain of flow exergy.
    const double exF = -dHot.above - dCold.below - dHot.mechanical - dCold.mechanical;
    const double exP = dCold.above + dHot.below;

    THeatExchanger result{.hotOutlet = hotOut,
                          .coldOutlet = coldOut,
                          .duty = d.duty,
                          .exergy = fuelAndProduct(exF, exP, "The heat exchanger")};
    requireFinite(result.hotOutlet);
    requireFinite(result.coldOutlet);
    return result;
}

} // namespace process
