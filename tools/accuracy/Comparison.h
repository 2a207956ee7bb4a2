#pragma once

#include "mixture/TgmistE.h"
#include "tools/accuracy/Reference.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The calculator's correlations against a reference set, species by species.

namespace accuracy {

// Top of the calculator's working range, 1500 °C [K].
inline constexpr double kWorkingLimit = 1773.15;
// End of the scan for the temperatures where cp leaves a band [K].
inline constexpr double kScanLast = 1800;
// The bands around the reference cp, as relative deviations.
inline constexpr std::array<double, 2> kBands = {0.01, 0.05};

// 300, 350, ..., 1800 K: the rows of the deviation tables.
std::vector<double> tableTemperatures();
// 300, 301, ..., 1773 K and 1773.15 K: where the largest deviations are sought.
std::vector<double> workingTemperatures();
// 298.15 K, then every whole kelvin from 299 K to 1800 K: the upward scan for the bands.
std::vector<double> scanTemperatures();

// Correlation minus reference at one temperature.
struct Deviation {
    double cp; // relative: cp/cp_ref - 1
    double h;  // of h - h(298.15 K) [kJ/kmol]
    double s;  // of s - s(298.15 K) [kJ/(kmol·K)]
};

struct Sample {
    double T; // [K]
    Deviation deviation;
};

// The calculator's cp of a pure species, read through the mixture operations with the species
// alone at fraction 1 (the value a user gets for that gas) [kJ/(kmol·K)].
double calculatorCp(species::Index species, double T);
// Its sensible enthalpy h - h(298.15 K), the same way [kJ/kmol].
double calculatorEnthalpy(species::Index species, double T);

// Deviations of one species from its reference blend in one set, at each temperature.
std::vector<Sample> sampleDeviations(species::Index species, const ReferenceSet& set,
                                     std::span<const double> temperatures);

// The sample of largest magnitude of one deviation (the first of equals).
struct Extreme {
    double value;
    double T; // [K]
};
Extreme largestDeviation(std::span<const Sample> samples, double Deviation::*quantity);

// The first sample whose cp deviation exceeds the band in magnitude; none if it never does.
std::optional<double> firstExit(std::span<const Sample> samples, double band);

// Everything the report shows for one species against one reference set.
struct ReferenceComparison {
    std::vector<Sample> table;                  // at tableTemperatures()
    Extreme cp, h, s;                           // over workingTemperatures()
    std::array<std::optional<double>, 2> exits; // per kBands, over scanTemperatures() [K]
};

struct SpeciesComparison {
    species::Index species;
    std::vector<ReferenceComparison> against; // one per reference set, in the order given
};

SpeciesComparison compareSpecies(species::Index species, std::span<const ReferenceSet> sets);

// The families of correlation, each with its species in report order.
struct Family {
    std::string_view title; // "Tabulated polynomial correlations"
    std::string_view slug;  // file name part: "tabulated"
    std::vector<species::Index> members;
};
const std::vector<Family>& families();

} // namespace accuracy
