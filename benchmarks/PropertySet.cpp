// One full property set as the calculation command computes it (the seven mixture operations in
// the command's order plus v, u, cv and k):
// - library: as MixProperties runs it (the fast unchecked run, one look at the status flags);
// - reference: as it ran before the fast run, the unchecked operations of MixtureOperations.h
//   with the same flag handling; the targets compare library with reference in one run;
// - everyStepChecked: the replay after a fault, a check after every step;
// - checksBypassed: the unchecked operations alone, without clearing or looking at the flags;
// - withBreakdown: the property set with the parts of its exergies, as gasprops --breakdown takes it
//   (MixPropertiesAndExergyParts), against library in one run;
// - breakdownOneByOne: the same as MixProperties followed by the four part operations.
// On a busy machine compare library and reference from one run with interleaved repetitions:
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include "mixture/MixtureOperations.h"
#include "tests/support/Compositions.h"

#include <benchmark/benchmark.h>

namespace {

// Read through volatiles so the state is not folded into the code. (DoNotOptimize on a double in
// a register-or-memory operand loses its value with this compiler.)
volatile double temperature = 1200, pressure = 101.325;

void library(benchmark::State& state, TComposition c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        TPropertySet r = MixProperties(c, temperature, pressure);
        benchmark::DoNotOptimize(r);
    }
}

void reference(benchmark::State& state, TComposition c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        const double T = temperature, p = pressure;
        runtime::clearFloatFaults();
        TPropertySet r = mixture_detail::properties<mixture_detail::NoFaultChecks>(c, T, p);
        if (runtime::floatFaultRaised())
            state.SkipWithError("a fault was raised");
        benchmark::DoNotOptimize(r);
    }
}

void withBreakdown(benchmark::State& state, TComposition c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        TPropertiesAndExergyParts r = MixPropertiesAndExergyParts(c, temperature, pressure);
        benchmark::DoNotOptimize(r);
    }
}

void breakdownOneByOne(benchmark::State& state, TComposition c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        const double T = temperature, p = pressure;
        TPropertiesAndExergyParts r{};
        r.properties = MixProperties(c, T, p);
        r.parts = {MixSpeciesExergy(c), MixMixingExergy(c), MixThermalExergy(c, T),
                   MixMechanicalExergy(c, T, p)};
        benchmark::DoNotOptimize(r);
    }
}

template <class Check> void propertySet(benchmark::State& state, TComposition c) {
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
BENCHMARK_CAPTURE(withBreakdown, air, air());
BENCHMARK_CAPTURE(breakdownOneByOne, air, air());
BENCHMARK_CAPTURE(reference, air, air());
BENCHMARK_CAPTURE(everyStepChecked, air, air());
BENCHMARK_CAPTURE(checksBypassed, air, air());
BENCHMARK_CAPTURE(library, flue_gas, flueGas());
BENCHMARK_CAPTURE(withBreakdown, flue_gas, flueGas());
BENCHMARK_CAPTURE(breakdownOneByOne, flue_gas, flueGas());
BENCHMARK_CAPTURE(reference, flue_gas, flueGas());
BENCHMARK_CAPTURE(everyStepChecked, flue_gas, flueGas());
BENCHMARK_CAPTURE(checksBypassed, flue_gas, flueGas());
BENCHMARK_CAPTURE(library, all_species, everySpecies());
BENCHMARK_CAPTURE(withBreakdown, all_species, everySpecies());
BENCHMARK_CAPTURE(breakdownOneByOne, all_species, everySpecies());
BENCHMARK_CAPTURE(reference, all_species, everySpecies());

} // namespace

BENCHMARK_MAIN();
