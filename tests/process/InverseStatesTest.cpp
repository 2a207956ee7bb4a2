// The inverse states: round trips through every property, the isentropic end state of a
// compression, and every error with its message.
#include "process/InverseStates.h"
#include "process/Errors.h"
#include "runtime/FloatFaults.h"
#include "tests/support/Compositions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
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

// As expectCrossing, with the probes kept inside the range: an answer at an end of the range
// equals the target to within the property's change over 1e-9·T.
template <class Property>
void expectCrossingIn(TTemperatureRange range, Property property, double T, double target) {
    const double below = std::max(range.low, T * (1 - kTolerance)),
                 above = std::min(range.high, T * (1 + kTolerance));
    const double atBelow = property(below), atAbove = property(above);
    const double slack = (below == T || above == T) ? std::abs(atAbove - atBelow) : 0;
    EXPECT_LE(atBelow, target + slack) << "T = " << T;
    EXPECT_GE(atAbove, target - slack) << "T = " << T;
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

// The answers to the last bit, as the solver gave them when these were recorded: a change in the
// first guess or in the Newton path shows here even where the answer stays within the tolerance.
// The targets are the forward properties at T (u at v = R·1000 K/350 kPa), at a node of the first
// guess (300 K) and between nodes; the answers are hexadecimal doubles.
TEST(InverseStates, AnswersKeepTheirBits) {
    TComposition allSpecies{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        allSpecies[i] = (i + 1) / 153.0;
    struct TRecorded {
        TComposition c;
        double T; // [K]
        double fromH, fromTotalH, fromS, fromU;
    };
    // clang-format off
    const TRecorded recorded[] = {
        {air(), 300, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8},
        {air(), 777.7, 0x1.84d999999999cp+9, 0x1.84d999999999cp+9, 0x1.84d9999999997p+9, 0x1.84d999999999ap+9},
        {air(), 1234.5, 0x1.34a0000000001p+10, 0x1.34a0000000001p+10, 0x1.349fffffffffep+10, 0x1.34ap+10},
        {flueGas(), 300, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8},
        {flueGas(), 777.7, 0x1.84d999999999dp+9, 0x1.84d999999999bp+9, 0x1.84d999999999dp+9, 0x1.84d999999999dp+9},
        {flueGas(), 1234.5, 0x1.349ffffffffffp+10, 0x1.349ffffffffffp+10, 0x1.349fffffffffcp+10, 0x1.34a0000000002p+10},
        {allSpecies, 300, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8, 0x1.2cp+8},
        {allSpecies, 777.7, 0x1.84d9999757e68p+9, 0x1.84d9999757e68p+9, 0x1.84d999999999bp+9, 0x1.84d999999999ap+9},
        {allSpecies, 1234.5, 0x1.34a0000000002p+10, 0x1.34a0000000002p+10, 0x1.34a0000000002p+10, 0x1.34ap+10},
    };
    // clang-format on
    const double v = kGasConstant * 1000 / 350;
    for (const TRecorded& r : recorded) {
        const double h = MixEnthalpy(r.c, r.T), hf = MixFormationEnthalpy(r.c);
        const double u = MixProperties(r.c, r.T, kGasConstant * r.T / v).u;
        EXPECT_EQ(process::temperatureFromEnthalpy(r.c, h), r.fromH) << r.T;
        EXPECT_EQ(process::temperatureFromTotalEnthalpy(r.c, h + hf), r.fromTotalH) << r.T;
        EXPECT_EQ(process::temperatureFromEntropy(r.c, MixEntropy(r.c, r.T, 350), 350), r.fromS) << r.T;
        EXPECT_EQ(process::stateFromInternalEnergy(r.c, u, v).T, r.fromU) << r.T;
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

// Below the value at the low end and above the value at the high end, for each kind of target.
TEST(InverseStates, TargetBeyondTheRange) {
    expectError<process::NoSolutionError>(
        [] { process::temperatureFromEnthalpy(air(), -1e4); },
        "No temperature from 200 K to 3000 K gives h = -10000 kJ/kmol: h runs from -2851.018191518596 "
        "kJ/kmol at 200 K to 172830.076114293 kJ/kmol at 3000 K");
    expectError<process::NoSolutionError>(
        [] { process::temperatureFromEnthalpy(air(), 2e5); },
        "No temperature from 200 K to 3000 K gives h = 200000 kJ/kmol: h runs from -2851.018191518596 "
        "kJ/kmol at 200 K to 172830.076114293 kJ/kmol at 3000 K");
    expectError<process::NoSolutionError>(
        [] { process::temperatureFromEntropy(air(), -100, 101.325); },
        "No temperature from 200 K to 3000 K gives s = -100 kJ/(kmol·K) at p = 101.325 kPa: s runs from "
        "-11.597697562568266 kJ/(kmol·K) at 200 K to 104.26877196048179 kJ/(kmol·K) at 3000 K");
    expectError<process::NoSolutionError>(
        [] { process::stateFromInternalEnergy(air(), 1e6, 24); },
        "No temperature from 200 K to 3000 K gives u = 1000000 kJ/kmol at v = 24 m3/kmol: u runs from "
        "-4513.858191518596 kJ/kmol at 200 K to 147887.476114293 kJ/kmol at 3000 K");
    expectError<process::NoSolutionError>(
        [] {
            process::temperatureFromTotalEnthalpy(flueGas(), 1e3, {300, 400});
        },
        "No temperature from 300 K to 400 K gives h + hf = 1000 kJ/kmol: h + hf runs from "
        "-78334.05211690265 kJ/kmol at 300 K to -75237.02868114659 kJ/kmol at 400 K");
    // The ends themselves are in the range.
    const double atHigh = MixEnthalpy(air(), 400);
    EXPECT_EQ(process::temperatureFromEnthalpy(air(), atHigh, {300, 400}), 400);
}

// A property that does not rise over the whole range has no single answer, even where the
// target lies between its values at the ends.
TEST(InverseStates, PropertyNotRisingOverTheRange) {
    const TComposition negative = composition({{species::N2, 1.5}, {species::CO2, -1}});
    expectError<process::NoSolutionError>(
        [&] { process::temperatureFromEnthalpy(negative, 1000); },
        "The mixture's h does not rise steadily with T from 200 K to 3000 K (the mixture cp is "
        "-0.10839791892554729 "
        "kJ/(kmol·K) at 495 K), so no single temperature gives h = 1000 kJ/kmol: h runs from "
        "-872.9121060950829 kJ/kmol at 200 K to 16760.565466087253 kJ/kmol at 3000 K");
    const TComposition acetylene = pure(species::C2H2);
    expectError<process::NoSolutionError>(
        [&] {
            process::temperatureFromEnthalpy(acetylene, 1e5, {2000, 3000});
        },
        "The mixture's h does not rise steadily with T from 2000 K to 3000 K (the mixture cp is "
        "-1.182253187858879 "
        "kJ/(kmol·K) at 2285 K), so no single temperature gives h = 100000 kJ/kmol: h runs from "
        "113208.4958036941 kJ/kmol at 2000 K to -5380.321696305903 kJ/kmol at 3000 K");
    expectError<process::NoSolutionError>(
        [&] {
            process::temperatureFromEntropy(acetylene, 100, 101.325, {2000, 3000});
        },
        "The mixture's s at p = 101.325 kPa does not rise steadily with T from 2000 K to 3000 K (the mixture "
        "cp is "
        "-1.182253187858879 kJ/(kmol·K) at 2285 K), so no single temperature gives s = 100 kJ/(kmol·K): s "
        "runs from 118.35395361577314 kJ/(kmol·K) at 2000 K to 76.71845982386385 kJ/(kmol·K) at 3000 K");
    expectError<process::NoSolutionError>(
        [] {
            process::temperatureFromEnthalpy(pure(species::H2S), 1e5, {2000, 3000});
        },
        "The mixture's h does not rise steadily with T from 2000 K to 3000 K (the mixture cp is "
        "-0.22152063999999427 "
        "kJ/(kmol·K) at 2540 K), so no single temperature gives h = 100000 kJ/kmol: h runs from "
        "74786.97321600417 kJ/kmol at 2000 K to 73243.63988267086 kJ/kmol at 3000 K");
    // u needs cv = cp - R > 0: fractions that sum to 0.2 give a cp below R.
    expectError<process::NoSolutionError>(
        [] {
            process::stateFromInternalEnergy(composition({{species::N2, 0.2}}), 1000, 20);
        },
        "The mixture's u at v = 20 m3/kmol does not rise steadily with T from 200 K to 3000 K (the mixture "
        "cp - R is "
        "-2.4919780245304315 kJ/(kmol·K) at 200 K), so no single temperature gives u = 1000 kJ/kmol: u runs "
        "from -2234.192525283249 kJ/kmol at 200 K to 8553.219832727627 kJ/kmol at 3000 K");
    // Where the cp stays positive the same species are solved: acetylene up to 2200 K, a trace of
    // it over the whole default range, and a negative fraction that keeps the mixture cp positive.
    EXPECT_NO_THROW(process::temperatureFromEnthalpy(acetylene, 5e4, {200, 2200}));
    const TComposition trace = composition({{species::N2, 0.99}, {species::C2H2, 0.01}});
    const double T = process::temperatureFromEnthalpy(trace, MixEnthalpy(trace, 2900));
    EXPECT_NEAR(T, 2900, kTolerance * 2900);
    const TComposition mild = composition({{species::N2, 1.1}, {species::O2, -0.1}});
    EXPECT_NEAR(process::temperatureFromEnthalpy(mild, MixEnthalpy(mild, 900)), 900, kTolerance * 900);
}

TEST(InverseStates, InputsNoSearchCanUse) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    using process::ArgumentError;
    expectError<ArgumentError>([&] { process::temperatureFromEnthalpy(air(), inf); },
                               "The target h = inf kJ/kmol is not a finite number");
    expectError<ArgumentError>([&] { process::temperatureFromTotalEnthalpy(air(), -inf); },
                               "The target h + hf = -inf kJ/kmol is not a finite number");
    expectError<ArgumentError>([&] { process::temperatureFromEntropy(air(), nan, 100); },
                               "The target s = nan kJ/(kmol·K) is not a finite number");
    expectError<ArgumentError>([&] { process::stateFromInternalEnergy(air(), nan, 20); },
                               "The target u = nan kJ/kmol is not a finite number");
    expectError<ArgumentError>([&] { process::stateFromEnthalpyEntropy(air(), 1000, inf); },
                               "The target s = inf kJ/(kmol·K) is not a finite number");
    expectError<ArgumentError>([&] { process::temperatureFromEntropy(air(), 1, inf); },
                               "The pressure p = inf kPa is not a finite number");
    // p from s with fractions that sum to 0: all zero, or cancelling.
    for (const TComposition& c : {TComposition{}, composition({{species::N2, 1}, {species::O2, -1}})})
        expectError<ArgumentError>(
            [&] { process::stateFromEnthalpyEntropy(c, 1000, 1); },
            "The fractions sum to 0, so the entropy does not depend on the pressure and cannot give it");
    expectError<ArgumentError>([] { process::stateFromInternalEnergy(air(), 1000, 0); },
                               "The molar volume v = 0 m3/kmol is not positive");
    expectError<ArgumentError>([] { process::stateFromInternalEnergy(air(), 1000, -1); },
                               "The molar volume v = -1 m3/kmol is not positive");
    expectError<ArgumentError>([&] { process::stateFromInternalEnergy(air(), 1000, inf); },
                               "The molar volume v = inf m3/kmol is not a finite number");
    for (const TTemperatureRange range :
         {TTemperatureRange{3000, 200}, TTemperatureRange{0, 200}, TTemperatureRange{300, 300},
          TTemperatureRange{200, 1e6}, TTemperatureRange{nan, 300}})
        EXPECT_THROW(process::temperatureFromEnthalpy(air(), 1000, range), ArgumentError);
    expectError<ArgumentError>(
        [] {
            process::temperatureFromEnthalpy(air(), 1000, {3000, 200});
        },
        "The temperature range from 3000 K to 200 K is not usable: it needs 1 K <= "
        "low < high <= 10000 K");
}

// Floating-point faults end a search with the library's own errors, as a state at that p would.
TEST(InverseStates, FloatingPointFaults) {
    expectError<runtime::FloatError>([] { process::temperatureFromEntropy(air(), 1, 0); },
                                     "Floating point division by zero");
    expectError<runtime::FloatError>([] { process::temperatureFromEntropy(air(), 1, -1); },
                                     "Invalid floating point operation");
    // p = R·T/v beyond the largest double.
    expectError<runtime::FloatError>([] { process::stateFromInternalEnergy(air(), 1000, 1e-310); },
                                     "Floating point overflow");
    // An entropy so high that p lies below the smallest positive double.
    expectError<process::NoSolutionError>(
        [] { process::stateFromEnthalpyEntropy(air(), 1000, 1e6); },
        "No pressure gives s = 1000000 kJ/(kmol·K) at T = 332.50198983827454 K: it lies below the smallest "
        "positive number (ln(p/p0) = -120275.77224494252)");
    // Huge fractions: the search still ends exactly, with no flag raised.
    const TComposition huge = composition({{species::N2, 1e300}, {species::CO2, 1e300}});
    EXPECT_NEAR(process::temperatureFromEnthalpy(huge, MixEnthalpy(huge, 800)), 800, kTolerance * 800);
    EXPECT_FALSE(runtime::floatFaultRaised());
}

// Random compositions (negative fractions and fractions above 1 among them), ranges and targets:
// every answer lies in the range where the property crosses its target, and every refusal is one
// of the three errors. Nothing else: no NaN, no answer outside the range, no hang.
TEST(InverseStates, RandomInputsGiveAnExactAnswerOrAnError) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(0, 1);
    int answers = 0, refusals = 0;
    for (int n = 0; n < 3000; ++n) {
        TComposition c{};
        for (double& x : c)
            if (unit(random) < 0.3)
                x = unit(random) < 0.1 ? -0.5 * unit(random) : 1.5 * unit(random);
        const double low = 1 + 2000 * unit(random);
        const TTemperatureRange range{low, low + 1 + 4000 * unit(random)};
        const double T = 1 + 6000 * unit(random); // inside the range or not
        const double p = std::exp(10 * unit(random) - 2);
        const int kind = n % 4;
        SCOPED_TRACE("case " + std::to_string(n));
        try {
            const TPropertySet state = MixProperties(c, T, p);
            switch (kind) {
            case 0: {
                const double found = process::temperatureFromEnthalpy(c, state.h, range);
                ASSERT_TRUE(found >= range.low && found <= range.high) << found;
                expectCrossingIn(
                    range, [&](double t) { return MixEnthalpy(c, t); }, found, state.h);
                break;
            }
            case 1: {
                const double found = process::temperatureFromEntropy(c, state.s, p, range);
                ASSERT_TRUE(found >= range.low && found <= range.high) << found;
                expectCrossingIn(
                    range, [&](double t) { return MixEntropy(c, t, p); }, found, state.s);
                break;
            }
            case 2: {
                const auto found = process::stateFromInternalEnergy(c, state.u, state.v, range);
                ASSERT_TRUE(found.T >= range.low && found.T <= range.high) << found.T;
                const double v = state.v;
                expectCrossingIn(
                    range, [&](double t) { return MixProperties(c, t, kGasConstant * t / v).u; }, found.T,
                    state.u);
                break;
            }
            case 3: {
                const auto found = process::stateFromEnthalpyEntropy(c, state.h, state.s, range);
                ASSERT_TRUE(found.T >= range.low && found.T <= range.high) << found.T;
                ASSERT_TRUE(std::isfinite(found.p) && found.p > 0) << found.p;
                break;
            }
            }
            ++answers;
        } catch (const process::NoSolutionError&) {
            ++refusals;
        } catch (const process::ArgumentError&) {
            ++refusals;
        } catch (const runtime::FloatError&) {
            ++refusals;
        }
        ASSERT_FALSE(runtime::floatFaultRaised()); // no flag left for the next calculation
    }
    // Both outcomes are exercised.
    EXPECT_GT(answers, 500);
    EXPECT_GT(refusals, 500);
}

} // namespace
