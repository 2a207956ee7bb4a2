// The fast unchecked run of the mixture operations against the reference operations on arbitrary
// compositions, temperatures and pressures: every result the same to the last bit and every
// fault the same message (tests/support/FastAgainstReference.h).
//
// The input gives the 17 fractions, T and p, each as one kind byte and eight value bytes (missing
// bytes are zeros): kind 0 is +0, 1 is -0, 2 the eight bytes as a double (NaN, infinity, subnormal
// and all), 3 a fraction from -1 to 1, 4 a value from 0 to 3000, 5 a value from a list of edges.
#include "tests/support/FastAgainstReference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using mixture_detail::fast::kSkipHigh;
using mixture_detail::fast::kSkipLow;

const double kEdges[] = {
    kSkipLow,
    std::nextafter(kSkipLow, 0.0),
    kSkipHigh,
    std::nextafter(kSkipHigh, 2 * kSkipHigh),
    T0,
    p0,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    1e-300,
    1e300,
    -1,
    1,
};

double value(const std::uint8_t* bytes) {
    std::uint64_t bits;
    std::memcpy(&bits, bytes + 1, sizeof bits);
    const double unit = static_cast<double>(bits >> 11) * 0x1p-53; // [0, 1)
    switch (bytes[0] % 6) {
    case 0:
        return 0.0;
    case 1:
        return -0.0;
    case 2: {
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return raw;
    }
    case 3:
        return 2 * unit - 1;
    case 4:
        return 3000 * unit;
    default:
        return kEdges[bits % std::size(kEdges)];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kValueBytes = 9, kValues = kSpeciesCount + 2;
    std::uint8_t bytes[kValues * kValueBytes] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    TComposition c;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        c[i] = value(bytes + i * kValueBytes);
    const double T = value(bytes + kSpeciesCount * kValueBytes);
    const double p = value(bytes + (kSpeciesCount + 1) * kValueBytes);
    if (fast_reference::library(c, T, p) != fast_reference::reference(c, T, p))
        std::abort();
    return 0;
}
