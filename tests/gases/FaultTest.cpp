// At T = 0 and below the correlations do what IEEE arithmetic does: some return a value, the others
// raise the invalid-operation or the division-by-zero status flag, which the mixture turns into errors.
// A function may raise more than the flag its fault names (0·inf after a division by zero is also
// invalid); the table names the flag that must be raised.
#include "gases/TgasesE.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What one function does at one temperature.
enum Outcome : int {
    kValue = 0,                // a finite value, and neither flag raised
    kInvalid = FE_INVALID,     // 0/0, 0·inf, inf - inf, ln or a fractional power of a negative number
    kDivByZero = FE_DIVBYZERO, // x/0 with x ≠ 0, ln 0, 0 to a negative power
};

struct Case {
    const char* name;
    double (*f)(double);
    Outcome atZero;
    Outcome belowZero;
};

const double kBelowZero[] = {-1.0, -500.0};

void expectOutcome(const Case& c, double T, Outcome expected) {
    volatile double t = T; // keeps the call from being evaluated at compile time or moved past the flags
    std::feclearexcept(FE_ALL_EXCEPT);
    const double result = c.f(t);
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO);
    if (expected == kValue) {
        EXPECT_TRUE(std::isfinite(result)) << c.name << "(" << T << ") = " << result;
        EXPECT_EQ(raised, 0) << c.name << "(" << T << ") raised a fault";
    } else {
        EXPECT_TRUE(raised & expected) << c.name << "(" << T << ") did not raise "
                                       << (expected == kInvalid ? "FE_INVALID" : "FE_DIVBYZERO");
    }
}

template <std::size_t N> void expectOutcomes(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        expectOutcome(c, 0.0, c.atZero);
        for (double T : kBelowZero)
            expectOutcome(c, T, c.belowZero);
    }
}

// At T = 0 the heat capacity divides c(-1) by t = 0: 0/0 where c(-1) is 0, a division by zero for H2O
// and H2; the enthalpy and entropy take ln 0 (and the entropy 1/0). Below zero the heat capacity is a
// value of its polynomial; the enthalpy and entropy take the logarithm of a negative number.
TEST(NonPositiveTemperature, TabulatedPolynomials) {
    const Case cases[] = {
        {"Cp_N2", Cp_N2, kInvalid, kValue},         {"H_N2", H_N2, kDivByZero, kInvalid},
        {"S_N2", S_N2, kDivByZero, kInvalid},       {"Cp_N2atm", Cp_N2atm, kInvalid, kValue},
        {"H_N2atm", H_N2atm, kDivByZero, kInvalid}, {"S_N2atm", S_N2atm, kDivByZero, kInvalid},
        {"Cp_O2", Cp_O2, kInvalid, kValue},         {"H_O2", H_O2, kDivByZero, kInvalid},
        {"S_O2", S_O2, kDivByZero, kInvalid},       {"Cp_CO2", Cp_CO2, kInvalid, kValue},
        {"H_CO2", H_CO2, kDivByZero, kInvalid},     {"S_CO2", S_CO2, kDivByZero, kInvalid},
        {"Cp_H2O", Cp_H2O, kDivByZero, kValue},     {"H_H2O", H_H2O, kDivByZero, kInvalid},
        {"S_H2O", S_H2O, kDivByZero, kInvalid},     {"Cp_CO", Cp_CO, kInvalid, kValue},
        {"H_CO", H_CO, kDivByZero, kInvalid},       {"S_CO", S_CO, kDivByZero, kInvalid},
        {"Cp_H2", Cp_H2, kDivByZero, kValue},       {"H_H2", H_H2, kDivByZero, kInvalid},
        {"S_H2", S_H2, kDivByZero, kInvalid},
    };
    expectOutcomes(cases);
}

// Every power-law function fails for T <= 0: at 0 it takes ln 0 or raises 0 to a negative power, below
// 0 it takes the logarithm or a fractional power of a negative number.
TEST(NonPositiveTemperature, PowerLaws) {
    const Case cases[] = {
        {"Cp_CH4", Cp_CH4, kDivByZero, kInvalid}, {"H_CH4", H_CH4, kDivByZero, kInvalid},
        {"S_CH4", S_CH4, kDivByZero, kInvalid},   {"Cp_C2H4", Cp_C2H4, kDivByZero, kInvalid},
        {"H_C2H4", H_C2H4, kDivByZero, kInvalid}, {"S_C2H4", S_C2H4, kDivByZero, kInvalid},
        {"Cp_NO", Cp_NO, kDivByZero, kInvalid},   {"H_NO", H_NO, kDivByZero, kInvalid},
        {"S_NO", S_NO, kDivByZero, kInvalid},     {"Cp_NO2", Cp_NO2, kDivByZero, kInvalid},
        {"H_NO2", H_NO2, kDivByZero, kInvalid},   {"S_NO2", S_NO2, kDivByZero, kInvalid},
    };
    expectOutcomes(cases);
}

// The cubic heat capacities and enthalpies are polynomials, defined for every T; the entropies take
// ln T: ln 0 is a division by zero, the logarithm of a negative number invalid.
TEST(NonPositiveTemperature, CubicPolynomials) {
    const Case cases[] = {
        {"Cp_C2H6", Cp_C2H6, kValue, kValue},     {"H_C2H6", H_C2H6, kValue, kValue},
        {"S_C2H6", S_C2H6, kDivByZero, kInvalid}, {"Cp_H2S", Cp_H2S, kValue, kValue},
        {"H_H2S", H_H2S, kValue, kValue},         {"S_H2S", S_H2S, kDivByZero, kInvalid},
        {"Cp_C3H8", Cp_C3H8, kValue, kValue},     {"H_C3H8", H_C3H8, kValue, kValue},
        {"S_C3H8", S_C3H8, kDivByZero, kInvalid}, {"Cp_C4H10", Cp_C4H10, kValue, kValue},
        {"H_C4H10", H_C4H10, kValue, kValue},     {"S_C4H10", S_C4H10, kDivByZero, kInvalid},
    };
    expectOutcomes(cases);
}

// C2H2's heat capacity and enthalpy are polynomials; SO2's divide by T·T and by T, so they fail at 0
// only; both entropies take ln(T/T0).
TEST(NonPositiveTemperature, AcetyleneAndSulphurDioxide) {
    const Case cases[] = {
        {"Cp_C2H2", Cp_C2H2, kValue, kValue},     {"H_C2H2", H_C2H2, kValue, kValue},
        {"S_C2H2", S_C2H2, kDivByZero, kInvalid}, {"Cp_SO2", Cp_SO2, kDivByZero, kValue},
        {"H_SO2", H_SO2, kDivByZero, kValue},     {"S_SO2", S_SO2, kDivByZero, kInvalid},
    };
    expectOutcomes(cases);
}

} // namespace
