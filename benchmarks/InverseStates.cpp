// The cost of an inverse state against the forward operation it inverts: T from h for a
// six-species flue gas, and one MixEnthalpy of the same mixture, over the same eight states from
// 300 K to 1700 K. The target: T from h costs at most 8 MixEnthalpy.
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

void temperatureFromEnthalpy(benchmark::State& state) {
    const TComposition c = flueGas();
    std::array<double, kTemperatures.size()> targets{};
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = MixEnthalpy(c, kTemperatures[i]);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        double T = process::temperatureFromEnthalpy(c, targets[n++ % targets.size()]);
        benchmark::DoNotOptimize(T);
    }
}

BENCHMARK(mixEnthalpy);
BENCHMARK(temperatureFromEnthalpy);

} // namespace

BENCHMARK_MAIN();
