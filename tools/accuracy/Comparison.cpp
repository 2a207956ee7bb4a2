#include "tools/accuracy/Comparison.h"

#include "gases/TgasesE.h"

#include <cmath>

namespace accuracy {

std::vector<double> tableTemperatures() {
    std::vector<double> temperatures;
    for (int T = 300; T <= 1800; T += 50)
        temperatures.push_back(T);
    return temperatures;
}

std::vector<double> workingTemperatures() {
    std::vector<double> temperatures;
    for (int T = 300; T <= 1773; ++T)
        temperatures.push_back(T);
    temperatures.push_back(kWorkingLimit);
    return temperatures;
}

std::vector<double> scanTemperatures() {
    std::vector<double> temperatures{T0};
    for (int T = 299; T <= kScanLast; ++T)
        temperatures.push_back(T);
    return temperatures;
}

namespace {

TComposition pure(species::Index species) {
    TComposition c{};
    c[species] = 1;
    return c;
}

} // namespace

double calculatorCp(species::Index species, double T) { return MixCp(pure(species), T); }

double calculatorEnthalpy(species::Index species, double T) { return MixEnthalpy(pure(species), T); }

std::vector<Sample> sampleDeviations(species::Index species, const ReferenceSet& set,
                                     std::span<const double> temperatures) {
    const TComposition c = pure(species);
    const std::string_view name = kCatalogue[species].name;
    const ReferenceState base = referenceState(set, name, T0);
    std::vector<Sample> samples;
    for (double T : temperatures) {
        const ReferenceState reference = referenceState(set, name, T);
        // At p0 the pressure term of the mixture entropy is R·ln 1 = 0.
        samples.push_back({T,
                           {MixCp(c, T) / reference.cp - 1, MixEnthalpy(c, T) - (reference.h - base.h),
                            MixEntropy(c, T, p0) - (reference.s - base.s)}});
    }
    return samples;
}

Extreme largestDeviation(std::span<const Sample> samples, double Deviation::*quantity) {
    Extreme largest{0, samples.front().T};
    for (const Sample& sample : samples) {
        const double value = sample.deviation.*quantity;
        if (std::fabs(value) > std::fabs(largest.value))
            largest = {value, sample.T};
    }
    return largest;
}

std::optional<double> firstExit(std::span<const Sample> samples, double band) {
    for (const Sample& sample : samples)
        if (std::fabs(sample.deviation.cp) > band)
            return sample.T;
    return std::nullopt;
}

SpeciesComparison compareSpecies(species::Index species, std::span<const ReferenceSet> sets) {
    SpeciesComparison comparison{species, {}};
    for (const ReferenceSet& set : sets) {
        const std::vector<Sample> working = sampleDeviations(species, set, workingTemperatures());
        const std::vector<Sample> scan = sampleDeviations(species, set, scanTemperatures());
        comparison.against.push_back({sampleDeviations(species, set, tableTemperatures()),
                                      largestDeviation(working, &Deviation::cp),
                                      largestDeviation(working, &Deviation::h),
                                      largestDeviation(working, &Deviation::s),
                                      {firstExit(scan, kBands[0]), firstExit(scan, kBands[1])}});
    }
    return comparison;
}

const std::vector<Family>& families() {
    using namespace species;
    static const std::vector<Family> kFamilies = {
        {"Tabulated polynomial correlations", "tabulated", {N2, N2atm, O2, CO2, H2O, CO, H2}},
        {"Power-law correlations", "power-law", {CH4, C2H4, NO, NO2}},
        {"Cubic correlations", "cubic", {C2H6, H2S, C3H8, C4H10}},
        {"Acetylene and sulphur dioxide correlations", "acetylene-sulphur-dioxide", {C2H2, SO2}},
    };
    return kFamilies;
}

} // namespace accuracy
