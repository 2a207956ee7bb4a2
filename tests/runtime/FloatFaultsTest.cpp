#include "runtime/FloatFaults.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using runtime::FloatError;
using runtime::FloatFault;

// Operands the compiler cannot fold, so each operation runs where the test writes it.
volatile double zero = 0.0;
volatile double minusOne = -1.0;
volatile double thousand = 1000.0;
volatile double tiny = 1e-300;
volatile double subnormal = 1e-310;
volatile double huge = 1e300;
volatile long double extendedMax = std::numeric_limits<long double>::max();
volatile double sink;

// Raises `flags` as double arithmetic does, in the SSE status register (feraiseexcept raises
// overflow, underflow and inexact in the x87 status word instead).
void raiseByArithmetic(int flags) {
    if (flags & FE_INVALID)
        sink = zero / zero;
    if (flags & FE_DIVBYZERO)
        sink = 1.0 / zero;
    if (flags & FE_OVERFLOW)
        sink = huge * huge;
    if (flags & FE_UNDERFLOW)
        sink = tiny * tiny;
    if (flags & FE_INEXACT)
        sink = 1.0 / thousand;
}

// Runs `step` after clearing the flags and returns the fault it reported, expecting one.
FloatFault faultOf(const std::function<void()>& step) {
    runtime::clearFloatFaults();
    try {
        step();
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), runtime::faultMessage(error.fault()));
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "a flag outlived the error";
        return error.fault();
    }
    ADD_FAILURE() << "no fault reported";
    return FloatFault::InvalidOperation;
}

TEST(FloatFaults, MessagesAreTheRuntimeLibrarys) {
    EXPECT_STREQ(runtime::faultMessage(FloatFault::InvalidOperation), "Invalid floating point operation");
    EXPECT_STREQ(runtime::faultMessage(FloatFault::DivisionByZero), "Floating point division by zero");
    EXPECT_STREQ(runtime::faultMessage(FloatFault::Overflow), "Floating point overflow");
    const FloatError error(FloatFault::Overflow);
    EXPECT_EQ(error.fault(), FloatFault::Overflow);
    EXPECT_STREQ(error.what(), "Floating point overflow");
}

// Several faults in one checked step: an infinity (division by zero, overflow) may become a NaN
// later in the step, never the reverse, so the infinity is named.
struct RaisedFlags {
    const char* name;
    int flags;
    FloatFault fault;
};

class RaisedFlagsTest : public testing::TestWithParam<RaisedFlags> {};

TEST_P(RaisedFlagsTest, NameTheFaultThatCameFirst) {
    EXPECT_EQ(faultOf([] {
                  std::feraiseexcept(GetParam().flags);
                  runtime::checkFloatFaults();
              }),
              GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    FloatFaults, RaisedFlagsTest,
    testing::Values(
        RaisedFlags{"Invalid", FE_INVALID, FloatFault::InvalidOperation},
        RaisedFlags{"DivisionByZero", FE_DIVBYZERO, FloatFault::DivisionByZero},
        RaisedFlags{"Overflow", FE_OVERFLOW, FloatFault::Overflow},
        RaisedFlags{"OverflowThenInvalid", FE_OVERFLOW | FE_INVALID, FloatFault::Overflow},
        RaisedFlags{"DivisionThenInvalid", FE_DIVBYZERO | FE_INVALID, FloatFault::DivisionByZero},
        RaisedFlags{"DivisionAndOverflow", FE_DIVBYZERO | FE_OVERFLOW, FloatFault::DivisionByZero},
        RaisedFlags{"AllThree", FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID, FloatFault::DivisionByZero},
        RaisedFlags{"InvalidWithUnderflowAndInexact", FE_INVALID | FE_UNDERFLOW | FE_INEXACT,
                    FloatFault::InvalidOperation}),
    [](const testing::TestParamInfo<RaisedFlags>& info) { return std::string(info.param.name); });

// The faults as the calculation meets them: double arithmetic and libm raise them in the SSE
// status register, long double arithmetic in the x87 status word.
struct FaultingStep {
    const char* name;
    std::function<double()> step;
    FloatFault fault;
};

class FaultingStepTest : public testing::TestWithParam<FaultingStep> {};

TEST_P(FaultingStepTest, IsReportedByChecked) {
    EXPECT_EQ(faultOf([] { runtime::checked(GetParam().step()); }), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    FloatFaults, FaultingStepTest,
    testing::Values(
        FaultingStep{"ZeroByZero", [] { return zero / zero; }, FloatFault::InvalidOperation},
        FaultingStep{"LogOfNegative", [] { return std::log(minusOne); }, FloatFault::InvalidOperation},
        FaultingStep{"RealPowerOfNegative", [] { return std::pow(minusOne, 0.5); },
                     FloatFault::InvalidOperation},
        FaultingStep{"OneByZero", [] { return 1.0 / zero; }, FloatFault::DivisionByZero},
        FaultingStep{"LogOfZero", [] { return std::log(zero); }, FloatFault::DivisionByZero},
        FaultingStep{"Exp", [] { return std::exp(thousand); }, FloatFault::Overflow},
        FaultingStep{"Pow", [] { return std::pow(thousand, 200.0); }, FloatFault::Overflow},
        FaultingStep{"Product", [] { return 1e300 * (thousand * 1e300); }, FloatFault::Overflow},
        // log(0) = -inf, then -inf * 0 is invalid: the division by zero came first.
        FaultingStep{"ZeroTimesLogOfZero", [] { return zero * std::log(zero); }, FloatFault::DivisionByZero},
        // exp(1000) = inf, then inf - inf is invalid: the overflow came first.
        FaultingStep{"InfinityMinusInfinity", [] { return std::exp(thousand) - std::exp(thousand); },
                     FloatFault::Overflow},
        FaultingStep{"ExtendedProduct", [] { return static_cast<double>(extendedMax * 2); },
                     FloatFault::Overflow}),
    [](const testing::TestParamInfo<FaultingStep>& info) { return std::string(info.param.name); });

// Underflow, denormal operands and inexact results are no faults and are left alone.
TEST(FloatFaults, UnderflowAndInexactPassSilently) {
    runtime::clearFloatFaults();
    EXPECT_EQ(runtime::checked(tiny * tiny), 0.0);
    EXPECT_EQ(runtime::checked(subnormal * 0.5), 5e-311);
    EXPECT_EQ(runtime::checked(1.0 / thousand), 0.001);
    raiseByArithmetic(FE_UNDERFLOW | FE_INEXACT);
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
    EXPECT_NO_THROW(runtime::checkFloatFaults());
}

// The mixture operations run unchecked first and look once: the same test, without throwing or
// clearing, so the checked second run still meets the flags it must.
TEST(FloatFaults, RaisedLooksWithoutClearing) {
    runtime::clearFloatFaults();
    raiseByArithmetic(FE_UNDERFLOW | FE_INEXACT);
    EXPECT_FALSE(runtime::floatFaultRaised());
    sink = std::log(zero);
    EXPECT_TRUE(runtime::floatFaultRaised());
    EXPECT_TRUE(runtime::floatFaultRaised());
    EXPECT_THROW(runtime::checkFloatFaults(), FloatError);
}

// In both units: feraiseexcept raises part of the flags in the x87 status word.
TEST(FloatFaults, ClearLowersEveryFlag) {
    std::feraiseexcept(FE_ALL_EXCEPT);
    raiseByArithmetic(FE_ALL_EXCEPT);
    runtime::clearFloatFaults();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_NO_THROW(runtime::checkFloatFaults());
}

} // namespace
