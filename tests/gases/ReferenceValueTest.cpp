// Values of the correlations at chosen temperatures, to three significant digits, and the behaviour of
// the heat capacities where they are extrapolated beyond the range they were fitted over.
#include "gases/TgasesE.h"
#include "tests/support/SignificantDigits.h"

#include <gtest/gtest.h>

namespace {

using Property = double (*)(double);

struct Value {
    const char* name;
    Property f;
    double T;        // [K]
    double expected; // to three significant digits [kJ/(kmol·K)] or [kJ/kmol]
};

void expectValues(const Value* begin, const Value* end) {
    for (const Value* v = begin; v != end; ++v)
        EXPECT_TRUE(roundsTo(v->f(v->T), v->expected)) << v->name << "(" << v->T << ")";
}

// The documented values of each correlation at 298.15 K and 1000 K, rounded to three significant
// digits. The tabulated polynomials are documented at 1000 K only (at T0 their H and S are 0).
TEST(ReferenceValue, At298And1000K) {
    const Value values[] = {
        {"Cp_N2", Cp_N2, 1000, 32.7},       {"H_N2", H_N2, 1000, 2.15e4},
        {"S_N2", S_N2, 1000, 36.6},         {"Cp_N2atm", Cp_N2atm, 1000, 32.6},
        {"H_N2atm", H_N2atm, 1000, 2.14e4}, {"S_N2atm", S_N2atm, 1000, 36.4},
        {"Cp_O2", Cp_O2, 1000, 34.9},       {"H_O2", H_O2, 1000, 2.27e4},
        {"S_O2", S_O2, 1000, 38.4},         {"Cp_CO2", Cp_CO2, 1000, 54.4},
        {"H_CO2", H_CO2, 1000, 3.34e4},     {"S_CO2", S_CO2, 1000, 55.5},
        {"Cp_H2O", Cp_H2O, 1000, 41.3},     {"H_H2O", H_H2O, 1000, 2.60e4},
        {"S_H2O", S_H2O, 1000, 43.9},       {"Cp_CO", Cp_CO, 1000, 33.2},
        {"H_CO", H_CO, 1000, 2.17e4},       {"S_CO", S_CO, 1000, 36.9},
        {"Cp_H2", Cp_H2, 1000, 30.2},       {"H_H2", H_H2, 1000, 2.07e4},
        {"S_H2", S_H2, 1000, 35.5},

        {"Cp_CH4", Cp_CH4, T0, 36.1},       {"H_CH4", H_CH4, 1000, 3.82e4},
        {"S_CH4", S_CH4, 1000, 61.3},       {"Cp_C2H4", Cp_C2H4, T0, 43.3},
        {"H_C2H4", H_C2H4, 1000, 5.06e4},   {"S_C2H4", S_C2H4, 1000, 81.0},
        {"Cp_NO", Cp_NO, T0, 30.0},         {"H_NO", H_NO, 1000, 2.23e4},
        {"S_NO", S_NO, 1000, 37.8},         {"Cp_NO2", Cp_NO2, T0, 37.1},
        {"H_NO2", H_NO2, 1000, 3.23e4},     {"S_NO2", S_NO2, 1000, 53.8},

        {"Cp_C2H6", Cp_C2H6, T0, 52.9},     {"Cp_C2H6", Cp_C2H6, 1000, 123},
        {"H_C2H6", H_C2H6, 1000, 6.45e4},   {"S_C2H6", S_C2H6, 1000, 103},
        {"Cp_H2S", Cp_H2S, T0, 34.2},       {"Cp_H2S", Cp_H2S, 1000, 45.9},
        {"H_H2S", H_H2S, 1000, 2.80e4},     {"S_H2S", S_H2S, 1000, 46.9},
        {"Cp_C3H8", Cp_C3H8, T0, 73.6},     {"Cp_C3H8", Cp_C3H8, 1000, 175},
        {"H_C3H8", H_C3H8, 1000, 9.28e4},   {"S_C3H8", S_C3H8, 1000, 148},
        {"Cp_C4H10", Cp_C4H10, T0, 99.3},   {"Cp_C4H10", Cp_C4H10, 1000, 227},
        {"H_C4H10", H_C4H10, 1000, 1.21e5}, {"S_C4H10", S_C4H10, 1000, 193},

        {"Cp_C2H2", Cp_C2H2, T0, 44.2},     {"H_C2H2", H_C2H2, 1000, 4.12e4},
        {"S_C2H2", S_C2H2, 1000, 68.3},     {"Cp_SO2", Cp_SO2, T0, 39.9},
        {"H_SO2", H_SO2, 1000, 3.42e4},     {"S_SO2", S_SO2, 1000, 57.5},
    };
    expectValues(std::begin(values), std::end(values));
}

// Outside their fitted ranges the correlations are evaluated unchanged, with no clamping: the C2H2
// quartic falls after its maximum, SO2's inverse square turns cp negative at low T, H2S's cubic falls
// after its maximum, and the negative powers of C2H4 and NO2 grow at low T.
TEST(ReferenceValue, ExtrapolatedBeyondTheFit) {
    const Value values[] = {
        {"Cp_C2H2", Cp_C2H2, 1750, 73.1},  {"Cp_C2H2", Cp_C2H2, 2000, 53.9}, {"Cp_SO2", Cp_SO2, 120, -6.33},
        {"Cp_H2S", Cp_H2S, 1773.15, 45.4}, {"Cp_C2H4", Cp_C2H4, 100, 175},   {"Cp_NO2", Cp_NO2, 100, 131},
        {"H_C2H2", H_C2H2, 0, -8.99e3},
    };
    expectValues(std::begin(values), std::end(values));
    // At T = 0 only the constant term of the quartic is left.
    EXPECT_EQ(Cp_C2H2(0), 8.314 * 1.41);
}

// The largest value of f on a 0.1 K grid over [from, to], and where it lies.
struct Peak {
    double T, value;
};
Peak peakOf(Property f, double from, double to) {
    Peak peak{from, f(from)};
    for (int i = 1; from + 0.1 * i <= to; ++i) {
        const double T = from + 0.1 * i;
        if (f(T) > peak.value)
            peak = {T, f(T)};
    }
    return peak;
}

// The first temperature of a 0.1 K grid over [from, to] where f changes its sign.
double signChangeOf(Property f, double from, double to) {
    const bool negativeAtStart = f(from) < 0;
    for (int i = 1; from + 0.1 * i <= to; ++i)
        if ((f(from + 0.1 * i) < 0) != negativeAtStart)
            return from + 0.1 * i;
    return to;
}

TEST(ReferenceValue, AcetyleneHeatCapacityPeaksThenTurnsNegative) {
    const Peak peak = peakOf(Cp_C2H2, 1000, 2500);
    EXPECT_TRUE(roundsTo(peak.value, 77.0));
    EXPECT_TRUE(roundsTo(peak.T, 1.53e3));
    EXPECT_TRUE(roundsTo(signChangeOf(Cp_C2H2, 2000, 2500), 2.28e3));
}

TEST(ReferenceValue, HydrogenSulphideHeatCapacityPeaks) {
    const Peak peak = peakOf(Cp_H2S, 1000, 2000);
    EXPECT_TRUE(roundsTo(peak.value, 49.3));
    EXPECT_TRUE(roundsTo(peak.T, 1.41e3));
}

TEST(ReferenceValue, SulphurDioxideHeatCapacityIsNegativeAtLowT) {
    EXPECT_TRUE(roundsTo(signChangeOf(Cp_SO2, 50, 300), 128));
}

} // namespace
