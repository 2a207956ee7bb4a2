#include "io/State.h"

#include "accuracy/ValidityLimits.h"
#include "gases/TgasesE.h"
#include "io/Text.h"
#include "mixture/CorrelationsRange.h"
#include "runtime/FloatFaults.h"

#include <cmath>

namespace io {

namespace {

// A value that is not finite has raised a fault flag on its way; this names it should the flag
// have been missed, so no NaN or infinity is ever written.
void requireFinite(double value) {
    if (std::isnan(value))
        throw runtime::FloatError(runtime::FloatFault::InvalidOperation);
    if (std::isinf(value))
        throw runtime::FloatError(runtime::FloatFault::Overflow);
}

} // namespace

TMixSummary summarise(const TComposition& c) {
    TMixSummary summary{};
    summary.sum = FractionSum(c);
    summary.molarMass = MixMolarMass(c);
    requireFinite(summary.sum);
    requireFinite(summary.molarMass);
    return summary;
}

TExergyParts exergyParts(const TComposition& c, double T, double p) {
    TExergyParts parts{};
    parts.species = MixSpeciesExergy(c);
    parts.mixing = MixMixingExergy(c);
    parts.thermal = MixThermalExergy(c, T);
    parts.mechanical = MixMechanicalExergy(c, T, p);
    return parts;
}

TStateValues evaluate(const TComposition& c, const TMixSummary& summary, double T, double p, bool breakdown) {
    TStateValues values{};
    values.summary = summary;
    if (breakdown) {
        const TPropertiesAndExergyParts both = MixPropertiesAndExergyParts(c, T, p);
        values.props = both.properties;
        values.parts = both.parts;
    } else {
        values.props = MixProperties(c, T, p);
    }
    const TPropertySet& r = values.props;
    for (const double value : {r.T, r.p, r.cp, r.cv, r.k, r.h, r.hf, r.totalEnthalpy, r.s, r.flowExergy,
                               r.chemicalExergy, r.totalExergy, r.v, r.u})
        requireFinite(value);
    const TExergyParts& e = values.parts;
    for (const double value : {e.species, e.mixing, e.thermal, e.mechanical})
        requireFinite(value);
    return values;
}

std::vector<std::string> stateWarnings(const TComposition& c, double sum, double T) {
    std::vector<std::string> warnings;
    if (!(std::fabs(sum - 1) <= kSumTolerance))
        warnings.push_back("the fractions sum to " + shortestText(sum) + ", not 1; they are used as typed");
    if (outsideCorrelations(T))
        warnings.push_back(outsideCorrelationsWarning("T = " + shortestText(T) + " K"));
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (c[i] != 0 && T >= kCpValidityLimit[i])
            warnings.push_back(std::string(kCatalogue[i].name) + " is evaluated at or above " +
                               shortestText(kCpValidityLimit[i]) +
                               " K, where its cp leaves 5 % of the NASA 9-coefficient reference");
    return warnings;
}

std::vector<std::string> equilibriumWarnings(const TComposition& c, double sum, double T) {
    TComposition withoutTraces = c;
    for (double& x : withoutTraces)
        x = x < kTraceFraction ? 0 : x;
    return stateWarnings(withoutTraces, sum, T);
}

} // namespace io
