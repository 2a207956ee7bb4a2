#pragma once

// The mixture operations, written once for two fault policies: NoFaultChecks leaves the status
// flags alone; FaultChecks tests them after each species function and each weighting step, so
// that the first fault in evaluation order is the one reported. The library runs the first and,
// only when a fault was raised, replays with the second (Mixture.cpp). Include only from the
// mixture library and the benchmarks.

#include "gases/TgasesE.h"
#include "mixture/TgmistE.h"
#include "runtime/FloatFaults.h"

#include <array>
#include <cmath>

namespace mixture_detail {

struct FaultChecks {
    static double step(double value) { return runtime::checked(value); }
};

struct NoFaultChecks {
    static double step(double value) { return value; }
};

using SpeciesFunction = double (*)(double T);
// The correlations of one species.
struct TCorrelations {
    SpeciesFunction cp; // [kJ/(kmol·K)]
    SpeciesFunction h;  // [kJ/kmol]
    SpeciesFunction s;  // [kJ/(kmol·K)]
    gas::Index gas;     // the species for SpeciesValues, the three in one call
};

// The correlations bound to each composition index, sized by its rows so that a missing row
// cannot compile.
inline constexpr auto kCorrelations = std::to_array<TCorrelations>({
    {Cp_N2atm, H_N2atm, S_N2atm, gas::N2atm}, // 0
    {Cp_O2, H_O2, S_O2, gas::O2},             // 1
    {Cp_CO2, H_CO2, S_CO2, gas::CO2},         // 2
    {Cp_H2O, H_H2O, S_H2O, gas::H2O},         // 3
    {Cp_CO, H_CO, S_CO, gas::CO},             // 4
    {Cp_CH4, H_CH4, S_CH4, gas::CH4},         // 5
    {Cp_C2H4, H_C2H4, S_C2H4, gas::C2H4},     // 6
    {Cp_C2H6, H_C2H6, S_C2H6, gas::C2H6},     // 7
    {Cp_H2, H_H2, S_H2, gas::H2},             // 8
    {Cp_N2, H_N2, S_N2, gas::N2},             // 9
    {Cp_H2S, H_H2S, S_H2S, gas::H2S},         // 10
    {Cp_C3H8, H_C3H8, S_C3H8, gas::C3H8},     // 11
    {Cp_C4H10, H_C4H10, S_C4H10, gas::C4H10}, // 12
    {Cp_NO2, H_NO2, S_NO2, gas::NO2},         // 13
    {Cp_NO, H_NO, S_NO, gas::NO},             // 14
    {Cp_C2H2, H_C2H2, S_C2H2, gas::C2H2},     // 15
    {Cp_SO2, H_SO2, S_SO2, gas::SO2},         // 16
});
static_assert(kCorrelations.size() == kSpeciesCount, "a row per composition index");

// Σ x_i·value(i) in composition order: the first term starts the accumulator. value(i) is
// checked on its own (a species function), then each multiply-and-add: the product can only
// overflow, and the addition cannot meet an infinity that was not reported already.
template <class Check, class Value> double weightedSum(const TComposition& c, Value value) {
    double sum = Check::step(c[0] * Check::step(value(0)));
    for (std::size_t i = 1; i < kSpeciesCount; ++i)
        sum = Check::step(sum + c[i] * Check::step(value(i)));
    return sum;
}

template <class Check> double molarMass(const TComposition& c) {
    return weightedSum<Check>(c, [](std::size_t i) { return kCatalogue[i].molarMass; });
}

template <class Check> double formationEnthalpy(const TComposition& c) {
    return weightedSum<Check>(c, [](std::size_t i) { return kCatalogue[i].formationEnthalpy; });
}

template <class Check> double speciesExergy(const TComposition& c) {
    return weightedSum<Check>(c, [](std::size_t i) { return kCatalogue[i].chemicalExergy; });
}

// R·T0·Σ x·ln x over the fractions strictly above 0; a zero or negative fraction never reaches
// the logarithm.
template <class Check> double mixingExergy(const TComposition& c) {
    double sum = 0;
    for (double x : c)
        if (x > 0)
            sum = Check::step(sum + Check::step(x * std::log(x)));
    return Check::step(kRT0 * sum);
}

template <class Check> double chemicalExergy(const TComposition& c) {
    const double weighted = speciesExergy<Check>(c);
    return Check::step(weighted + mixingExergy<Check>(c));
}

template <class Check> double cp(const TComposition& c, double T) {
    return weightedSum<Check>(c, [T](std::size_t i) { return kCorrelations[i].cp(T); });
}

template <class Check> double enthalpy(const TComposition& c, double T) {
    return weightedSum<Check>(c, [T](std::size_t i) { return kCorrelations[i].h(T); });
}

// The pressure term is formed before any species entropy and subtracted from each species before
// the weighting, so it is weighted by the sum of the fractions; no entropy of mixing enters.
template <class Check> double entropy(const TComposition& c, double T, double p) {
    const double pressureTerm = Check::step(kGasConstant * Check::step(std::log(Check::step(p / p0))));
    std::array<double, kSpeciesCount> d{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        d[i] = Check::step(Check::step(kCorrelations[i].s(T)) - pressureTerm);
    return weightedSum<Check>(c, [&d](std::size_t i) { return d[i]; });
}

// Entropy first, then enthalpy, each evaluated anew.
template <class Check> double flowExergy(const TComposition& c, double T, double p) {
    const double s = entropy<Check>(c, T, p);
    const double h = enthalpy<Check>(c, T);
    return Check::step(h - Check::step(T0 * s));
}

// At p0 the pressure term of the entropy is zero, so the flow exergy there is the thermal part.
template <class Check> double thermalExergy(const TComposition& c, double T) {
    return flowExergy<Check>(c, T, p0);
}

// The entropy lost between p0 and p, times T0.
template <class Check> double mechanicalExergy(const TComposition& c, double T, double p) {
    const double atP0 = entropy<Check>(c, T, p0);
    const double lostEntropy = Check::step(atP0 - entropy<Check>(c, T, p));
    return Check::step(T0 * lostEntropy);
}

template <class Check> double totalExergy(const TComposition& c, double T, double p) {
    const double flow = flowExergy<Check>(c, T, p);
    return Check::step(flow + chemicalExergy<Check>(c));
}

template <class Check> double fractionSum(const TComposition& c) {
    double sum = 0.0;
    for (double x : c)
        sum = Check::step(sum + x);
    return sum;
}

// One calculation's property set, in the order the window's command computes it.
template <class Check> TPropertySet properties(const TComposition& c, double T, double p) {
    TPropertySet r{};
    r.T = T;
    r.p = p;
    r.cp = cp<Check>(c, T);
    r.cv = Check::step(r.cp - kGasConstant);
    r.k = Check::step(r.cp / r.cv);
    r.h = enthalpy<Check>(c, T);
    r.hf = formationEnthalpy<Check>(c);
    r.totalEnthalpy = Check::step(r.h + r.hf);
    r.s = entropy<Check>(c, T, p);
    r.flowExergy = flowExergy<Check>(c, T, p);
    r.chemicalExergy = chemicalExergy<Check>(c);
    r.totalExergy = totalExergy<Check>(c, T, p);
    r.v = Check::step(Check::step(kGasConstant * T) / p); // the product first, then the quotient
    r.u = Check::step(r.h - Check::step(p * r.v));
    return r;
}

} // namespace mixture_detail
