#pragma once

#include "mixture/TgmistE.h"

#include <string>
#include <vector>

// One state as gasprops computes it: the calculator's own calculation (the sum of the fractions,
// the molar mass, then MixProperties), and on request the parts of the two exergies. Every step
// raises runtime::FloatError on a floating-point fault, with the calculator's message.

namespace io {

// The parts of the chemical and the flow exergy (mixture/TgmistE.h).
using TExergyParts = ::TExergyParts;

// The window's first phase: the sum of the fractions and the apparent molar mass [kg/kmol].
struct TMixSummary {
    double sum;
    double molarMass;
};

// Everything gasprops can write for one state.
struct TStateValues {
    TMixSummary summary;
    TPropertySet props;
    TExergyParts parts; // zero unless asked for
};

// Every mixture operation starts from clear status flags and leaves no fault flag raised, so
// only the arithmetic done here is checked here.
TMixSummary summarise(const TComposition& c);
TExergyParts exergyParts(const TComposition& c, double T, double p);
// With `breakdown`, the property set and the parts come from one MixPropertiesAndExergyParts: the
// values and errors of MixProperties followed by exergyParts, in less time.
TStateValues evaluate(const TComposition& c, const TMixSummary& summary, double T, double p, bool breakdown);

// A sum of the fractions further from 1 than this draws a warning.
inline constexpr double kSumTolerance = 1e-6;

// The warnings a computed state draws, none of which changes a result: fractions that do not sum
// to 1, a temperature outside the correlations' range (mixture/CorrelationsRange.h), and each species with a
// non-zero fraction evaluated at or above kCpValidityLimit (accuracy/ValidityLimits.h), the first temperature
// where its heat capacity is found outside 5 % of the NASA 9-coefficient reference. Each text names what it
// warns of, so equal texts may be shown once.
std::vector<std::string> stateWarnings(const TComposition& c, double sum, double T);

// A fraction below this is a trace: it changes no digit written.
inline constexpr double kTraceFraction = 1e-6;

// stateWarnings for a chemical equilibrium, which holds a trace of every species that can form:
// a species below kTraceFraction draws no warning for its heat capacity.
std::vector<std::string> equilibriumWarnings(const TComposition& c, double sum, double T);

} // namespace io
