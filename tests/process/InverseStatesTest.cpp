// The inverse states: round trips through every property, the isentropic end state of a
// compression, and every error with its message.
#include "process/InverseStates.h"
#include "process/Errors.h"
#include "runtime/FloatFaults.h"
#include "tests/support/Compositions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using process::TTemperatureRange;

constexpr double kTolerance = 1e-9; // a solved T lies within 1e-9·T of the root

TComposition pure(std::size_t index) {
    TComposition c{};
    c[index] = 1;
    return c;
}

struct TMixtureCase {
    std::string name;
    TComposition c;
    TTemperatureRange range; // acetylene and H2S lose their cp below 3000 K, so they search up to 2200 K
};

std::vector<TMixtureCase> mixtureCases() {
    std::vector<TMixtureCase> cases;
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        const bool cpTurnsNegative = i == species::C2H2 || i == species::H2S;
        cases.push_back({std::string(kCatalogue[i].name), pure(i),
                         cpTurnsNegative ? TTemperatureRange{200, 2200} : TTemperatureRange{}});
    }
    cases.push_back({"air", air(), {}});
    cases.push_back({"flue gas", flueGas(), {}});
    return cases;
}

constexpr double kTemperatures[] = {250, 298.15, 400, 700, 1000, 1273.15, 1500, 1773.15};

// The property rises with T, so the solved T is within the tolerance of the root when the
// property crosses the target between T·(1 - 1e-9) and T·(1 + 1e-9).
template <class Property> void expectCrossing(Property property, double T, double target) {
    EXPECT_LE(property(T * (1 - kTolerance)), target) << "T = " << T;
    EXPECT_GE(property(T * (1 + kTolerance)), target) << "T = " << T;
}

// T -> property -> T for every pair, over every species, air and a flue gas.
TEST(InverseStates, RoundTripsThroughEveryProperty) {
    for (const TMixtureCase& m : mixtureCases()) {
        SCOPED_TRACE(m.name);
        const TComposition& c = m.c;
        for (double T : kTemperatures) {
            SCOPED_TRACE(T);
            const double p = 350;
            const TPropertySet state = MixProperties(c, T, p);

            const double fromH = process::temperatureFromEnthalpy(c, state.h, m.range);
            EXPECT_NEAR(fromH, T, kTolerance * T);
            expectCrossing([&](double t) { return MixEnthalpy(c, t); }, fromH, state.h);

            const double fromTotal = process::temperatureFromTotalEnthalpy(c, state.totalEnthalpy, m.range);
            EXPECT_NEAR(fromTotal, T, kTolerance * T);
            expectCrossing([&](double t) { return MixProperties(c, t, p).totalEnthalpy; }, fromTotal,
                           state.totalEnthalpy);

            const double fromS = process::temperatureFromEntropy(c, state.s, p, m.range);
            EXPECT_NEAR(fromS, T, kTolerance * T);
            expectCrossing([&](double t) { return MixEntropy(c, t, p); }, fromS, state.s);

            const auto fromU = process::stateFromInternalEnergy(c, state.u, state.v, m.range);
            EXPECT_NEAR(fromU.T, T, kTolerance * T);
            EXPECT_NEAR(fromU.p, p, kTolerance * p);
            const double v = state.v;
            expectCrossing([&](double t) { return MixProperties(c, t, kGasConstant * t / v).u; }, fromU.T,
                           state.u);

            const auto fromHS = process::stateFromEnthalpyEntropy(c, state.h, state.s, m.range);
            EXPECT_NEAR(fromHS.T, T, kTolerance * T);
            EXPECT_NEAR(fromHS.p, p, kTolerance * p);
            // The entropy falls as p rises.
            EXPECT_GE(MixEntropy(c, fromHS.T, fromHS.p * (1 - kTolerance)), state.s);
            EXPECT_LE(MixEntropy(c, fromHS.T, fromHS.p * (1 + kTolerance)), state.s);
        }
    }
}

// Air compressed isentropically from 298.15 K and 101.3 kPa to 1013 kPa: the end state has the
// inlet's entropy to within what a change of 1e-9·T makes (cp·1e-9, about 3e-8 kJ/(kmol·K)), and
// lies near the 575 K of a constant cp/cv = 1.4.
TEST(InverseStates, IsentropicCompressionOfAir) {
    const double inlet = MixEntropy(air(), 298.15, 101.3);
    const double T = process::temperatureFromEntropy(air(), inlet, 1013);
    EXPECT_NEAR(MixEntropy(air(), T, 1013), inlet, MixCp(air(), T) * kTolerance);
    EXPECT_NEAR(T, 575, 5);
}

template <class Error, class Call> void expectError(Call call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(InverseStates, TargetBeyondTheRange) {
    expectError<process::NoSolutionError>(
        [] { process::temperatureFromEnthalpy(air(), -1e4); },
        "No temperature from 200 K to 3000 K gives h = -10000 kJ/kmol: h runs from -2851.018191518596 "
        "kJ/kmol at 200 K to 172830.076114293 kJ/kmol at 3000 K");
    expectError<process::NoSolutionError>(
        [] { process::temperatureFromEnthalpy(air(), 2e5); },
        "No temperature from 200 K to 3000 K gives h = 200000 kJ/kmol: h runs from -2851.018191518596 "
        "kJ/kmol at 200 K to 172830.076114293 kJ/kmol at 3000 K");
}

} // namespace
