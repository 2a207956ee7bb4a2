// Floating-point faults end a mixture operation with the first fault in evaluation order, and no
// status flag is left raised afterwards.
#include "mixture/TgmistE.h"
#include "runtime/FloatFaults.h"
#include "tests/support/Compositions.h"

#include <cfenv>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

TComposition everySpecies() {
    TComposition c{};
    c.fill(1.0 / kSpeciesCount);
    return c;
}

struct FaultCase {
    std::string name;
    std::function<void()> operation;
    std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, ReportTheFirstFaultAndLeaveNoFlagRaised) {
    try {
        GetParam().operation();
        FAIL() << "no fault reported";
    } catch (const runtime::FloatError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

const std::string kInvalid = "Invalid floating point operation";
const std::string kDivision = "Floating point division by zero";
const std::string kOverflow = "Floating point overflow";

INSTANTIATE_TEST_SUITE_P(
    Mixture, Faults,
    testing::Values(
        // N2atm's heat capacity divides 0 by 0 first, although H2O and H2 divide by zero later.
        FaultCase{"ZeroTemperature", [] { MixCp(everySpecies(), 0); }, kInvalid},
        // The tabulated species return values below zero; CH4 then takes the log of a negative.
        FaultCase{"NegativeTemperature", [] { MixCp(everySpecies(), -100); }, kInvalid},
        FaultCase{"NegativeTemperatureEnthalpy", [] { MixEnthalpy(air(), -100); }, kInvalid},
        // The pressure term comes before any species entropy, which would fail at T <= 0 too.
        FaultCase{"ZeroPressure", [] { MixEntropy(air(), -100, 0); }, kDivision},
        FaultCase{"NegativePressure", [] { MixEntropy(air(), 0, -1); }, kInvalid},
        FaultCase{"ZeroPressureInFlowExergy", [] { MixFlowExergy(air(), 500, 0); }, kDivision},
        FaultCase{"HugeTemperature", [] { MixCp(air(), 1e100); }, kOverflow},
        FaultCase{"HugeTemperatureEntropy", [] { MixEntropy(everySpecies(), 1e100, p0); }, kOverflow},
        FaultCase{"HugeFractionsOverflowTheWeighting",
                  [] {
                      TComposition c{};
                      c[species::O2] = 1e308;
                      MixMolarMass(c);
                  },
                  kOverflow},
        FaultCase{"HugeFractionsOverflowTheSum",
                  [] {
                      TComposition c{};
                      c[species::N2atm] = 1e308;
                      c[species::O2] = 1e308;
                      FractionSum(c);
                  },
                  kOverflow},
        FaultCase{"HugeFractionOverflowsTheMixingTerm",
                  [] {
                      TComposition c{};
                      c[species::N2atm] = 1e308;
                      MixMixingExergy(c);
                  },
                  kOverflow},
        FaultCase{"PropertySetAtZeroTemperature", [] { MixProperties(air(), 0, 101.325); }, kInvalid}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A flag left raised by unrelated arithmetic before an operation is not blamed on it.
TEST(Faults, StaleFlagsAreCleared) {
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID);
    EXPECT_NO_THROW(MixProperties(air(), 500, 200));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
}

// Underflow and inexact results pass silently.
TEST(Faults, UnderflowIsNotAFault) {
    TComposition c{};
    c[species::O2] = 1e-320; // subnormal
    EXPECT_NO_THROW(MixProperties(c, 500, 200));
}

} // namespace
