#include "tools/accuracy/Reference.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace accuracy {

ReferenceState NasaSpecies::at(double T) const {
    const NasaInterval* interval = &intervals.front();
    for (const NasaInterval& candidate : intervals) {
        interval = &candidate;
        if (T <= candidate.tHigh)
            break;
    }
    const auto& a = interval->a;
    const auto& b = interval->b;
    const double lnT = std::log(T);
    const double cpR =
        a[0] / (T * T) + a[1] / T + a[2] + a[3] * T + a[4] * T * T + a[5] * T * T * T + a[6] * T * T * T * T;
    const double hRT = -a[0] / (T * T) + a[1] * lnT / T + a[2] + a[3] * T / 2 + a[4] * T * T / 3 +
                       a[5] * T * T * T / 4 + a[6] * T * T * T * T / 5 + b[0] / T;
    const double sR = -a[0] / (T * T) / 2 - a[1] / T + a[2] * lnT + a[3] * T + a[4] * T * T / 2 +
                      a[5] * T * T * T / 3 + a[6] * T * T * T * T / 4 + b[1];
    const double R = kReferenceGasConstant;
    return {R * cpR, R * T * hRT, R * sR};
}

const NasaSpecies& ReferenceSet::find(std::string_view speciesName) const {
    const auto it = species.find(speciesName);
    if (it == species.end())
        throw std::out_of_range(name + " has no species " + std::string(speciesName));
    return it->second;
}

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(in);
}

std::string citation(const nlohmann::json& source) { return source.at("original").get<std::string>(); }

} // namespace

ReferenceSet loadNasa9(const std::filesystem::path& file) {
    const nlohmann::json json = readJson(file);
    ReferenceSet set{"NASA 9", citation(json.at("source")), {}};
    for (const auto& [name, entry] : json.at("species").items()) {
        NasaSpecies species;
        species.molarMass = entry.at("M").get<double>();
        for (const auto& interval : entry.at("intervals"))
            species.intervals.push_back({interval.at("T_low").get<double>(),
                                         interval.at("T_high").get<double>(),
                                         interval.at("a").get<std::array<double, 7>>(),
                                         interval.at("b").get<std::array<double, 2>>()});
        set.species.emplace(name, std::move(species));
    }
    return set;
}

namespace {

// a1..a7 of a 7-coefficient range as a 9-coefficient interval.
NasaInterval fromNasa7(double tLow, double tHigh, const std::array<double, 7>& c) {
    return {tLow, tHigh, {0, 0, c[0], c[1], c[2], c[3], c[4]}, {c[5], c[6]}};
}

} // namespace

ReferenceSet loadNasa7(const std::filesystem::path& file) {
    const nlohmann::json json = readJson(file);
    ReferenceSet set{"NASA 7", citation(json.at("source")), {}};
    for (const auto& [name, entry] : json.at("species").items()) {
        const double tLow = entry.at("T_low").get<double>();
        const double tMid = entry.at("T_mid").get<double>();
        const double tHigh = entry.at("T_high").get<double>();
        NasaSpecies species;
        species.intervals.push_back(fromNasa7(tLow, tMid, entry.at("low").get<std::array<double, 7>>()));
        species.intervals.push_back(fromNasa7(tMid, tHigh, entry.at("high").get<std::array<double, 7>>()));
        set.species.emplace(name, std::move(species));
    }
    return set;
}

std::vector<BlendPart> referenceBlend(std::string_view species) {
    if (species == "N2atm")
        return {kN2atmBlend.begin(), kN2atmBlend.end()};
    return {{species, 1.0}};
}

ReferenceState referenceState(const ReferenceSet& set, std::string_view species, double T) {
    ReferenceState sum{0, 0, 0};
    for (const BlendPart& part : referenceBlend(species)) {
        const ReferenceState state = set.find(part.species).at(T);
        sum.cp += part.fraction * state.cp;
        sum.h += part.fraction * state.h;
        sum.s += part.fraction * state.s;
    }
    return sum;
}

double referenceMolarMass(const ReferenceSet& set, std::string_view species) {
    double sum = 0;
    for (const BlendPart& part : referenceBlend(species))
        sum += part.fraction * set.find(part.species).molarMass;
    return sum;
}

} // namespace accuracy
