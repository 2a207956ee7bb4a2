// gasprops batch throughput: a six-species flue gas over a spread of states, read from memory, its
// csv output discarded, on one core; and a million rows on one and on two jobs in the same run, timed
// by the wall clock. Items per second are states per second.

#include "gasprops/Commands.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Drops what is written, as a redirection to /dev/null would, without the system calls.
class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int ch) override { return ch; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// States inside the correlations' range: T from 300 K to 1700 K, p from 50 kPa to 1000 kPa.
std::string batchInput(std::size_t rows) {
    std::string text = "N2atm,O2,CO2,H2O,CO,SO2,T,p\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += "0.7,0.05,0.1,0.12,0.02,0.01," + std::to_string(300 + i % 1401) + "," +
                std::to_string(50 + (i * 7) % 951) + ".5\n";
    return text;
}

void runBatch(benchmark::State& state, io::Digits digits, bool breakdown, unsigned jobs = 1) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const std::string input = batchInput(rows);
    DiscardBuffer discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    const io::TOutputOptions options{.format = io::Format::Csv, .digits = digits, .breakdown = breakdown};
    for (auto _ : state) {
        std::istringstream in(input);
        const int status =
            gasprops::runBatch(in, options, out, err, io::kDefaultTemperatureRange, {.jobs = jobs});
        if (status != gasprops::kExitSuccess)
            state.SkipWithError("a row failed");
        benchmark::DoNotOptimize(status);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

void BM_GaspropsBatchCsv(benchmark::State& state) { runBatch(state, io::Digits::Shortest, false); }
void BM_GaspropsBatchCsvWindowDigits(benchmark::State& state) { runBatch(state, io::Digits::Window, false); }
void BM_GaspropsBatchCsvBreakdown(benchmark::State& state) { runBatch(state, io::Digits::Shortest, true); }

// Rows computed on state.range(1) threads. The processor time of the calling thread says nothing
// here: the time is the wall clock's.
void BM_GaspropsBatchJobs(benchmark::State& state) {
    runBatch(state, io::Digits::Shortest, false, static_cast<unsigned>(state.range(1)));
}

BENCHMARK(BM_GaspropsBatchCsv)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaspropsBatchCsvWindowDigits)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaspropsBatchCsvBreakdown)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaspropsBatchJobs)
    ->ArgNames({"rows", "jobs"})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
