#pragma once

// The unchecked run of the mixture operations as the library makes it first: the same results,
// bit for bit and fault flag for fault flag, as the NoFaultChecks operations of
// MixtureOperations.h, in less time.
//
// - Each species function is evaluated at most once per temperature, all present species in one
//   SpeciesValues call that forms what their correlations share once: a property set reuses the
//   species' cp, h and s for h, s, the flow and the total exergy.
// - A species whose fraction is ±0 is left out where that changes nothing. Its term
//   x·value = ±0 is exact and raises no flag when the value is finite, and adding ±0 leaves every
//   sum as it is except -0, which a +0 term turns into +0. So the sum over the present species is
//   the whole sum, except that a sum ending at -0 (or without any present species) is +0 as soon
//   as one left-out term is +0; those terms are evaluated only then. From kSkipLow to kSkipHigh
//   every species function is finite and raises no fault flag; outside, and when the pressure
//   term of the entropy is not finite, every species is evaluated as before.
//
// A fraction is present when it is not ±0: subnormal, negative, above-1, infinite and NaN
// fractions all are. The sums keep the composition order and the arithmetic of
// MixtureOperations.h. Include only from the mixture library, its tests and the benchmarks.

#include "mixture/MixtureOperations.h"

#include <cmath>
#include <cstdint>

namespace mixture_detail::fast {

// Temperatures [K] at which all 51 species functions are finite and raise no fault flag. Each
// intermediate of the correlations is a sum of coefficients below 1e7 times powers T^k with k from
// -3 to 8 (or of t = T/1000, theta = T/100), so its size is largest at an end of the range:
// below 1e60 here, far from overflow; T, T·T and t stay above 1e-7, so no division by zero, and the
// logarithms and exponentials see positive arguments and exponents below 50. The correlations hold
// from about 250 K to 1800 K; the range is wide so that solvers stepping far out stay on this path.
inline constexpr double kSkipLow = 1e-3;
inline constexpr double kSkipHigh = 1e9;

// A quiet comparison: a NaN temperature raises no flag here.
inline bool skipsAbsentSpecies(double T) {
    return std::isgreaterequal(T, kSkipLow) && std::islessequal(T, kSkipHigh);
}

// The species evaluated, in composition order.
struct TPresent {
    std::array<std::uint8_t, kSpeciesCount> index;
    std::size_t count = 0;
};

// Every species whose fraction is not ±0, or every species when skipping is not allowed.
inline TPresent presentSpecies(const TComposition& c, bool skipAbsent) {
    TPresent present;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (!skipAbsent || c[i] != 0)
            present.index[present.count++] = static_cast<std::uint8_t>(i);
    return present;
}

// A sum over the present species made the whole sum: +0 in place of -0 when a left-out term is +0.
template <class AbsentValue>
double withAbsentTerms(double sum, const TComposition& c, const TPresent& present, AbsentValue absentValue) {
    if (sum == 0 && std::signbit(sum) && present.count < kSpeciesCount) [[unlikely]] {
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            if (c[i] == 0 && !std::signbit(c[i] * absentValue(i)))
                return 0.0;
    }
    return sum;
}

// A weighting by the catalogue's constants, which are finite: absent species are always skipped.
template <class Constant>
double constantSum(const TComposition& c, const TPresent& present, Constant constant) {
    double sum = -0.0; // -0.0 + x is x to the bit
    for (std::size_t k = 0; k < present.count; ++k)
        sum = sum + c[present.index[k]] * constant(present.index[k]);
    return withAbsentTerms(sum, c, present, constant);
}

inline double molarMass(const TComposition& c) {
    return constantSum(c, presentSpecies(c, true), [](std::size_t i) { return kCatalogue[i].molarMass; });
}
inline double formationEnthalpy(const TComposition& c, const TPresent& present) {
    return constantSum(c, present, [](std::size_t i) { return kCatalogue[i].formationEnthalpy; });
}
inline double speciesExergy(const TComposition& c, const TPresent& present) {
    return constantSum(c, present, [](std::size_t i) { return kCatalogue[i].chemicalExergy; });
}
inline double formationEnthalpy(const TComposition& c) {
    return formationEnthalpy(c, presentSpecies(c, true));
}
inline double speciesExergy(const TComposition& c) { return speciesExergy(c, presentSpecies(c, true)); }
inline double chemicalExergy(const TComposition& c) {
    const double weighted = speciesExergy(c);
    return weighted + mixingExergy<NoFaultChecks>(c);
}

// Which species functions a temperature-dependent evaluation needs: the bits of SpeciesValues'
// quantities. kEntropyAtP0 adds the entropy at p0 to the sums (with kEntropy).
enum Needs : unsigned {
    kCp = quantity::cp,
    kEnthalpy = quantity::h,
    kEntropy = quantity::s,
    kEntropyAtP0 = 8
};
inline constexpr unsigned kPropertySet = kCp | kEnthalpy | kEntropy;

// The weighted sums of one state, the species functions needed of all present species in one
// SpeciesValues call. `cp`, `h` and `s` are set as `needs` asks; the entropy takes `pressureTerm`,
// from pressureTerm(p).
struct TWeighted {
    double cp;
    double h;
    double s;
    double sAtP0; // with kEntropyAtP0
};

// The pressure term of the entropy [kJ/(kmol·K)], as entropy<NoFaultChecks> forms it.
inline double pressureTerm(double p) { return kGasConstant * std::log(p / p0); }

template <unsigned needs> TWeighted weighted(const TComposition& c, double T, double pressureTerm = 0) {
    static_assert(!(needs & kEntropyAtP0) || (needs & kEntropy), "the entropy at p0 beside the one at p");
    constexpr bool wantCp = needs & kCp, wantH = needs & kEnthalpy, wantS = needs & kEntropy;
    const bool skip = skipsAbsentSpecies(T) && (!wantS || std::isfinite(pressureTerm));
    const TPresent present = presentSpecies(c, skip);
    // All present species in one call, which forms what their correlations share once, and only
    // the quantities needed; then the sums side by side. -0.0 + x is x to the bit, so every term
    // is added.
    TGasSet wanted = 0;
    for (std::size_t k = 0; k < present.count; ++k)
        wanted |= 1u << kCorrelations[present.index[k]].gas;
    std::array<TSpeciesValues, gas::kCount> values;
    SpeciesValues(T, wanted, values.data(), needs & kPropertySet);
    TWeighted r{-0.0, -0.0, -0.0, -0.0};
    for (std::size_t k = 0; k < present.count; ++k) {
        const std::size_t i = present.index[k];
        const TSpeciesValues& v = values[kCorrelations[i].gas];
        if constexpr (wantCp)
            r.cp = r.cp + c[i] * v.cp;
        if constexpr (wantH)
            r.h = r.h + c[i] * v.h;
        if constexpr (wantS)
            r.s = r.s + c[i] * (v.s - pressureTerm);
        if constexpr ((needs & kEntropyAtP0) != 0)
            r.sAtP0 = r.sAtP0 + c[i] * v.s; // the pressure term at p0 is R·ln 1 = +0: S - 0 is S
    }
    if constexpr (wantCp)
        r.cp = withAbsentTerms(r.cp, c, present, [T](std::size_t i) { return kCorrelations[i].cp(T); });
    if constexpr (wantH)
        r.h = withAbsentTerms(r.h, c, present, [T](std::size_t i) { return kCorrelations[i].h(T); });
    if constexpr (wantS)
        r.s = withAbsentTerms(r.s, c, present, [T, pressureTerm](std::size_t i) {
            return kCorrelations[i].s(T) - pressureTerm;
        });
    if constexpr ((needs & kEntropyAtP0) != 0)
        r.sAtP0 = withAbsentTerms(r.sAtP0, c, present, [T](std::size_t i) { return kCorrelations[i].s(T); });
    return r;
}

inline double cp(const TComposition& c, double T) { return weighted<kCp>(c, T).cp; }
inline double enthalpy(const TComposition& c, double T) { return weighted<kEnthalpy>(c, T).h; }
inline double entropy(const TComposition& c, double T, double p) {
    return weighted<kEntropy>(c, T, pressureTerm(p)).s;
}

inline double flowExergy(const TComposition& c, double T, double p) {
    const TWeighted w = weighted<kEnthalpy | kEntropy>(c, T, pressureTerm(p));
    return w.h - T0 * w.s;
}

inline double totalExergy(const TComposition& c, double T, double p) {
    const double flow = flowExergy(c, T, p);
    return flow + chemicalExergy(c);
}

// The property set of properties<NoFaultChecks> from the state's weighted sums, its enthalpy of
// formation and its chemical exergy: its flow and total exergy take the h and s computed once, as
// its repeated evaluations give the same values.
inline TPropertySet propertySet(double T, double p, const TWeighted& w, double hf, double chemicalExergy) {
    TPropertySet r{};
    r.T = T;
    r.p = p;
    r.cp = w.cp;
    r.cv = r.cp - kGasConstant;
    r.k = r.cp / r.cv;
    r.h = w.h;
    r.hf = hf;
    r.totalEnthalpy = r.h + r.hf;
    r.s = w.s;
    r.flowExergy = r.h - T0 * r.s;
    r.chemicalExergy = chemicalExergy;
    r.totalExergy = r.flowExergy + r.chemicalExergy;
    r.v = (kGasConstant * T) / p;
    r.u = r.h - p * r.v;
    return r;
}

inline TPropertySet properties(const TComposition& c, double T, double p) {
    const TWeighted w = weighted<kPropertySet>(c, T, pressureTerm(p));
    const TPresent present = presentSpecies(c, true);
    return propertySet(T, p, w, formationEnthalpy(c, present),
                       speciesExergy(c, present) + mixingExergy<NoFaultChecks>(c));
}

// The property set with the parts of its exergies, each species evaluated once: the values of
// properties, speciesExergy, mixingExergy, flowExergy(c, T, p0) (the thermal part) and
// T0·(entropy(c, T, p0) − entropy(c, T, p)) (the mechanical part).
//
// Absent species are left out of the entropy at p0 as they are out of the one at p: where that
// is allowed, it is for p0, whose pressure term is finite; where it is not, every species is
// evaluated, and a sum over all of them is what the sum that leaves some out gives.
inline TPropertiesAndExergyParts propertiesAndExergyParts(const TComposition& c, double T, double p) {
    const TWeighted w = weighted<kPropertySet | kEntropyAtP0>(c, T, pressureTerm(p));
    const TPresent withFraction = presentSpecies(c, true);
    TPropertiesAndExergyParts r;
    r.parts.species = speciesExergy(c, withFraction);
    r.parts.mixing = mixingExergy<NoFaultChecks>(c);
    r.parts.thermal = w.h - T0 * w.sAtP0;
    r.parts.mechanical = T0 * (w.sAtP0 - w.s);
    r.properties = propertySet(T, p, w, formationEnthalpy(c, withFraction), r.parts.species + r.parts.mixing);
    return r;
}

} // namespace mixture_detail::fast
