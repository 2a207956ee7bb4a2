#pragma once

#include "mixture/TgmistE.h"

// Inverse states: the temperature, and where it is free the pressure, at which a composition has
// a given enthalpy, entropy or internal energy. Each answer is the one temperature in the search
// range whose property, as the mixture operations compute it, equals the target: the returned T
// lies within 1e-9·T of where the computed property crosses the target.
//
// Errors: process::ArgumentError for an input no search can use (a non-finite target, p or v, a
// range outside 1 K <= low < high <= 10000 K, v <= 0, fractions that sum to 0 where p comes from s);
// process::NoSolutionError when the target lies beyond the property's values at the ends of the
// range, or when the property does not rise steadily with T over the range (the mixture cp, or
// cp - R for u, not positive throughout), each naming the property, the target, the range and
// the property's values at its ends; runtime::FloatError for a floating-point fault.

namespace process {

// The temperatures searched [K].
struct TTemperatureRange {
    double low = 200.0;
    double high = 3000.0;
};

// The widest search range, that of the species table in CpFloor.h [K].
inline constexpr TTemperatureRange kSearchLimits = {1, 10000};

// Throws ArgumentError unless kSearchLimits.low <= low < high <= kSearchLimits.high, the ranges the
// solvers search.
void requireSearchRange(TTemperatureRange range);

// T from the sensible enthalpy h = MixEnthalpy [kJ/kmol].
double temperatureFromEnthalpy(const TComposition& c, double h, TTemperatureRange range = {});
// T from the total enthalpy h + hf [kJ/kmol].
double temperatureFromTotalEnthalpy(const TComposition& c, double hTotal, TTemperatureRange range = {});
// T from the entropy s = MixEntropy [kJ/(kmol·K)] at the pressure p [kPa].
double temperatureFromEntropy(const TComposition& c, double s, double p, TTemperatureRange range = {});

// A state [K], [kPa].
struct TTemperaturePressure {
    double T;
    double p;
};

// T from the internal energy u = h - p·v [kJ/kmol] at the molar volume v [m3/kmol], with
// p = R·T/v; the state's own v = R·T/p and u are then those of MixProperties.
TTemperaturePressure stateFromInternalEnergy(const TComposition& c, double u, double v,
                                             TTemperatureRange range = {});
// T from the sensible enthalpy h [kJ/kmol], then p from the entropy s [kJ/(kmol·K)]:
// s(T, p) = s(T, p0) - R·ln(p/p0)·Σx.
TTemperaturePressure stateFromEnthalpyEntropy(const TComposition& c, double h, double s,
                                              TTemperatureRange range = {});

} // namespace process
