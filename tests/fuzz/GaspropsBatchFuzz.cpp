// gasprops batch on arbitrary input. The first byte picks the output options and a block size; the
// rest is the CSV file. Whatever the bytes, the batch ends with success or a failure status (never a
// crash, never a usage error), leaves no floating-point fault flag raised, and gives on three jobs
// with small blocks the output, the messages and the status of one.
#include "gasprops/Commands.h"

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // Bits of the first byte: 0-1 the format, 2 the window's digits, 3 the breakdown, 4-7 the size of
    // the blocks on three jobs, 1 to 16 bytes.
    io::TOutputOptions options;
    options.format = static_cast<io::Format>((data[0] & 3) % 3);
    options.digits = (data[0] & 4) ? io::Digits::Window : io::Digits::Shortest;
    options.breakdown = (data[0] & 8) != 0;

    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = gasprops::runBatch(in, options, out, err);
    require(status == gasprops::kExitSuccess || status == gasprops::kExitFailed);
    require(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) == 0);

    std::istringstream inAgain(input);
    std::ostringstream outOfThree, errOfThree;
    const gasprops::TBatchJobs three{.jobs = 3, .blockBytes = 1 + static_cast<std::size_t>(data[0] >> 4)};
    const int statusOfThree =
        gasprops::runBatch(inAgain, options, outOfThree, errOfThree, io::kDefaultTemperatureRange, three);
    require(statusOfThree == status && outOfThree.str() == out.str() && errOfThree.str() == err.str());
    return 0;
}
