// golden: records what every species function and every mixture operation gives on fixed inputs.
//
//   golden <output-file>
//
// Run through `cmake --build build --target golden_values`, which rewrites
// tools/golden/golden-values.txt. Rewrite it only when a changed value is known to be right: the
// golden test fails on any changed bit so that nothing changes unnoticed.

#include "tools/golden/GoldenValues.h"

#include <exception>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using golden::Call;

// From 1 K to 5000 K, tighter around the range of the window (up to 1500 °C), with T0.
const std::vector<double> kTemperatures = {
    1,    5,       10,   20,   50,   100,  150,  200,  250,  273.15,  298.15, 300,  350,  373.15,
    400,  500,     600,  700,  800,  900,  1000, 1100, 1200, 1273.15, 1300,   1400, 1500, 1600,
    1700, 1773.15, 1800, 2000, 2200, 2500, 2800, 3000, 3200, 3500,    4000,   4500, 5000,
};

// (T [K], p [kPa]): the dead state, below T0 at p0 and at low pressure, and two hot states above p0.
const std::vector<std::pair<double, double>> kStates = {
    {298.15, 101.325}, {250, 101.325}, {200, 20}, {1000, 250}, {1773.15, 5000},
};

// States that end every operation taking them in a floating-point fault.
const std::vector<std::pair<double, double>> kFaultStates = {
    {0, 101.325}, {-10, 101.325}, {500, 0}, {500, -1}, {1e100, 101.325},
};

TComposition of(std::initializer_list<std::pair<species::Index, double>> fractions) {
    TComposition c{};
    for (const auto& [index, x] : fractions)
        c[index] = x;
    return c;
}

// Fraction i given by `fraction(i)` for every species.
template <class Fraction> TComposition everySpecies(Fraction fraction) {
    TComposition c{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        c[i] = fraction(i);
    return c;
}

struct NamedComposition {
    std::string name;
    TComposition fractions;
    bool faultStates = false; // also evaluated at kFaultStates
};

std::vector<NamedComposition> compositions() {
    using namespace species;
    return {
        {"pure-N2atm", of({{N2atm, 1}})},
        {"pure-O2", of({{O2, 1}})},
        {"pure-CO2", of({{CO2, 1}})},
        {"pure-H2O", of({{H2O, 1}})},
        {"pure-CO", of({{CO, 1}})},
        {"pure-CH4", of({{CH4, 1}})},
        {"pure-C2H4", of({{C2H4, 1}})},
        {"pure-C2H6", of({{C2H6, 1}})},
        {"pure-H2", of({{H2, 1}})},
        {"pure-N2", of({{N2, 1}})},
        {"pure-H2S", of({{H2S, 1}})},
        {"pure-C3H8", of({{C3H8, 1}})},
        {"pure-C4H10", of({{C4H10, 1}})},
        {"pure-NO2", of({{NO2, 1}})},
        {"pure-NO", of({{NO, 1}})},
        {"pure-C2H2", of({{C2H2, 1}})},
        {"pure-SO2", of({{SO2, 1}})},
        {"air", of({{N2atm, 0.7901}, {O2, 0.2099}}), true},
        {"air-of-pure-N2", of({{N2, 0.79}, {O2, 0.21}})},
        {"humid-air", of({{N2atm, 0.7743}, {O2, 0.2057}, {H2O, 0.02}})},
        {"flue-gas", of({{N2atm, 0.71}, {O2, 0.04}, {CO2, 0.12}, {H2O, 0.12}, {CO, 0.005}, {SO2, 0.005}})},
        {"natural-gas-flue", of({{N2atm, 0.7152},
                                 {O2, 0.03},
                                 {CO2, 0.085},
                                 {H2O, 0.169},
                                 {CO, 0.0005},
                                 {NO, 0.0002},
                                 {NO2, 0.0001}})},
        {"coal-flue", of({{N2atm, 0.745},
                          {O2, 0.05},
                          {CO2, 0.14},
                          {H2O, 0.06},
                          {SO2, 0.003},
                          {NO, 0.0015},
                          {NO2, 0.0005}})},
        {"rich-flue", of({{N2, 0.7}, {CO2, 0.1}, {H2O, 0.13}, {CO, 0.04}, {H2, 0.03}})},
        {"natural-gas", of({{CH4, 0.9}, {C2H6, 0.05}, {C3H8, 0.02}, {C4H10, 0.01}, {CO2, 0.01}, {N2, 0.01}})},
        {"lpg", of({{C3H8, 0.6}, {C4H10, 0.4}})},
        {"syngas", of({{CO, 0.4}, {H2, 0.3}, {CO2, 0.1}, {CH4, 0.05}, {N2, 0.1}, {H2O, 0.05}})},
        {"biogas", of({{CH4, 0.6}, {CO2, 0.38}, {H2S, 0.01}, {H2O, 0.01}})},
        {"acid-gas", of({{H2S, 0.3}, {CO2, 0.6}, {H2O, 0.1}})},
        {"oxyacetylene", of({{C2H2, 0.5}, {O2, 0.5}})},
        {"ethylene-air", of({{C2H4, 0.065}, {N2atm, 0.7387}, {O2, 0.1963}})},
        {"hydrogen-air", of({{H2, 0.3}, {N2atm, 0.553}, {O2, 0.147}})},
        {"nitrogen-oxides", of({{NO, 0.5}, {NO2, 0.5}})},
        {"carbon-dioxide-and-water", of({{CO2, 0.5}, {H2O, 0.5}})},
        // Every fraction different, so that any two species trading places changes the result.
        {"every-species-distinct", everySpecies([](std::size_t i) { return double(i + 1) / 153; }), true},
        {"every-species-distinct-reversed", everySpecies([](std::size_t i) { return double(17 - i) / 153; })},
        {"every-species-equal", everySpecies([](std::size_t) { return 1.0 / 17; })},
        {"tenths", of({{N2atm, 0.1},
                       {O2, 0.1},
                       {CO2, 0.1},
                       {H2O, 0.1},
                       {CO, 0.1},
                       {CH4, 0.1},
                       {C2H4, 0.1},
                       {C2H6, 0.1},
                       {H2, 0.1},
                       {N2, 0.1}})},
        {"all-zero", TComposition{}, true},
        {"air-doubled", of({{N2atm, 1.5802}, {O2, 0.4198}})},
        {"air-halved", of({{N2atm, 0.39505}, {O2, 0.10495}})},
        {"negative-CO", of({{CO2, 0.25}, {CO, -0.5}, {H2, 0.75}})},
        {"negative-pure-CH4", of({{CH4, -1}})},
        {"every-species-negative", everySpecies([](std::size_t i) { return -double(i + 1) / 153; })},
        {"above-one-O2", of({{O2, 2}, {CO2, -0.5}})},
        {"above-one-H2", of({{H2, 3}})},
        {"sum-zero", of({{CO, 1}, {CO2, -1}})},
        {"tiny-SO2", of({{N2atm, 1}, {SO2, 1e-300}})},
        {"subnormal-NO", of({{O2, 1}, {NO, 5e-324}})},
        {"huge-but-finite", of({{N2atm, 1e300}})},
        {"overflowing-sum", of({{N2atm, 1.5e308}, {O2, 1.5e308}})},
        {"overflowing-weights", of({{CO2, 1e308}})},
    };
}

void addStateCalls(std::vector<golden::Record>& records, const std::string& composition,
                   const TComposition& fractions, double T, double p) {
    auto add = [&](Call call) { records.push_back({call, golden::evaluate(call, fractions), 0}); };
    for (std::string_view name : golden::temperatureOperations())
        add({std::string(name), composition, T, 0, ""});
    for (std::string_view name : golden::stateOperations())
        add({std::string(name), composition, T, p, ""});
    for (std::string_view field : golden::propertyFields())
        add({"MixProperties", composition, T, p, std::string(field)});
}

golden::GoldenFile record() {
    golden::GoldenFile file;
    for (std::string_view name : golden::speciesFunctionNames())
        for (double T : kTemperatures) {
            const Call call{std::string(name), "", T, 0, ""};
            file.records.push_back({call, golden::evaluate(call, TComposition{}), 0});
        }
    for (const NamedComposition& c : compositions()) {
        file.compositions.emplace_back(c.name, c.fractions);
        for (std::string_view name : golden::compositionOperations()) {
            const Call call{std::string(name), c.name, 0, 0, ""};
            file.records.push_back({call, golden::evaluate(call, c.fractions), 0});
        }
        for (const auto& [T, p] : kStates)
            addStateCalls(file.records, c.name, c.fractions, T, p);
        if (c.faultStates)
            for (const auto& [T, p] : kFaultStates)
                addStateCalls(file.records, c.name, c.fractions, T, p);
    }
    return file;
}

const std::vector<std::string> kHeader = {
    "Golden values: what every species function and every mixture operation gave on these inputs",
    "when this file was written. tests/golden calls each again and expects the same double to the",
    "last bit, or the same FloatError message. Numbers are the shortest decimal texts that read back",
    "to the same double. Compositions list their 17 fractions in composition order.",
    "",
    "Written by tools/golden; rewrite it only once every changed value is known to be right:",
    "  cmake --build build --target golden_values",
    "",
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: golden <output-file>\n";
        return 2;
    }
    try {
        std::ofstream out(argv[1], std::ios::binary);
        golden::write(out, kHeader, record());
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "golden: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
