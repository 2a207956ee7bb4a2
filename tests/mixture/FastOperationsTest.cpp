// The fast unchecked run against the reference operations, bit for bit and message for message,
// on the cases where leaving out the absent species or reusing the species' values could show:
// signed zeros, empty and odd compositions, the ends of the skip range, faulting states.
#include "tests/support/Compositions.h"
#include "tests/support/FastAgainstReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using mixture_detail::kCorrelations;
using mixture_detail::fast::kSkipHigh;
using mixture_detail::fast::kSkipLow;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kHuge = std::numeric_limits<double>::max();

// Every one of the 51 species functions is finite and raises no fault flag at T [K].
bool allSpeciesFunctionsClean(double T) {
    bool clean = true;
    for (const auto& species : kCorrelations)
        for (auto function : {species.cp, species.h, species.s}) {
            runtime::clearFloatFaults();
            clean = clean && std::isfinite(function(T)) && !runtime::floatFaultRaised();
        }
    runtime::clearFloatFaults();
    return clean;
}

// The range where absent species are skipped: clean at both ends and at 400 points between
// (the sizes of the intermediates are largest at the ends, so this confirms the reasoning).
TEST(FastOperations, SkipRangeIsCleanAtItsEndsAndWithin) {
    EXPECT_TRUE(allSpeciesFunctionsClean(kSkipLow));
    EXPECT_TRUE(allSpeciesFunctionsClean(kSkipHigh));
    const double steps = 400;
    for (double k = 0; k <= steps; ++k) {
        const double T = kSkipLow * std::pow(kSkipHigh / kSkipLow, k / steps);
        EXPECT_TRUE(allSpeciesFunctionsClean(T)) << T;
    }
    // Well outside, the functions do fault: the range is a real limit, not a formality.
    EXPECT_FALSE(allSpeciesFunctionsClean(1e-200));
    EXPECT_FALSE(allSpeciesFunctionsClean(1e100));
}

TComposition allSpecies(double x) {
    TComposition c;
    c.fill(x);
    return c;
}

TComposition only(species::Index index, double x, double others = 0) {
    TComposition c = allSpecies(others);
    c[index] = x;
    return c;
}

// Compositions that reach every branch of the sum over the present species.
std::vector<TComposition> hardCompositions() {
    TComposition mixedZeros = air();
    for (std::size_t i = 2; i < kSpeciesCount; i += 2)
        mixedZeros[i] = -0.0;
    TComposition signs = flueGas();
    signs[species::CO2] = -0.12;
    signs[species::N2] = 1.5;
    TComposition tinyAndNegativeZero = allSpecies(-0.0);
    tinyAndNegativeZero[species::CO] = kSubnormal;
    tinyAndNegativeZero[species::SO2] = -kSubnormal;
    TComposition cancelling{};
    cancelling[species::N2atm] = 0.5;
    cancelling[species::O2] = 0.5;
    cancelling[species::CO2] = -0.5;
    cancelling[species::H2O] = -0.5;
    TComposition allPresent;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        allPresent[i] = (i + 1) / 153.0;
    return {
        air(),
        flueGas(),
        allPresent,
        mixedZeros,
        signs,
        cancelling,
        tinyAndNegativeZero,
        allSpecies(0.0),
        allSpecies(-0.0),
        allSpecies(kSubnormal),
        allSpecies(-kSubnormal),
        only(species::N2atm, 1),
        only(species::N2atm, -0.0), // only a negative zero at the start
        only(species::SO2, 1),      // the first present species is the last
        only(species::SO2, 1, -0.0),
        only(species::CH4, -1),        // a negative fraction alone
        only(species::H2, 2.5),        // above 1
        only(species::CO, kSubnormal), // a subnormal fraction is present
        only(species::CO, -kSubnormal, -0.0),
        only(species::NO, kNaN), // NaN fractions are present
        only(species::NO, kInf), // an infinite fraction: 0·inf is never formed for absent species
        only(species::C2H2, -kInf),
        only(species::C4H10, kHuge),       // the product overflows
        only(species::H2S, 1e300, -1e300), // the sum overflows and then meets -inf
    };
}

struct TState {
    double T; // [K]
    double p; // [kPa]
};

std::vector<TState> hardStates() {
    return {
        {1200, p0},
        {T0, p0}, // the species' h and s are ±0 or tiny: their signs decide the sign of a zero sum
        {250, 50},
        {kSkipLow, p0},
        {std::nextafter(kSkipLow, 0), p0},
        {kSkipHigh, p0},
        {std::nextafter(kSkipHigh, kInf), p0},
        {0, p0},
        {-0.0, p0},
        {-100, p0},
        {kSubnormal, p0},
        {1e-200, p0},
        {1e100, p0},
        {1e38, p0}, // only t^9, which a tabulated loop may form past its last term, overflows
        {1e300, p0},
        {kInf, p0},
        {kNaN, p0},
        {1200, 0},
        {1200, -0.0},
        {1200, -1},
        {1200, kSubnormal},
        {1200, 1e-320},
        {1200, kHuge},
        {1200, kInf},
        {1200, kNaN},
        {T0, 0},
        {0, 0},
        // The entropies at p0 and at p of the exergy parts: zero sums at T0 on either side of p0,
        // and every species evaluated for both where the pressure term at p is NaN.
        {T0, 50},
        {T0, 1e5},
        {T0, kNaN},
    };
}

TEST(FastOperations, EqualsTheReferenceOnHardCases) {
    for (const TComposition& c : hardCompositions())
        for (const TState& state : hardStates()) {
            const std::string reference = fast_reference::reference(c, state.T, state.p);
            ASSERT_EQ(fast_reference::library(c, state.T, state.p), reference)
                << "T = " << state.T << ", p = " << state.p << ", first fractions " << c[0] << " " << c[1];
        }
}

// The zero sums themselves: their signs follow every term, present or absent.
TEST(FastOperations, ZeroSumsKeepTheirSigns) {
    const TComposition none = allSpecies(0.0);
    EXPECT_TRUE(std::signbit(MixEnthalpy(none, 250)));  // every h(250 K) < 0: all terms -0
    EXPECT_FALSE(std::signbit(MixEnthalpy(none, 400))); // every h(400 K) > 0: all terms +0
    EXPECT_FALSE(std::signbit(MixEnthalpy(allSpecies(-0.0), 250)));
    EXPECT_TRUE(std::signbit(MixCp(allSpecies(-0.0), 1000)));
    // One +0 term after -0 ones makes the sum +0, wherever it stands.
    TComposition lastPositive = allSpecies(-0.0);
    lastPositive[species::SO2] = 0.0;
    EXPECT_FALSE(std::signbit(MixCp(lastPositive, 1000)));
}

} // namespace
