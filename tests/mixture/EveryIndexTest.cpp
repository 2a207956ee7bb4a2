// Every composition index against the species it stands for: a pure composition gives exactly the
// species' own correlations, found here by their names, and its own catalogue constants.
#include "gases/TgasesE.h"
#include "mixture/TgmistE.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct Species {
    species::Index index;
    std::string_view name;
    double (*cp)(double T); // [kJ/(kmol·K)]
    double (*h)(double T);  // [kJ/kmol]
    double (*s)(double T);  // [kJ/(kmol·K)]
    double molarMass;       // [kg/kmol]
    double hf;              // [kJ/kmol]
    double ex;              // [kJ/kmol]
};

void PrintTo(const Species& species, std::ostream* out) { *out << species.name; }

// The constants are the calculator's catalogue, as published with its correlations, except the
// sign of hf of SO2: sulphur dioxide forms exothermically, so its hf is negative (the manual lists
// this correction: docs/guide/species.md).
// clang-format off
constexpr auto kSpecies = std::to_array<Species>({
    // index          name     cp, h and s by name          M [kg/kmol] hf [kJ/kmol] ex [kJ/kmol]
    {species::N2atm, "N2atm", Cp_N2atm,  H_N2atm,  S_N2atm,   28.1541,   -157.408,      690},
    {species::O2,    "O2",    Cp_O2,     H_O2,     S_O2,      31.9988,          0,     3970},
    {species::CO2,   "CO2",   Cp_CO2,    H_CO2,    S_CO2,     44.0095,    -393520,    19870},
    {species::H2O,   "H2O",   Cp_H2O,    H_H2O,    S_H2O,    18.01534,    -241820,     9500},
    {species::CO,    "CO",    Cp_CO,     H_CO,     S_CO,      28.0105,    -110530,   275100},
    {species::CH4,   "CH4",   Cp_CH4,    H_CH4,    S_CH4,    16.04303,     -74850,   831650},
    {species::C2H4,  "C2H4",  Cp_C2H4,   H_C2H4,   S_C2H4,   28.05418,      52280,  1361100},
    {species::C2H6,  "C2H6",  Cp_C2H6,   H_C2H6,   S_C2H6,   30.07012,     -84680,  1495840},
    {species::H2,    "H2",    Cp_H2,     H_H2,     S_H2,      2.01594,          0,   236100},
    {species::N2,    "N2",    Cp_N2,     H_N2,     S_N2,      28.0134,          0,      720},
    {species::H2S,   "H2S",   Cp_H2S,    H_H2S,    S_H2S,       34.08,     -20180,   812000},
    {species::C3H8,  "C3H8",  Cp_C3H8,   H_C3H8,   S_C3H8,   44.09721,    -103847,  2154000},
    {species::C4H10, "C4H10", Cp_C4H10,  H_C4H10,  S_C4H10,   58.1243,    -126148,  2805800},
    {species::NO2,   "NO2",   Cp_NO2,    H_NO2,    S_NO2,     46.0055,      33723,    55600},
    {species::NO,    "NO",    Cp_NO,     H_NO,     S_NO,      30.0061,      90592,    88900},
    {species::C2H2,  "C2H2",  Cp_C2H2,   H_C2H2,   S_C2H2,   26.03824,     226730,  1265800},
    {species::SO2,   "SO2",   Cp_SO2,    H_SO2,    S_SO2,     64.0628,  -297095.3,   313400},
});
// clang-format on
static_assert(kSpecies.size() == kSpeciesCount, "a row per composition index");

// The rows follow the composition order, so a row's place is its index too.
constexpr bool rowsInCompositionOrder() {
    for (std::size_t i = 0; i < kSpecies.size(); ++i)
        if (kSpecies[i].index != i)
            return false;
    return true;
}
static_assert(rowsInCompositionOrder());

class EveryIndex : public testing::TestWithParam<Species> {
protected:
    TComposition pure() const {
        TComposition c{};
        c[GetParam().index] = 1;
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Species, EveryIndex, testing::ValuesIn(kSpecies),
                         [](const auto& info) { return std::string(info.param.name); });

// The name of the index in species:: is the catalogue's name for it.
TEST_P(EveryIndex, CatalogueNamesTheSpeciesOfItsIndex) {
    EXPECT_EQ(kCatalogue[GetParam().index].name, GetParam().name);
}

TEST_P(EveryIndex, CatalogueHoldsItsPublishedConstants) {
    const TSpecies& entry = kCatalogue[GetParam().index];
    EXPECT_EQ(entry.molarMass, GetParam().molarMass);
    EXPECT_EQ(entry.formationEnthalpy, GetParam().hf);
    EXPECT_EQ(entry.chemicalExergy, GetParam().ex);
}

// The other terms of each weighted sum are exact zeros and 1·ln 1 = 0, so the pure species' own
// constants come out exactly.
TEST_P(EveryIndex, PureCompositionGivesItsOwnConstants) {
    const TComposition c = pure();
    EXPECT_EQ(MixMolarMass(c), GetParam().molarMass);
    EXPECT_EQ(MixFormationEnthalpy(c), GetParam().hf);
    EXPECT_EQ(MixSpeciesExergy(c), GetParam().ex);
    EXPECT_EQ(MixMixingExergy(c), 0);
    EXPECT_EQ(MixChemicalExergy(c), GetParam().ex);
    const TPropertySet set = MixProperties(c, 1000, 250);
    EXPECT_EQ(set.hf, GetParam().hf);
    EXPECT_EQ(set.chemicalExergy, GetParam().ex);
}

// Exactly the species' own functions: at p0 the pressure term is R·ln 1 = 0; elsewhere it is
// subtracted once, as written here.
TEST_P(EveryIndex, PureCompositionGivesItsOwnCorrelations) {
    const Species& species = GetParam();
    const TComposition c = pure();
    for (double T : {1.0, 200.0, T0, 500.0, 1000.0, 1773.15, 5000.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        EXPECT_EQ(MixCp(c, T), species.cp(T));
        EXPECT_EQ(MixEnthalpy(c, T), species.h(T));
        EXPECT_EQ(MixEntropy(c, T, p0), species.s(T));
        const double p = 250;
        const double s = species.s(T) - 8.3142 * std::log(p / 101.325);
        EXPECT_EQ(MixEntropy(c, T, p), s);
        const TPropertySet set = MixProperties(c, T, p);
        EXPECT_EQ(set.cp, species.cp(T));
        EXPECT_EQ(set.h, species.h(T));
        EXPECT_EQ(set.s, s);
    }
}

} // namespace
