// The composition-only operations: molar mass, enthalpy of formation and chemical exergy.
#include "mixture/TgmistE.h"
#include "tests/support/Compositions.h"
#include "tests/support/SignificantDigits.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TComposition pure(species::Index i) {
    TComposition c{};
    c[i] = 1;
    return c;
}

TEST(Catalogue, NamesFollowTheCompositionOrder) {
    const char* names[] = {"N2atm", "O2",  "CO2",  "H2O",   "CO",  "CH4", "C2H4", "C2H6", "H2",
                           "N2",    "H2S", "C3H8", "C4H10", "NO2", "NO",  "C2H2", "SO2"};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        EXPECT_EQ(kCatalogue[i].name, names[i]) << i;
}

// A pure species gives its own constants, exactly: the other terms are exact zeros and a pure
// species has no mixing term (1·ln 1 = 0).
TEST(Catalogue, PureSpeciesGiveTheirOwnConstants) {
    struct Case {
        species::Index index;
        double M, hf, ex;
    };
    const Case cases[] = {
        {species::O2, 31.9988, 0, 3970},
        {species::N2atm, 28.1541, -157.408, 690},
        // Sulphur dioxide forms exothermically: its enthalpy of formation is negative.
        {species::SO2, 64.0628, -297095.3, 313400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kCatalogue[c.index].name);
        EXPECT_EQ(MixMolarMass(pure(c.index)), c.M);
        EXPECT_EQ(MixFormationEnthalpy(pure(c.index)), c.hf);
        EXPECT_EQ(MixChemicalExergy(pure(c.index)), c.ex);
    }
}

TEST(Catalogue, Air) {
    EXPECT_NEAR(MixMolarMass(air()), 28.961, 0.0005); // the text the window opens with
    EXPECT_TRUE(roundsTo(MixFormationEnthalpy(air()), -124));
    EXPECT_TRUE(roundsTo(MixSpeciesExergy(air()), 1.38e3));
    EXPECT_TRUE(roundsTo(MixMixingExergy(air()), -1.27e3));
    EXPECT_TRUE(roundsTo(MixChemicalExergy(air()), 105));
    EXPECT_EQ(MixChemicalExergy(air()), MixSpeciesExergy(air()) + MixMixingExergy(air()));
}

TEST(Catalogue, EquimolarMixingTerm) {
    TComposition c{};
    c[species::CO2] = 0.5;
    c[species::H2O] = 0.5;
    const double average = (19870.0 + 9500.0) / 2;
    // ln 2 in double precision: a few units in the last place of the ~1.7e3 result.
    EXPECT_NEAR(MixChemicalExergy(c), average - 2478.87873 * std::log(2.0), 1e-9);
    EXPECT_TRUE(roundsTo(MixMixingExergy(c), -1.72e3));
}

TEST(Catalogue, AllZeroFractionsGiveZero) {
    const TComposition none{};
    EXPECT_EQ(MixMolarMass(none), 0);
    EXPECT_EQ(MixFormationEnthalpy(none), 0);
    EXPECT_EQ(MixChemicalExergy(none), 0);
}

// Fractions are used as typed: the weighted sums scale, the x·ln x terms do not.
TEST(Catalogue, DoubledFractionsAreNotNormalised) {
    TComposition twice = air();
    for (double& x : twice)
        x *= 2;
    EXPECT_DOUBLE_EQ(MixMolarMass(twice), 2 * MixMolarMass(air()));
    EXPECT_DOUBLE_EQ(MixFormationEnthalpy(twice), 2 * MixFormationEnthalpy(air()));
    EXPECT_GT(std::fabs(MixChemicalExergy(twice) - 2 * MixChemicalExergy(air())), 100.0);
}

// A fraction above 1 adds a positive x·ln x; a negative one counts in the weighted sums but never
// reaches the logarithm.
TEST(Catalogue, FractionsOutsideZeroToOne) {
    TComposition c{};
    c[species::O2] = 2;
    c[species::CO2] = -0.5;
    EXPECT_DOUBLE_EQ(MixMolarMass(c), 2 * 31.9988 - 0.5 * 44.0095);
    EXPECT_DOUBLE_EQ(MixFormationEnthalpy(c), -0.5 * -393520);
    EXPECT_DOUBLE_EQ(MixMixingExergy(c), 2478.87873 * 2 * std::log(2.0));
    EXPECT_DOUBLE_EQ(MixChemicalExergy(c), 2 * 3970 - 0.5 * 19870 + 2478.87873 * 2 * std::log(2.0));
}

TEST(Catalogue, FractionSumRunsInCompositionOrder) {
    EXPECT_EQ(FractionSum(air()), 0.7901 + 0.2099);
    TComposition c{};
    c[species::N2atm] = 1e16;
    c[species::SO2] = 1; // 1e16 + 1 rounds back to 1e16; added in the other order it would not
    c[species::C2H2] = 1;
    EXPECT_EQ(FractionSum(c), 1e16);
}

} // namespace
