// The thermodynamic identities every species must satisfy: the sensible enthalpy and the entropy vanish
// at T0, dH/dT = cp and T·dS/dT = cp. The derivatives are central differences over T ± halfStep.
#include "gases/TgasesE.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using Property = double (*)(double);

// Where and how closely one family of correlations is checked.
struct Accuracy {
    double zeroH;      // |H(T0)| at most [kJ/kmol]
    double zeroS;      // |S(T0)| at most [kJ/(kmol·K)]
    double tLow;       // temperature range of the derivative checks [K]
    double tHigh;      //
    double halfStep;   // central differences over T ± halfStep [K]
    double toleranceH; // |dH/dT - cp| at most: absolute [kJ/(kmol·K)], or relative to |cp| if `relative`
    double toleranceS; // |T·dS/dT - cp| at most, likewise
    bool relative;
};

// Tabulated polynomials: the reference value cancels the rest of the expression at T0 up to the
// rounding of a dozen terms of ~1e4 kJ/kmol (enthalpy) and ~2e2 kJ/(kmol·K) (entropy); measured at most
// 6e-12 and 5e-13, so 1e-8 and 1e-10 hold with room. The enthalpy and entropy tables are the integrals of
// the heat-capacity table only to a relative 2e-7 in their coefficients, which over the working range
// (250 K to 1500 °C) shows as up to 1.2e-4 kJ/(kmol·K) (N2, at the top of the range) against 2e-4; the
// steps of ±0.01 K keep the truncation (~1e-9) and the cancellation (~1e-8) of the differences far below.
constexpr Accuracy kTabulated{1e-8, 1e-10, 250.0, 1773.15, 0.01, 2e-4, 2e-4, false};
// N2atm's a(7) and b(6) belong to a c(6) larger by a relative 1.5e-6 than its heat-capacity table
// holds: 45.6·1.5e-6·t^6 reaches 2.1e-3 at 1500 °C (t^6 ≈ 31).
constexpr Accuracy kTabulatedN2atm{1e-8, 1e-10, 250.0, 1773.15, 0.01, 5e-3, 5e-3, false};
// H2O's b(4) is smaller than c(4)/4 by a relative 2.4e-5: 13.6·2.4e-5·t^4 reaches 3.2e-3 at 1500 °C.
constexpr Accuracy kTabulatedH2O{1e-8, 1e-10, 250.0, 1773.15, 0.01, 2e-4, 5e-3, false};
// The other families are exact integrals of their heat capacities, written with T0 so that H and S
// vanish at T0 within rounding: 1e-9 (measured at most 2e-12).
// Power laws, C2H2 and SO2 over 250 K to 2000 K with steps of ±0.5 K: the truncation of the central
// difference, (0.5 K)^2/6 times the third derivative, is at most 3e-6 of cp (NO2's entropy at 250 K),
// inside 1e-5 relative.
constexpr Accuracy kPowerLaw{1e-9, 1e-9, 250.0, 2000.0, 0.5, 1e-5, 1e-5, true};
constexpr Accuracy kAcetyleneSulphurDioxide{1e-9, 1e-9, 250.0, 2000.0, 0.5, 1e-5, 1e-5, true};
// Cubic polynomials agree with their integrals to about eight significant digits, checked from 100 K
// (cp above 20 kJ/(kmol·K) for all four) to 2000 K with steps of ±0.01 K. The largest departure is
// the truncation of the entropy's difference at 100 K, (0.01 K)^2/6 · T · d^2(cp/T)/dT^2 ≈ 3e-9 of cp
// (H2S); the rounding of H (up to ~1e6 kJ/kmol at 2000 K) adds ~1e-10 of cp.
constexpr Accuracy kCubic{1e-9, 1e-9, 100.0, 2000.0, 0.01, 1e-8, 1e-8, true};

struct Species {
    const char* name;
    Property cp, h, s;
    Accuracy accuracy;
};

void PrintTo(const Species& species, std::ostream* os) { *os << species.name; }

const Species kSpecies[] = {
    {"N2", Cp_N2, H_N2, S_N2, kTabulated},
    {"N2atm", Cp_N2atm, H_N2atm, S_N2atm, kTabulatedN2atm},
    {"O2", Cp_O2, H_O2, S_O2, kTabulated},
    {"CO2", Cp_CO2, H_CO2, S_CO2, kTabulated},
    {"H2O", Cp_H2O, H_H2O, S_H2O, kTabulatedH2O},
    {"CO", Cp_CO, H_CO, S_CO, kTabulated},
    {"H2", Cp_H2, H_H2, S_H2, kTabulated},
    {"CH4", Cp_CH4, H_CH4, S_CH4, kPowerLaw},
    {"C2H4", Cp_C2H4, H_C2H4, S_C2H4, kPowerLaw},
    {"NO", Cp_NO, H_NO, S_NO, kPowerLaw},
    {"NO2", Cp_NO2, H_NO2, S_NO2, kPowerLaw},
    {"C2H6", Cp_C2H6, H_C2H6, S_C2H6, kCubic},
    {"H2S", Cp_H2S, H_H2S, S_H2S, kCubic},
    {"C3H8", Cp_C3H8, H_C3H8, S_C3H8, kCubic},
    {"C4H10", Cp_C4H10, H_C4H10, S_C4H10, kCubic},
    {"C2H2", Cp_C2H2, H_C2H2, S_C2H2, kAcetyleneSulphurDioxide},
    {"SO2", Cp_SO2, H_SO2, S_SO2, kAcetyleneSulphurDioxide},
};

class Identity : public testing::TestWithParam<Species> {};

TEST_P(Identity, EnthalpyAndEntropyVanishAtT0) {
    const Species& sp = GetParam();
    EXPECT_NEAR(sp.h(T0), 0.0, sp.accuracy.zeroH);
    EXPECT_NEAR(sp.s(T0), 0.0, sp.accuracy.zeroS);
}

// The temperatures of the derivative checks: the ends of the range and 1000 points between them.
template <typename Check> void overRange(const Accuracy& a, Check check) {
    constexpr int kPoints = 1000;
    for (int i = 0; i <= kPoints; ++i)
        check(a.tLow + (a.tHigh - a.tLow) * i / kPoints);
}

double allowed(const Accuracy& a, double tolerance, double cp) {
    return a.relative ? tolerance * std::fabs(cp) : tolerance;
}

TEST_P(Identity, EnthalpyIsTheIntegralOfCp) {
    const Species& sp = GetParam();
    const Accuracy& a = sp.accuracy;
    overRange(a, [&](double T) {
        const double cp = sp.cp(T);
        const double dHdT = (sp.h(T + a.halfStep) - sp.h(T - a.halfStep)) / (2 * a.halfStep);
        EXPECT_NEAR(dHdT, cp, allowed(a, a.toleranceH, cp)) << "T = " << T;
    });
}

TEST_P(Identity, EntropyIsTheIntegralOfCpOverT) {
    const Species& sp = GetParam();
    const Accuracy& a = sp.accuracy;
    overRange(a, [&](double T) {
        const double cp = sp.cp(T);
        const double TdSdT = T * (sp.s(T + a.halfStep) - sp.s(T - a.halfStep)) / (2 * a.halfStep);
        EXPECT_NEAR(TdSdT, cp, allowed(a, a.toleranceS, cp)) << "T = " << T;
    });
}

INSTANTIATE_TEST_SUITE_P(AllSpecies, Identity, testing::ValuesIn(kSpecies),
                         [](const testing::TestParamInfo<Species>& info) { return info.param.name; });

} // namespace
