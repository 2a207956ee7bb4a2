// The cost of an inverse state against the forward operation it inverts: T from h for a
// six-species flue gas, and one MixEnthalpy of the same mixture, over the same eight states from
// 300 K to 1700 K. The target: T from h costs at most 3 MixEnthalpy.
//
// The eight temperatures are nodes of the search's first guess (every 50 K from 100 K), where the
// guess is the answer and one evaluation ends the search; between the nodes a second evaluation
// follows, as temperatureFromEnthalpyBetweenNodes shows.
#include "process/InverseStates.h"
#include "tests/support/Compositions.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

namespace {

constexpr std::array<double, 8> kTemperatures = {300, 500, 700, 900, 1100, 1300, 1500, 1700};

void mixEnthalpy(benchmark::State& state) {
    const TComposition c = flueGas();
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        double h = MixEnthalpy(c, kTemperatures[n++ % kTemperatures.size()]);
        benchmark::DoNotOptimize(h);
    }
}

// The evaluation the search starts with, at the first guess: h and its slope cp in one pass.
void mixEnthalpyAndCp(benchmark::State& state) {
    const TComposition c = flueGas();
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        TEnthalpyCp r = MixEnthalpyAndCp(c, kTemperatures[n++ % kTemperatures.size()]);
        benchmark::DoNotOptimize(r);
    }
}

void temperatureFromEnthalpyAt(benchmark::State& state, double shift) {
    const TComposition c = flueGas();
    std::array<double, kTemperatures.size()> targets{};
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = MixEnthalpy(c, kTemperatures[i] + shift);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        double T = process::temperatureFromEnthalpy(c, targets[n++ % targets.size()]);
        benchmark::DoNotOptimize(T);
    }
}

void temperatureFromEnthalpy(benchmark::State& state) { temperatureFromEnthalpyAt(state, 0); }
void temperatureFromEnthalpyBetweenNodes(benchmark::State& state) { temperatureFromEnthalpyAt(state, 17.3); }

// For comparison, the other searches over the same states: T from s at 350 kPa, T and p from u at
// the molar volume of 350 kPa.
void temperatureFromEntropy(benchmark::State& state) {
    const TComposition c = flueGas();
    std::array<double, kTemperatures.size()> targets{};
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = MixEntropy(c, kTemperatures[i], 350);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        double T = process::temperatureFromEntropy(c, targets[n++ % targets.size()], 350);
        benchmark::DoNotOptimize(T);
    }
}

void stateFromInternalEnergy(benchmark::State& state) {
    const TComposition c = flueGas();
    std::array<TPropertySet, kTemperatures.size()> states{};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = MixProperties(c, kTemperatures[i], 350);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        const TPropertySet& s = states[n++ % states.size()];
        auto found = process::stateFromInternalEnergy(c, s.u, s.v);
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(mixEnthalpy);
BENCHMARK(mixEnthalpyAndCp);
BENCHMARK(temperatureFromEnthalpy);
BENCHMARK(temperatureFromEnthalpyBetweenNodes);
BENCHMARK(temperatureFromEntropy);
BENCHMARK(stateFromInternalEnergy);

} // namespace

BENCHMARK_MAIN();
