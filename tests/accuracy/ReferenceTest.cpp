// Evaluation of the NASA reference polynomials and of the N2atm blend.
#include "tools/accuracy/Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace accuracy;

const ReferenceSet& nasa9() {
    static const ReferenceSet set = loadNasa9(ZANDRIL_REFERENCE_DIR "/nasa9.json");
    return set;
}

const ReferenceSet& nasa7() {
    static const ReferenceSet set = loadNasa7(ZANDRIL_REFERENCE_DIR "/nasa7.json");
    return set;
}

class EachReferenceSet : public testing::TestWithParam<const ReferenceSet* (*)()> {
protected:
    const ReferenceSet& set() const { return *GetParam()(); }
};

INSTANTIATE_TEST_SUITE_P(Nasa, EachReferenceSet,
                         testing::Values([] { return &nasa9(); }, [] { return &nasa7(); }),
                         [](const auto& info) { return info.index == 0 ? "Nasa9" : "Nasa7"; });

// NIST-JANAF Thermochemical Tables, 4th ed. (Chase 1998), N2 ideal gas at 1000 K: cp 32.698
// J/(mol·K), H - H(298.15 K) 21.463 kJ/mol, S 228.170 J/(mol·K) at 1 bar. Both NASA fits rest on
// the same spectroscopic data and reproduce it to about 0.05 %; a wrong unit, gas constant or
// integration term is off by far more than the tolerances (about 0.15 %).
TEST_P(EachReferenceSet, NitrogenAt1000KMatchesJanaf) {
    const NasaSpecies& n2 = set().find("N2");
    const ReferenceState at1000 = n2.at(1000);
    EXPECT_NEAR(at1000.cp, 32.698, 0.05);
    EXPECT_NEAR(at1000.h - n2.at(298.15).h, 21463, 15);
    EXPECT_NEAR(at1000.s, 228.170, 0.05);
}

// dh/dT = cp and T·ds/dT = cp hold for every polynomial, in both its ranges: this checks each
// term of the enthalpy and entropy forms against the heat capacity, and the 7-coefficient
// polynomials' translation into the 9-coefficient form. A central difference over ±0.01 K
// agrees with cp to about 1e-7 relative; 1e-5 leaves room for the rounding of h (~1e5 kJ/kmol).
TEST_P(EachReferenceSet, EnthalpyAndEntropyIntegrateTheHeatCapacity) {
    constexpr double dT = 0.01;
    for (const auto& [name, species] : set().species)
        for (double T : {500.0, 1500.0}) {
            const double cp = species.at(T).cp;
            const ReferenceState above = species.at(T + dT);
            const ReferenceState below = species.at(T - dT);
            EXPECT_NEAR((above.h - below.h) / (2 * dT), cp, 1e-5 * cp) << name << " at " << T;
            EXPECT_NEAR(T * (above.s - below.s) / (2 * dT), cp, 1e-5 * cp) << name << " at " << T;
        }
}

// The blend 0.988347 N2 + 0.011253 Ar + 0.0004 CO2 stands for N2atm because it reproduces N2atm's
// own enthalpy of formation, -157.408 kJ/kmol (all of it from the CO2: 0.0004 · hf(CO2)); the two
// sets' hf of CO2 differ by 10 kJ/kmol, 0.004 kJ/kmol in the blend, so 1 kJ/kmol is generous.
TEST_P(EachReferenceSet, BlendReproducesTheFormationEnthalpyOfN2atm) {
    EXPECT_NEAR(referenceState(set(), "N2atm", 298.15).h, -157.408, 1.0);
}

// Catalogue molar mass of N2atm, 28.1541 kg/kmol, from the 9-coefficient set's molar masses
// (the blend gives 28.15410, rounded to the catalogue's four decimals).
TEST(Blend, ReproducesTheMolarMassOfN2atm) {
    EXPECT_NEAR(referenceMolarMass(nasa9(), "N2atm"), 28.1541, 5e-5);
}

// The two references are independent fits of the same data: for N2 at 1000 K, where both
// 7-coefficient ranges meet, they agree within 0.1 % (measured: 0.04 %).
TEST(References, AgreeForNitrogenAt1000K) {
    const double cp9 = nasa9().find("N2").at(1000).cp;
    const double cp7 = nasa7().find("N2").at(1000).cp;
    EXPECT_NEAR(cp7 / cp9, 1.0, 1e-3);
}

TEST(References, NameAMissingSpecies) {
    try {
        nasa9().find("Xe");
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "NASA 9 has no species Xe");
    }
}

} // namespace
