// One full property set as the calculation command computes it (the seven mixture operations in
// the command's order plus v, u, cv and k): as the library runs it (unchecked, one look at the
// status flags at the end), with every step checked (the replay after a fault), and with the
// checks compiled out.
#include "mixture/MixtureOperations.h"
#include "tests/support/Compositions.h"

#include <benchmark/benchmark.h>

namespace {

void library(benchmark::State& state, TComposition c) {
    volatile double temperature = 1200, pressure = 101.325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        TPropertySet r = MixProperties(c, temperature, pressure);
        benchmark::DoNotOptimize(r);
    }
}

template <class Check> void propertySet(benchmark::State& state, TComposition c) {
    // Read through volatiles so the state is not folded into the code. (DoNotOptimize on a
    // double in a register-or-memory operand loses its value with this compiler.)
    volatile double temperature = 1200, pressure = 101.325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        const double T = temperature, p = pressure;
        runtime::clearFloatFaults();
        TPropertySet r = mixture_detail::properties<Check>(c, T, p);
        benchmark::DoNotOptimize(r);
    }
}

void everyStepChecked(benchmark::State& state, TComposition c) {
    propertySet<mixture_detail::FaultChecks>(state, c);
}
void checksBypassed(benchmark::State& state, TComposition c) {
    propertySet<mixture_detail::NoFaultChecks>(state, c);
}

BENCHMARK_CAPTURE(library, air, air());
BENCHMARK_CAPTURE(everyStepChecked, air, air());
BENCHMARK_CAPTURE(checksBypassed, air, air());
BENCHMARK_CAPTURE(library, flue_gas, flueGas());
BENCHMARK_CAPTURE(everyStepChecked, flue_gas, flueGas());
BENCHMARK_CAPTURE(checksBypassed, flue_gas, flueGas());

} // namespace

BENCHMARK_MAIN();
