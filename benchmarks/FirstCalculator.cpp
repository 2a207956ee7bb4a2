// One full property set (MixProperties) of today's library beside the first complete calculator's,
// commit 9ade8a4 (each mixture operation calling every species function anew), loaded from a module
// built from that commit's sources: air, a flue gas and all 17 species, in one run. Compare them with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
//
// Before measuring, the two are compared bit for bit on a grid of states (each species alone and
// the three compositions, T from 200 K to 3000 K, five pressures); a difference ends the program.
#include "mixture/TgmistE.h"
#include "tests/support/Compositions.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using TMixProperties = TPropertySet (*)(const TComposition& c, double T, double p);

// The first calculator's MixProperties, by its mangled name, from a module loaded on its own
// (RTLD_LOCAL), so that its functions never stand in for today's of the same name.
TMixProperties loadFirstCalculator() {
    void* module = dlopen(ZANDRIL_FIRST_CALCULATOR, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(EXIT_FAILURE);
    }
    void* function = dlsym(module, "_Z13MixPropertiesRKSt5arrayIdLm17EEdd");
    if (function == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(EXIT_FAILURE);
    }
    return reinterpret_cast<TMixProperties>(function);
}

const TMixProperties firstCalculator = loadFirstCalculator();

bool sameBits(const TPropertySet& a, const TPropertySet& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The number of states compared, or the program's end at the first difference.
int compareBitForBit() {
    std::vector<TComposition> compositions = {air(), flueGas(), everySpecies()};
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        TComposition alone{};
        alone[i] = 1;
        compositions.push_back(alone);
    }
    int states = 0;
    for (const TComposition& c : compositions)
        for (double T = 200; T <= 3000; T += 7.3)
            for (double p : {1.0, 50.0, p0, 1013.25, 30000.0}) {
                const TPropertySet today = MixProperties(c, T, p);
                const TPropertySet first = firstCalculator(c, T, p);
                if (!sameBits(today, first)) {
                    std::fprintf(stderr, "different bits at T = %.17g K, p = %.17g kPa\n", T, p);
                    std::exit(EXIT_FAILURE);
                }
                ++states;
            }
    return states;
}

// Read through volatiles so the state is not folded into the code.
volatile double temperature = 1200, pressure = 101.325;

void propertySet(benchmark::State& state, TMixProperties mixProperties, TComposition c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        TPropertySet r = mixProperties(c, temperature, pressure);
        benchmark::DoNotOptimize(r);
    }
}

void library(benchmark::State& state, TComposition c) { propertySet(state, MixProperties, c); }
void first_calculator(benchmark::State& state, TComposition c) { propertySet(state, firstCalculator, c); }

BENCHMARK_CAPTURE(library, air, air());
BENCHMARK_CAPTURE(first_calculator, air, air());
BENCHMARK_CAPTURE(library, flue_gas, flueGas());
BENCHMARK_CAPTURE(first_calculator, flue_gas, flueGas());
BENCHMARK_CAPTURE(library, all_species, everySpecies());
BENCHMARK_CAPTURE(first_calculator, all_species, everySpecies());

} // namespace

int main(int argc, char** argv) {
    std::printf("Bit for bit equal to the first calculator in %d states\n", compareBitForBit());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
