// The temperature- and pressure-dependent mixture properties.
#include "gases/TgasesE.h"
#include "mixture/TgmistE.h"
#include "tests/support/Compositions.h"
#include "tests/support/SignificantDigits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A pure species gives its own correlations, and the pressure term enters once.
TEST(Mixture, PureSpeciesGivesItsOwnFunctions) {
    TComposition c{};
    c[species::C2H6] = 1;
    const double T = 1000, p = 2 * p0;
    EXPECT_EQ(MixCp(c, T), Cp_C2H6(T));
    EXPECT_EQ(MixEnthalpy(c, T), H_C2H6(T));
    EXPECT_EQ(MixEntropy(c, T, p), S_C2H6(T) - 8.3142 * std::log(p / 101.325));
}

// Pure C2H6 at 1000 K and p0: published values at three significant digits.
TEST(Mixture, PureEthaneAt1000K) {
    TComposition c{};
    c[species::C2H6] = 1;
    EXPECT_TRUE(roundsTo(MixCp(c, 1000), 123));
    EXPECT_TRUE(roundsTo(MixEnthalpy(c, 1000), 6.45e4));
    EXPECT_TRUE(roundsTo(MixEntropy(c, 1000, p0), 103));
    EXPECT_TRUE(roundsTo(MixFlowExergy(c, 1000, p0), 3.39e4));
    EXPECT_TRUE(roundsTo(MixTotalExergy(c, 1000, p0), 1.53e6));
}

// Equimolar propane and butane at 500 K: plain averages, no entropy of mixing.
TEST(Mixture, EquimolarPropaneButaneAt500K) {
    TComposition c{};
    c[species::C3H8] = 0.5;
    c[species::C4H10] = 0.5;
    EXPECT_TRUE(roundsTo(MixCp(c, 500), 131));
    EXPECT_TRUE(roundsTo(MixEnthalpy(c, 500), 2.21e4));
    EXPECT_TRUE(roundsTo(MixEntropy(c, 500, p0), 55.6));
    EXPECT_TRUE(roundsTo(MixFlowExergy(c, 500, p0), 5.51e3));
    EXPECT_DOUBLE_EQ(MixEntropy(c, 500, p0), (S_C3H8(500) + S_C4H10(500)) / 2);
}

// At the dead state the sensible properties vanish; the correlations are zero at T0 to about
// 1e-8 kJ/kmol, so 1e-6 covers their weighted sum and the factor 298.15 in the flow exergy.
TEST(Mixture, DeadState) {
    for (const TComposition& c : {air(), flueGas()}) {
        EXPECT_NEAR(MixEnthalpy(c, T0), 0, 1e-6);
        EXPECT_NEAR(MixEntropy(c, T0, p0), 0, 1e-9);
        EXPECT_NEAR(MixFlowExergy(c, T0, p0), 0, 1e-6);
        EXPECT_NEAR(MixTotalExergy(c, T0, p0), MixChemicalExergy(c), 1e-6);
    }
}

// Doubling the pressure lowers the entropy by R·ln 2 times the sum of the fractions.
TEST(Mixture, PressureTermIsWeightedByTheSumOfTheFractions) {
    TComposition half = air();
    for (double& x : half)
        x /= 2;
    struct Case {
        TComposition c;
        double entropyDrop; // [kJ/(kmol·K)], three significant digits
    };
    for (const Case& k : {Case{air(), 5.76}, Case{half, 2.88}}) {
        const double T = 800;
        const double drop = MixEntropy(k.c, T, p0) - MixEntropy(k.c, T, 2 * p0);
        EXPECT_TRUE(roundsTo(drop, k.entropyDrop));
        EXPECT_NEAR(drop, 8.3142 * std::log(2.0) * FractionSum(k.c), 1e-12);
        EXPECT_NEAR(MixFlowExergy(k.c, T, 2 * p0) - MixFlowExergy(k.c, T, p0), T0 * drop, 1e-9);
    }
    EXPECT_TRUE(roundsTo(T0 * 8.3142 * std::log(2.0), 1.72e3));
}

TEST(Mixture, AllZeroFractionsGiveZero) {
    const TComposition none{};
    for (double T : {250.0, 1000.0, 1773.15}) {
        EXPECT_EQ(MixCp(none, T), 0);
        EXPECT_EQ(MixEnthalpy(none, T), 0);
        EXPECT_EQ(MixEntropy(none, T, 500), 0);
        EXPECT_EQ(MixFlowExergy(none, T, 500), 0);
        EXPECT_EQ(MixTotalExergy(none, T, 500), 0);
    }
}

// total - flow = chemical and flow = h - T0·s over a table of states. Each operation evaluates
// anew, in the same order, so the identities hold to the rounding of the last subtraction.
TEST(Mixture, ExergyIdentities) {
    for (const TComposition& c : {air(), flueGas()}) {
        for (double T : {250.0, 298.15, 600.0, 1200.0, 1773.15}) {
            for (double p : {10.0, 101.325, 5000.0}) {
                SCOPED_TRACE(testing::Message() << "T " << T << " p " << p);
                const double flow = MixFlowExergy(c, T, p);
                const double tolerance = 1e-12 * (std::fabs(flow) + MixChemicalExergy(c));
                EXPECT_NEAR(MixTotalExergy(c, T, p) - flow, MixChemicalExergy(c), tolerance);
                EXPECT_EQ(flow, MixEnthalpy(c, T) - 298.15 * MixEntropy(c, T, p));
            }
        }
    }
}

// The property set is what the separate operations give, with the command's own derivations.
TEST(Mixture, PropertySetOfTheOpeningState) {
    const TPropertySet r = MixProperties(air(), 298.15, 101.325);
    EXPECT_EQ(r.cp, MixCp(air(), 298.15));
    EXPECT_EQ(r.cv, r.cp - 8.3142);
    EXPECT_EQ(r.k, r.cp / r.cv);
    EXPECT_EQ(r.totalEnthalpy, r.h + r.hf);
    EXPECT_EQ(r.totalExergy, MixTotalExergy(air(), 298.15, 101.325));
    EXPECT_EQ(r.v, 8.3142 * 298.15 / 101.325);
    EXPECT_EQ(r.u, r.h - 101.325 * r.v);
    EXPECT_TRUE(roundsTo(r.v, 24.5));
    EXPECT_TRUE(roundsTo(r.u, -2.48e3));
    EXPECT_TRUE(roundsTo(r.cp, 29.1));
    EXPECT_TRUE(roundsTo(r.cv, 20.8));
    EXPECT_TRUE(roundsTo(r.chemicalExergy, 105));
}

// Doubling every fraction doubles cp, h, hf and s; cv and u follow from the doubled values.
TEST(Mixture, DoubledFractions) {
    TComposition twice = flueGas();
    for (double& x : twice)
        x *= 2;
    const TPropertySet one = MixProperties(flueGas(), 900, 300);
    const TPropertySet two = MixProperties(twice, 900, 300);
    EXPECT_DOUBLE_EQ(two.cp, 2 * one.cp);
    EXPECT_DOUBLE_EQ(two.h, 2 * one.h);
    EXPECT_DOUBLE_EQ(two.hf, 2 * one.hf);
    EXPECT_DOUBLE_EQ(two.s, 2 * one.s);
    EXPECT_EQ(two.v, one.v);
    EXPECT_EQ(two.cv, two.cp - 8.3142);
    EXPECT_EQ(two.u, two.h - 300 * two.v);
}

TEST(Mixture, CompositionIsNotChanged) {
    const TComposition c = flueGas();
    TComposition copy = c;
    MixProperties(copy, 1500, 300);
    EXPECT_EQ(copy, c);
}

} // namespace
