#pragma once

#include <cmath>
#include <gtest/gtest.h>

// True when `actual` rounds to `expected` at the number of significant digits `expected` is
// written with (three for the published reference values): within half a unit of its last digit.
inline testing::AssertionResult roundsTo(double actual, double expected, int digits = 3) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - (digits - 1));
    if (std::fabs(actual - expected) <= 0.5 * unit)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " does not round to " << expected << " at " << digits << " significant digits";
}
