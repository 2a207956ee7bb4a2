#include "process/ComponentSupport.h"

#include "runtime/FloatFaults.h"

#include <cmath>

namespace process::detail {

void requireStream(const TStream& stream, std::string_view name, TTemperatureRange range) {
    checkStream(stream.composition, name);
    const std::string whose = "The " + std::string(name) + "'s ";
    if (!(std::isfinite(stream.molarFlow) && stream.molarFlow >= 0))
        throw ArgumentError(whose + "molar flow is " + numberText(stream.molarFlow) +
                            " kmol/s; a flow must be 0 or above");
    if (!(stream.T >= range.low && stream.T <= range.high))
        throw ArgumentError(whose + "temperature " + numberText(stream.T) + " K lies outside " +
                            numberText(range.low) + " K to " + numberText(range.high) +
                            " K, the range of the state solvers");
    requirePressure(stream.p, whose + "pressure");
}

void requirePressure(double p, std::string_view name) {
    if (!(std::isfinite(p) && p > 0))
        throw ArgumentError(std::string(name) + " is " + numberText(p) + " kPa; a pressure must be above 0");
}

void requireFraction(double value, std::string_view name) {
    if (!(std::isfinite(value) && value > 0 && value <= 1))
        throw ArgumentError(std::string(name) + " is " + numberText(value) + "; it must lie in (0, 1]");
}

TFlowExergyParts flowExergyParts(const TComposition& c, double T, double p) {
    const double thermal = MixThermalExergy(c, T);
    const bool belowT0 = T < T0;
    return {.above = belowT0 ? 0 : thermal,
            .below = belowT0 ? thermal : 0,
            .mechanical = MixMechanicalExergy(c, T, p)};
}

TExergyBalance fuelAndProduct(double exF, double exP, std::string_view component) {
    requireFinite(exF);
    requireFinite(exP);
    if (!(exF > 0))
        throw NoSolutionError(std::string(component) + ": the exergy of the fuel is " + numberText(exF) +
                              " kW, so no efficiency E_P/E_F can be given");
    return {.exF = exF, .exP = exP, .exD = requireFinite(exF - exP), .epsilon = requireFinite(exP / exF)};
}

TExergyBalance scaled(const TExergyBalance& perKmol, double molarFlow) {
    return {.exF = requireFinite(molarFlow * perKmol.exF),
            .exP = requireFinite(molarFlow * perKmol.exP),
            .exD = requireFinite(molarFlow * perKmol.exD),
            .epsilon = perKmol.epsilon};
}

double requireFinite(double value) {
    if (std::isnan(value))
        throw runtime::FloatError(runtime::FloatFault::InvalidOperation);
    if (std::isinf(value))
        throw runtime::FloatError(runtime::FloatFault::Overflow);
    return value;
}

void requireFinite(const TStream& stream) {
    for (const double x : stream.composition)
        requireFinite(x);
    requireFinite(stream.molarFlow);
    requireFinite(stream.T);
    requireFinite(stream.p);
}

void requireFinite(const TExergyBalance& balance) {
    for (const double value : {balance.exF, balance.exP, balance.exD, balance.epsilon})
        requireFinite(value);
}

} // namespace process::detail
