#pragma once

#include "gases/TgasesE.h"
#include "io/Inputs.h"
#include "io/Output.h"
#include "io/Pairs.h"
#include "mixture/TgmistE.h"
#include "runtime/NumberText.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The three commands of gasprops, on streams, so that they run the same inside a test as from the
// command line. Each writes its results to `out`, its warnings and errors to `err` (each line
// beginning "gasprops: "), and returns the exit status.

namespace gasprops {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1; // a state, a row or the input failed
inline constexpr int kExitUsage = 2;  // the command line cannot be understood

// Warnings and errors on standard error; each distinct warning is shown once.
class Diagnostics {
public:
    explicit Diagnostics(std::ostream& err) : err_(err) {}
    void warn(const std::string& text);
    void error(std::string_view context, std::string_view message);
    // A usage error, with the pointer to --help.
    void usage(std::string_view message);

private:
    std::ostream& err_;
    std::set<std::string> shown_;
};

// Runs `step` and turns the errors that end it into their message and exit status: a command line
// that cannot be understood (io::UsageError), an input no calculation can use (std::invalid_argument,
// process::ArgumentError among them) or a calculation that failed (std::runtime_error).
template <class Step> int reportingErrors(Diagnostics& diagnostics, Step step) {
    try {
        return step();
    } catch (const io::UsageError& e) {
        diagnostics.usage(e.what());
        return kExitUsage;
    } catch (const std::invalid_argument& e) {
        diagnostics.error("", e.what());
        return kExitFailed;
    } catch (const std::runtime_error& e) {
        diagnostics.error("", e.what());
        return kExitFailed;
    }
}

// gasprops state: one state, a quantity per line.
int runState(std::string_view mix, std::string_view T, std::string_view p, const io::TOutputOptions& options,
             std::ostream& out, std::ostream& err);

// gasprops table: a row per state, for each pressure of `p` the temperatures of `T` (each a value
// or START:STOP:STEP).
int runTable(std::string_view mix, std::string_view T, std::string_view p, const io::TOutputOptions& options,
             std::ostream& out, std::ostream& err);

// How gasprops batch shares its rows out: blocks of at least `blockBytes` of the input, up to `jobs`
// of them computed at once, on as many threads. The output is the same whatever the two.
struct TBatchJobs {
    unsigned jobs = 1;
    std::size_t blockBytes = 64 * 1024;
};

// The default of --jobs: the machine's cores, at least 1.
unsigned defaultJobs();

// gasprops batch: a row per record of a CSV input whose header names species, T and p, or a pair
// in place of T (see Pairs.h), each row's state then searched over `temperatureRange` ("LO:HI");
// every record written back with its quantities, a failed one with its message.
int runBatch(std::istream& in, const io::TOutputOptions& options, std::ostream& out, std::ostream& err,
             std::string_view temperatureRange = io::kDefaultTemperatureRange, TBatchJobs jobs = {});

// The options of gasprops burn as typed. The amount of oxidant is the list of (option, value)
// pairs given, of --lambda, --excess-air, --oxidant-per-fuel and --T-products in that order;
// exactly one is accepted.
struct TBurnArguments {
    std::string fuel;
    std::string oxidant = "air";
    std::vector<std::pair<std::string, std::string>> amounts;
    bool byMass = false; // --oxidant-per-fuel in kg/kg
    bool rich = false;   // --T-products on the rich branch, lambda below 1
    std::string TFuel = runtime::numberText(T0);
    std::string TOxidant = runtime::numberText(T0);
    std::string p = runtime::numberText(p0);
    std::string heatLoss = "0";
};

// gasprops burn: combustion of a fuel in an oxidant, per kmol of fuel (complete from lambda = 1
// up, with the water-gas shift below), with the products' state.
int runBurn(const TBurnArguments& arguments, const io::TOutputOptions& options, std::ostream& out,
            std::ostream& err);

} // namespace gasprops
