// The species table behind the monotonicity shortcut: each range is where the species' cp stays
// above the floor, and it ends where the cp falls below it.
#include "process/CpFloor.h"

#include <gtest/gtest.h>

namespace {

using process::kCpAboveFloor;
using process::kCpFloor;

double cp(std::size_t species, double T) {
    TComposition c{};
    c[species] = 1;
    return MixCp(c, T);
}

// Inside: every 0.25 K. At each end short of 1 K and 10000 K: 1 K further out the cp is at or below
// the floor, so the range is the whole of it, rounded inwards.
TEST(CpFloor, RangesAreWhereTheCpStaysAboveTheFloor) {
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        SCOPED_TRACE(kCatalogue[i].name);
        const auto range = kCpAboveFloor[i];
        for (double T = range.low; T <= range.high; T += 0.25) {
            ASSERT_GT(cp(i, T), kCpFloor) << "T = " << T;
        }
        if (range.low > 1) {
            EXPECT_LE(cp(i, range.low - 1), kCpFloor);
        }
        if (range.high < 10000) {
            EXPECT_LE(cp(i, range.high + 1), kCpFloor);
        }
    }
}

// Where the cp of acetylene and of hydrogen sulphide turns negative.
TEST(CpFloor, AcetyleneAndHydrogenSulphideLoseTheirCp) {
    EXPECT_GT(cp(species::C2H2, 2280.7), 0);
    EXPECT_LT(cp(species::C2H2, 2280.8), 0);
    EXPECT_GT(cp(species::H2S, 2537.8), 0);
    EXPECT_LT(cp(species::H2S, 2537.9), 0);
}

} // namespace
