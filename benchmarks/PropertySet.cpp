// One full property set as the calculation command computes it (the seven mixture operations in
// the command's order plus v, u, cv and k), with the fault checks and with them bypassed.
#include "mixture/MixtureOperations.h"

#include <benchmark/benchmark.h>

namespace {

TComposition air() {
    TComposition c{};
    c[species::N2atm] = 0.7901;
    c[species::O2] = 0.2099;
    return c;
}

TComposition flueGas() {
    TComposition c{};
    c[species::N2atm] = 0.71;
    c[species::O2] = 0.04;
    c[species::CO2] = 0.12;
    c[species::H2O] = 0.12;
    c[species::CO] = 0.005;
    c[species::SO2] = 0.005;
    return c;
}

template <class Check> void propertySet(benchmark::State& state, TComposition c) {
    double T = 1200, p = 101.325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(p);
        Check::start();
        TPropertySet r = mixture_detail::properties<Check>(c, T, p);
        benchmark::DoNotOptimize(r);
    }
}

using mixture_detail::FaultChecks;
using mixture_detail::NoFaultChecks;

BENCHMARK_CAPTURE(propertySet<FaultChecks>, air, air());
BENCHMARK_CAPTURE(propertySet<NoFaultChecks>, air, air());
BENCHMARK_CAPTURE(propertySet<FaultChecks>, flue_gas, flueGas());
BENCHMARK_CAPTURE(propertySet<NoFaultChecks>, flue_gas, flueGas());

} // namespace

BENCHMARK_MAIN();
