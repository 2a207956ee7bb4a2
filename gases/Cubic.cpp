// Cubic polynomials in T for C2H6, H2S, C3H8 and C4H10.
//
// cp = a + b·T/D1 + c·T^2/D2 + d·T^3/D3 [kJ/(kmol·K)]; the enthalpy [kJ/kmol] and the entropy
// [kJ/(kmol·K)] are its exact integrals from T0, written out with the powers of T0:
//
//            a         b        c          d         D1     D2       D3
//   C2H6     6.895    17.26    -0.6402     0.00728   100    10000    1000000
//   H2S     31.94      1.436    2.432     -1.176     1000   100000   100000000
//   C3H8    -4.042    30.46    -1.571      0.03171   100    10000    1000000
//   C4H10    3.954    37.12    -1.833      0.03498   100    10000    1000000
//
// The enthalpy divides b, c, d by 2·D1, 3·D2, 4·D3 and the entropy by D1, 2·D2, 3·D3. Each function
// keeps the factors exactly as they enter its arithmetic (some heat capacities use pre-scaled forms of
// the same coefficients). Powers of T are products (T^3 = T^2·T, T^4 = T^2·T^2); the terms are added
// left to right, a heat capacity starting from its constant and the others from their first term; the
// entropy forms ln T and ln T0 separately and subtracts them.

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <cmath>

namespace {

// The exact decimal powers of T0 [K^2, K^3]; T0^4 is formed as T0^2·T0^2.
constexpr double kT0Squared = 88893.4225;
constexpr double kT0Cubed = 26503573.918375;
constexpr double kT0Fourth = kT0Squared * kT0Squared;

} // namespace

// Ethane.

double Cp_C2H6(double T) {
    const double theta = T / 100.0;
    const double theta2 = theta * theta;
    const double theta3 = theta2 * theta;
    double cp = 6.895;
    cp = cp + 17.26 * theta;
    cp = cp - 0.6402 * theta2;
    cp = cp + 0.00728 * theta3;
    return cp;
}

double H_C2H6(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T2 * T2;
    double h = 6.895 * (T - T0);
    h = h + 17.26 * (T2 - kT0Squared) / 200.0;
    h = h - 0.6402 * (T3 - kT0Cubed) / 30000.0;
    h = h + 0.00728 * (T4 - kT0Fourth) / 4000000.0;
    return h;
}

namespace {

// From ln T, which SpeciesValues shares.
double sEthane(double T, double lnT) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double lnT0 = std::log(T0);
    double s = 6.895 * (lnT - lnT0);
    s = s + 17.26 * (T - T0) / 100.0;
    s = s - 0.6402 * (T2 - kT0Squared) / 20000.0;
    s = s + 0.00728 * (T3 - kT0Cubed) / 3000000.0;
    return s;
}

} // namespace

double S_C2H6(double T) { return sEthane(T, std::log(T)); }

// Hydrogen sulphide.

double Cp_H2S(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    double cp = 31.94;
    cp = cp + 0.001436 * T;
    cp = cp + 2.432e-5 * T2;
    cp = cp - 1.176e-8 * T3;
    return cp;
}

double H_H2S(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T2 * T2;
    double h = 31.94 * (T - T0);
    h = h + 1.436 * (T2 - kT0Squared) / 2000.0;
    h = h + 2.432 * (T3 - kT0Cubed) / 300000.0;
    h = h - 1.176 * (T4 - kT0Fourth) / 400000000.0;
    return h;
}

namespace {

// From ln T, which SpeciesValues shares.
double sHydrogenSulphide(double T, double lnT) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double lnT0 = std::log(T0);
    double s = 31.94 * (lnT - lnT0);
    s = s + 1.436 * (T - T0) / 1000.0;
    s = s + 2.432 * (T2 - kT0Squared) / 200000.0;
    s = s - 1.176 * (T3 - kT0Cubed) / 300000000.0;
    return s;
}

} // namespace

double S_H2S(double T) { return sHydrogenSulphide(T, std::log(T)); }

// Propane.

double Cp_C3H8(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    double cp = -4.042;
    cp = cp + 0.3046 * T;
    cp = cp - 1.571 * T2 / 10000.0;
    cp = cp + 0.03171 * T3 / 1000000.0;
    return cp;
}

double H_C3H8(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T2 * T2;
    double h = -4.042 * (T - T0);
    h = h + 30.46 * (T2 - kT0Squared) / 200.0;
    h = h - 1.571 * (T3 - kT0Cubed) / 30000.0;
    h = h + 0.03171 * (T4 - kT0Fourth) / 4000000.0;
    return h;
}

namespace {

// From ln T, which SpeciesValues shares.
double sPropane(double T, double lnT) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double lnT0 = std::log(T0);
    double s = -4.042 * (lnT - lnT0);
    s = s + 30.46 * (T - T0) / 100.0;
    s = s - 1.571 * (T2 - kT0Squared) / 20000.0;
    s = s + 0.03171 * (T3 - kT0Cubed) / 3000000.0;
    return s;
}

} // namespace

double S_C3H8(double T) { return sPropane(T, std::log(T)); }

// Butane.

double Cp_C4H10(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    double cp = 3.954;
    cp = cp + 37.12 * T / 100.0;
    cp = cp - 1.833 * T2 / 10000.0;
    cp = cp + 0.03498 * T3 / 1000000.0;
    return cp;
}

double H_C4H10(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T2 * T2;
    double h = 3.954 * (T - T0);
    h = h + 37.12 * (T2 - kT0Squared) / 200.0;
    h = h - 1.833 * (T3 - kT0Cubed) / 30000.0;
    h = h + 0.03498 * (T4 - kT0Fourth) / 4000000.0;
    return h;
}

namespace {

// From ln T, which SpeciesValues shares.
double sButane(double T, double lnT) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double lnT0 = std::log(T0);
    double s = 3.954 * (lnT - lnT0);
    s = s + 37.12 * (T - T0) / 100.0;
    s = s - 1.833 * (T2 - kT0Squared) / 20000.0;
    s = s + 0.03498 * (T3 - kT0Cubed) / 3000000.0;
    return s;
}

} // namespace

double S_C4H10(double T) { return sButane(T, std::log(T)); }

void cubicValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities, TSpeciesValues* values) {
    const double T = x.T;
    if (wants(wanted, gas::C2H6))
        setValues(
            values[gas::C2H6], quantities, [&] { return Cp_C2H6(T); }, [&] { return H_C2H6(T); },
            [&] { return sEthane(T, x.lnT); });
    if (wants(wanted, gas::H2S))
        setValues(
            values[gas::H2S], quantities, [&] { return Cp_H2S(T); }, [&] { return H_H2S(T); },
            [&] { return sHydrogenSulphide(T, x.lnT); });
    if (wants(wanted, gas::C3H8))
        setValues(
            values[gas::C3H8], quantities, [&] { return Cp_C3H8(T); }, [&] { return H_C3H8(T); },
            [&] { return sPropane(T, x.lnT); });
    if (wants(wanted, gas::C4H10))
        setValues(
            values[gas::C4H10], quantities, [&] { return Cp_C4H10(T); }, [&] { return H_C4H10(T); },
            [&] { return sButane(T, x.lnT); });
}
