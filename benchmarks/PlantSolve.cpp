// Plants solved as networks: the complete CGAM plant (examples/cgam.toml, read once) from no
// starting values and along a sweep of the air compressor's pressure ratio, each point started from
// the solution before it, as a design study runs it; and two families of plants built in code, of
// 10 to 10,000 components, for how the cost grows with the plant.
//
// peak_MB is the process's peak resident memory so far: to read it per size, run one size per
// process (benchmarks/plant_memory.sh does). optimiseCgam: the CGAM's optimum design from its base.
// cancelLatency: how soon a long solve stops once it is cancelled (the plant window's Cancel).
#include "io/PlantFile.h"
#include "process/PlantOptimise.h"
#include "process/PlantSolver.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using process::TComponentType;
using process::TFluid;
using process::TPlantDescription;

const TPlantDescription& cgam() {
    static const TPlantDescription plant = io::readPlantFile(ZANDRIL_EXAMPLES_DIR "/cgam.toml");
    return plant;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024; // ru_maxrss is in kB on Linux
}

// Time per solve, in ms, with the Newton steps it took.
void solveFromNothing(benchmark::State& state) {
    const TPlantDescription& plant = cgam();
    int iterations = 0;
    for (auto _ : state) {
        const process::TPlantSolution solution = process::solvePlant(plant);
        iterations = solution.iterations;
        benchmark::DoNotOptimize(solution.netPower);
    }
    state.counters["iterations"] = iterations;
}

// 100 pressure ratios from 6 to 16; time per sweep, in ms, and the Newton steps of all its points.
constexpr int kSweepPoints = 100;
constexpr double kFirstRatio = 6;
constexpr double kLastRatio = 16;

void sweepPressureRatio(benchmark::State& state) {
    TPlantDescription plant = cgam();
    process::TComponentDescription* compressor = nullptr;
    for (auto& component : plant.components)
        if (component.name == "AC")
            compressor = &component;
    // The methane at 20 bar: at 12 bar (the study's) it could not enter the chamber above a ratio
    // of 12.4.
    for (auto& stream : plant.streams)
        if (stream.name == "10")
            stream.p = 2000;
    int iterations = 0;
    for (auto _ : state) {
        iterations = 0;
        process::TPlantSolution previous;
        for (int i = 0; i < kSweepPoints; ++i) {
            compressor->parameters["pressure_ratio"] =
                kFirstRatio + (kLastRatio - kFirstRatio) * i / (kSweepPoints - 1);
            previous = process::solvePlant(plant, i == 0 ? nullptr : &previous);
            iterations += previous.iterations;
        }
        benchmark::DoNotOptimize(previous.netPower);
    }
    state.counters["iterations"] = iterations;
}

// --- Generated plants -------------------------------------------------------------------------------

// CGAM's gas-turbine exhaust (its stream 5), solved once.
const process::TStreamResult& cgamExhaust() {
    static const process::TStreamResult exhaust = [] {
        for (const process::TStreamResult& s : process::solvePlant(cgam()).streams)
            if (s.name == "5")
                return s;
        throw std::logic_error("examples/cgam.toml has no stream 5");
    }();
    return exhaust;
}

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

process::TStreamDescription stream(std::string name, TFluid fluid = TFluid::gas) {
    process::TStreamDescription s;
    s.name = std::move(name);
    s.fluid = fluid;
    return s;
}

process::TComponentDescription component(std::string name, TComponentType type,
                                         std::vector<std::string> inlets, std::vector<std::string> outlets,
                                         std::map<std::string, double, std::less<>> parameters) {
    return {
        std::move(name), type, std::move(inlets), std::move(outlets), std::move(parameters), 0, {}, {}, 0};
}

// The exhaust cooled by n heat exchangers in a row, each heating its own share of the water from
// 300 K with an effectiveness of 0.5: 3n + 1 streams, n components, and the exhaust leaves at about
// 335 K whatever n.
constexpr double kChainWater = 143; // [kg/s]
TPlantDescription heatExchangerChain(int n) {
    const process::TStreamResult& exhaust = cgamExhaust();
    TPlantDescription plant;
    plant.streams.push_back(stream("g0"));
    plant.streams[0].composition = exhaust.composition;
    plant.streams[0].T = exhaust.T;
    plant.streams[0].p = exhaust.p;
    plant.streams[0].massFlow = exhaust.massFlow;
    for (int i = 1; i <= n; ++i) {
        plant.streams.push_back(stream(numbered("g", i)));
        process::TStreamDescription& water =
            plant.streams.emplace_back(stream(numbered("w", i), TFluid::water));
        water.T = 300;
        water.p = 25000;
        water.massFlow = kChainWater / n;
        plant.streams.push_back(stream(numbered("s", i), TFluid::water));
        plant.components.push_back(
            component(numbered("HX", i), TComponentType::heatExchanger,
                      {numbered("g", i - 1), numbered("w", i)}, {numbered("g", i), numbered("s", i)},
                      {{"effectiveness", 0.5}, {"hot_pressure_ratio", 1}, {"cold_pressure_ratio", 1}}));
    }
    plant.exergy.fuelStreams = {"g0"};
    plant.exergy.netPowerIsProduct = false;
    plant.exergy.productGains = {{"s1", "w1"}};
    return plant;
}

// Air through n compressors in series that raise its pressure tenfold together, each by the same
// ratio (1.0023 each for n = 1000): n + 1 streams. A ratio such as 1.001 each would take 10,000 of
// them to 22 GPa and 8000 K.
constexpr double kTrainPressureRatio = 10;
TPlantDescription compressorTrain(int n) {
    TPlantDescription plant;
    TComposition air{}; // CGAM's
    air[species::N2atm] = 0.7748;
    air[species::O2] = 0.2059;
    air[species::CO2] = 0.0003;
    air[species::H2O] = 0.019;
    plant.streams.push_back(stream("a0"));
    plant.streams[0].composition = air;
    plant.streams[0].T = 298.15;
    plant.streams[0].p = 101.325;
    plant.streams[0].massFlow = 10;
    for (int i = 1; i <= n; ++i) {
        plant.streams.push_back(stream(numbered("a", i)));
        plant.components.push_back(component(
            numbered("C", i), TComponentType::compressor, {numbered("a", i - 1)}, {numbered("a", i)},
            {{"pressure_ratio", std::pow(kTrainPressureRatio, 1.0 / n)}, {"efficiency", 0.85}}));
    }
    const std::string last = numbered("a", n);
    // Its exergy table is no concern here (a plant's fuel is streams, and a train's is power): the
    // outlet counts as its fuel, nothing as its product.
    plant.exergy.fuelStreams = {last};
    plant.exergy.netPowerIsProduct = false;
    return plant;
}

// Time per solve, in ms, of the family's plant of state.range(0) components.
template <TPlantDescription (*family)(int)> void solveGenerated(benchmark::State& state) {
    const TPlantDescription plant = family(static_cast<int>(state.range(0)));
    int iterations = 0;
    std::size_t unknowns = 0;
    for (auto _ : state) {
        try {
            const process::TPlantSolution solution = process::solvePlant(plant);
            iterations = solution.iterations;
            unknowns = solution.unknowns.size();
            benchmark::DoNotOptimize(solution.netPower);
        } catch (const process::PlantError& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["iterations"] = iterations;
    state.counters["unknowns"] = static_cast<double>(unknowns);
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

// The CGAM's least total cost rate from its base design (examples/cgam-optimum.toml): the time to
// the optimum and the plants it solved.
void optimiseCgam(benchmark::State& state) {
    const TPlantDescription plant = io::readPlantFile(ZANDRIL_EXAMPLES_DIR "/cgam-optimum.toml");
    int evaluations = 0;
    for (auto _ : state) {
        const process::TOptimum optimum = process::optimisePlant(plant);
        evaluations = optimum.evaluations;
        benchmark::DoNotOptimize(optimum.value);
    }
    state.counters["evaluations"] = evaluations;
}

// The time from a cancel to the solve's end, the cancel set at 20 points spread over the first half
// of a whole solve of the chain of exchangers (its building, the check of what is given, the
// Newton steps); the time is each cancel's, worst_ms the longest of them, finished the solves
// that ended before their cancel came (a solve quicker than the one measured first).
void cancelLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const TPlantDescription plant = heatExchangerChain(static_cast<int>(state.range(0)));
    const Clock::time_point start = Clock::now();
    process::solvePlant(plant);
    const Clock::duration whole = Clock::now() - start;
    constexpr int kPoints = 20;
    int point = 0, finished = 0;
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel = false;
        bool stopped = false;
        std::thread solver([&] {
            try {
                process::solvePlant(plant, nullptr, &cancel);
            } catch (const process::PlantCancelled&) {
                stopped = true;
            }
        });
        std::this_thread::sleep_for(whole * (point++ % kPoints) / (2 * kPoints));
        const Clock::time_point set = Clock::now();
        cancel = true;
        solver.join();
        const double latency = std::chrono::duration<double>(Clock::now() - set).count();
        finished += !stopped;
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["finished"] = finished;
    state.counters["solve_ms"] = std::chrono::duration<double>(whole).count() * 1e3;
}

BENCHMARK(solveFromNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(optimiseCgam)->Unit(benchmark::kMillisecond);
BENCHMARK(sweepPressureRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(solveGenerated<heatExchangerChain>)
    ->Name("heatExchangerChain")
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(solveGenerated<compressorTrain>)
    ->Name("compressorTrain")
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(cancelLatency)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
