// Acetylene and sulphur dioxide: polynomial correlations in units of their own, converted to kJ.
//
// C2H2: cp/R is a quartic in tau = T/1000 and R = 8.314 kJ/(kmol·K) (this correlation's own value, not
// the 8.3142 of the mixture's pressure term):
//
//   k   ck (cp/8.314, on tau^k)   on T^(k+1) - T0^(k+1) (h)   on T^k - T0^k (s; k = 0: on ln(T/T0))
//   0    1.41                      1.41                        1.41
//   1   19.057                     0.0095285                   0.019057
//   2  -24.501                    -8.167e-6                   -1.22505e-5
//   3   16.391                     4.09775e-9                  5.4636667e-9 (16.391e-9 / 3, stored in full)
//   4   -4.135                    -8.27e-13                   -1.03375e-12
//
// The enthalpy and entropy coefficients are ck·10^(-3k) divided by the exponent of the integrated power.
//
// SO2: cp in kcal/(kmol·K) is 11.04 + 0.00188·T - 184000/T^2, converted with 4.1868 kJ/kcal; the
// enthalpy works with T0^2 = 88893.4225 K^2 and 1/T0 = 0.00335401643468053 1/K as stored values.
//
// Each function adds the terms of its bracket, in the order written, into a running double sum and
// multiplies the sum by the scale factor.

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <cmath>

namespace {

constexpr double kAcetyleneR = 8.314;        // [kJ/(kmol·K)]
constexpr double kKilojoulePerKcal = 4.1868; // [kJ/kcal]

} // namespace

// Acetylene. The enthalpy and entropy take the powers of T and T0 from the general power function;
// acetyleneSulphurDioxideValues forms the powers they share once.

double Cp_C2H2(double T) {
    const double tau = T / 1000.0;
    const double tau2 = tau * tau;
    const double tau3 = tau2 * tau;
    const double tau4 = tau3 * tau;
    double sum = 1.41;
    sum = sum + 19.057 * tau;
    sum = sum - 24.501 * tau2;
    sum = sum + 16.391 * tau3;
    sum = sum - 4.135 * tau4;
    return kAcetyleneR * sum;
}

namespace {

// The powers T^2, T^3 and T^4, which the enthalpy and the entropy share.
struct TPowers {
    double squared, cubed, fourth;
};
TPowers powers(double T) { return {std::pow(T, 2.0), std::pow(T, 3.0), std::pow(T, 4.0)}; }

double hAcetylene(double T, const TPowers& Tk) {
    double sum = 1.41 * (T - T0);
    sum = sum + 0.0095285 * (Tk.squared - std::pow(T0, 2.0));
    sum = sum - 8.167e-6 * (Tk.cubed - std::pow(T0, 3.0));
    sum = sum + 4.09775e-9 * (Tk.fourth - std::pow(T0, 4.0));
    sum = sum - 8.27e-13 * (std::pow(T, 5.0) - std::pow(T0, 5.0));
    return kAcetyleneR * sum;
}

double sAcetylene(double T, double lnTOverT0, const TPowers& Tk) {
    double sum = 1.41 * lnTOverT0;
    sum = sum + 0.019057 * (T - T0);
    sum = sum - 1.22505e-5 * (Tk.squared - std::pow(T0, 2.0));
    sum = sum + 16.391e-9 / 3 * (Tk.cubed - std::pow(T0, 3.0)); // the quotient, not its 8 digits
    sum = sum - 1.03375e-12 * (Tk.fourth - std::pow(T0, 4.0));
    return kAcetyleneR * sum;
}

} // namespace

double H_C2H2(double T) { return hAcetylene(T, powers(T)); }
double S_C2H2(double T) { return sAcetylene(T, std::log(T / T0), powers(T)); }

// Sulphur dioxide.

double Cp_SO2(double T) {
    double sum = 11.04;
    sum = sum + 0.00188 * T;
    sum = sum - 184000.0 / (T * T);
    return kKilojoulePerKcal * sum;
}

double H_SO2(double T) {
    double sum = 11.04 * (T - T0);
    sum = sum + 0.00094 * (T * T - 88893.4225);             // 0.00094 = 0.00188/2; 88893.4225 = T0^2
    sum = sum + 184000.0 * (1.0 / T - 0.00335401643468053); // 0.00335401643468053 = 1/T0
    return kKilojoulePerKcal * sum;
}

namespace {

// From ln(T/T0) and T^-2, which SpeciesValues shares.
double sSulphurDioxide(double T, double lnTOverT0, double inverseTSquared) {
    double sum = 11.04 * lnTOverT0;
    sum = sum + 0.00188 * (T - T0);
    sum = sum + 92000.0 * (inverseTSquared - std::pow(T0, -2.0)); // 92000 = 184000/2
    return kKilojoulePerKcal * sum;
}

} // namespace

double S_SO2(double T) { return sSulphurDioxide(T, std::log(T / T0), std::pow(T, -2.0)); }

void acetyleneSulphurDioxideValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities,
                                   TSpeciesValues* values) {
    const double T = x.T;
    if (wants(wanted, gas::C2H2)) {
        const TPowers Tk = quantities & (quantity::h | quantity::s) ? powers(T) : TPowers{};
        setValues(
            values[gas::C2H2], quantities, [&] { return Cp_C2H2(T); }, [&] { return hAcetylene(T, Tk); },
            [&] { return sAcetylene(T, x.lnTOverT0, Tk); });
    }
    if (wants(wanted, gas::SO2))
        setValues(
            values[gas::SO2], quantities, [&] { return Cp_SO2(T); }, [&] { return H_SO2(T); },
            [&] { return sSulphurDioxide(T, x.lnTOverT0, x.inverseTSquared); });
}
