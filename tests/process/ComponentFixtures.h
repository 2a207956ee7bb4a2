#pragma once

#include "process/Components.h"
#include "tests/support/Compositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

// What the component tests share: streams by their parts, a relative comparison, a check of an
// error's type and text, and the identities every balance obeys.

inline process::TStream stream(const TComposition& c, double molarFlow, double T, double p) {
    return {.composition = c, .molarFlow = molarFlow, .T = T, .p = p};
}

// Natural gas as a fuel.
inline TComposition naturalGas() {
    return composition(
        {{species::CH4, 0.92}, {species::C2H6, 0.05}, {species::CO2, 0.01}, {species::N2, 0.02}});
}

// |a − b| ≤ tolerance·scale, with the scale given: sums of terms far larger than their
// difference are compared against the terms.
inline void expectClose(double a, double b, double scale, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(a - b), tolerance * std::fabs(scale)) << what << ": " << a << " against " << b;
}

// The balance closes (E_D = E_F − E_P), destroys no negative exergy beyond rounding, and its
// efficiency is at most 1.
inline void expectSoundBalance(const process::TExergyBalance& b, const std::string& what) {
    expectClose(b.exD, b.exF - b.exP, b.exF, 1e-12, what + ": E_D = E_F - E_P");
    EXPECT_GE(b.exD, -1e-9 * b.exF) << what;
    EXPECT_LE(b.epsilon, 1 + 1e-12) << what;
    expectClose(b.epsilon, b.exP / b.exF, 1, 1e-15, what + ": epsilon");
}

// `call` throws exactly `Error` with the message `text`.
template <class Error> void expectError(const std::function<void()>& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no error; expected: " << text;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another error: " << e.what() << "; expected: " << text;
    }
}
