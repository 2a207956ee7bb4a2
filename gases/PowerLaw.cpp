// Power laws in theta = T/100 for CH4, C2H4, NO and NO2.
//
// cp = a0 + a1·theta^p1 + a2·theta^p2 + a3·theta^p3 [kJ/(kmol·K)]; the enthalpy and entropy are its
// closed-form integrals from T0:
//   h(T) = a0·(T - T0) + sum of ak·(T^(pk+1) - T0^(pk+1)) / ((pk+1)·100^pk)   [kJ/kmol]
//   s(T) = a0·ln(T/T0) + sum of ak·(T^pk - T0^pk) / (pk·100^pk)              [kJ/(kmol·K)]
//
//          a0        a1       p1     a2        p2      a3       p3
//   CH4   -672.87    439.74   0.25  -24.875    0.75   323.88   -0.5
//   C2H4  -95.395    123.15   0.5   -35.641    0.75   182.77   -3
//   NO     59.283   -1.7096   0.5   -70.613   -0.5    74.889   -1.5
//   NO2    46.045    216.1   -0.5   -363.66   -0.75   232.55   -2
//
// Every function adds its terms, in the order of its formula, into a running double sum. CH4 and C2H4
// form every power x^y as exp(y·ln x), taking each logarithm once per call; NO and NO2 use the general
// power function. powerLawValues gives the values of the species wanted, each power or logarithm
// that two of their functions share formed once.

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <cmath>

namespace {

// x^y from ln x.
double powFromLog(double lnX, double y) { return std::exp(y * lnX); }

} // namespace

// Methane and ethylene raise theta to 0.75 in their heat capacities, T to 1.75 in their enthalpies
// and to 0.75 in their entropies, and T to 0.5 in methane's enthalpy and ethylene's entropy: the
// functions take these powers as arguments, so that powerLawValues forms each once for both.

// Methane.

namespace {

// From ln theta and theta^0.75.
double cpMethane(double lnTheta, double theta0_75) {
    double cp = -672.87;
    cp = cp + 439.74 * powFromLog(lnTheta, 0.25);
    cp = cp - 24.875 * theta0_75;
    cp = cp + 323.88 * powFromLog(lnTheta, -0.5);
    return cp;
}

// From ln T, which the enthalpy and the entropy share, T^0.5 and T^1.75.
double hMethane(double T, double lnT, double T0_5, double T1_75) {
    const double lnT0 = std::log(T0);
    const double ln100 = std::log(100.0);
    double h = -672.87 * (T - T0);
    h = h + 439.74 * (powFromLog(lnT, 1.25) - powFromLog(lnT0, 1.25)) / (1.25 * powFromLog(ln100, 0.25));
    h = h - 24.875 * (T1_75 - powFromLog(lnT0, 1.75)) / (1.75 * powFromLog(ln100, 0.75));
    h = h + 323.88 * (T0_5 - powFromLog(lnT0, 0.5)) / (0.5 * powFromLog(ln100, -0.5));
    return h;
}

// From ln T and T^0.75.
double sMethane(double lnT, double T0_75) {
    const double lnT0 = std::log(T0);
    const double ln100 = std::log(100.0);
    double s = -672.87 * (lnT - lnT0);
    s = s + 439.74 * (powFromLog(lnT, 0.25) - powFromLog(lnT0, 0.25)) / (0.25 * powFromLog(ln100, 0.25));
    s = s - 24.875 * (T0_75 - powFromLog(lnT0, 0.75)) / (0.75 * powFromLog(ln100, 0.75));
    s = s + 323.88 * (powFromLog(lnT, -0.5) - powFromLog(lnT0, -0.5)) / (-0.5 * powFromLog(ln100, -0.5));
    return s;
}

} // namespace

double Cp_CH4(double T) {
    const double lnTheta = std::log(T / 100.0);
    return cpMethane(lnTheta, powFromLog(lnTheta, 0.75));
}
double H_CH4(double T) {
    const double lnT = std::log(T);
    return hMethane(T, lnT, powFromLog(lnT, 0.5), powFromLog(lnT, 1.75));
}
double S_CH4(double T) {
    const double lnT = std::log(T);
    return sMethane(lnT, powFromLog(lnT, 0.75));
}

// Ethylene.

namespace {

// From ln theta and theta^0.75.
double cpEthylene(double lnTheta, double theta0_75) {
    double cp = -95.395;
    cp = cp + 123.15 * powFromLog(lnTheta, 0.5);
    cp = cp - 35.641 * theta0_75;
    cp = cp + 182.77 * powFromLog(lnTheta, -3.0);
    return cp;
}

// From ln T, which the enthalpy and the entropy share, and T^1.75.
double hEthylene(double T, double lnT, double T1_75) {
    const double lnT0 = std::log(T0);
    const double ln100 = std::log(100.0);
    double h = -95.395 * (T - T0);
    h = h + 123.15 * (powFromLog(lnT, 1.5) - powFromLog(lnT0, 1.5)) / (1.5 * powFromLog(ln100, 0.5));
    h = h - 35.641 * (T1_75 - powFromLog(lnT0, 1.75)) / (1.75 * powFromLog(ln100, 0.75));
    h = h + 182.77 * (powFromLog(lnT, -2.0) - powFromLog(lnT0, -2.0)) / (-2.0 * powFromLog(ln100, -3.0));
    return h;
}

// From ln T, T^0.5 and T^0.75.
double sEthylene(double lnT, double T0_5, double T0_75) {
    const double lnT0 = std::log(T0);
    const double ln100 = std::log(100.0);
    double s = -95.395 * (lnT - lnT0);
    s = s + 123.15 * (T0_5 - powFromLog(lnT0, 0.5)) / (0.5 * powFromLog(ln100, 0.5));
    s = s - 35.641 * (T0_75 - powFromLog(lnT0, 0.75)) / (0.75 * powFromLog(ln100, 0.75));
    s = s + 182.77 * (powFromLog(lnT, -3.0) - powFromLog(lnT0, -3.0)) / (-3.0 * powFromLog(ln100, -3.0));
    return s;
}

} // namespace

double Cp_C2H4(double T) {
    const double lnTheta = std::log(T / 100.0);
    return cpEthylene(lnTheta, powFromLog(lnTheta, 0.75));
}
double H_C2H4(double T) {
    const double lnT = std::log(T);
    return hEthylene(T, lnT, powFromLog(lnT, 1.75));
}
double S_C2H4(double T) {
    const double lnT = std::log(T);
    return sEthylene(lnT, powFromLog(lnT, 0.5), powFromLog(lnT, 0.75));
}

// Nitric oxide. Folded into the enthalpy and entropy constants: 100^0.5 = 10 and the divisors,
// 15 = 1.5·10, 5 = 0.5·10, 1412.26 = 70.613·10/0.5 and 149.778 = 74.889/0.5.

namespace {

// From theta^-0.5, which NO2's heat capacity shares.
double cpNitricOxide(double theta, double inverseRootTheta) {
    double cp = 59.283;
    cp = cp - 1.7096 * std::pow(theta, 0.5);
    cp = cp - 70.613 * inverseRootTheta;
    cp = cp + 74.889 * std::pow(theta, -1.5);
    return cp;
}

// From the powers T^0.5 and T^-0.5, which the enthalpy and the entropy share.
double hNitricOxide(double T, double rootT, double inverseRootT) {
    double h = 59.283 * (T - T0);
    h = h - 1.7096 * (std::pow(T, 1.5) - std::pow(T0, 1.5)) / 15.0;
    h = h - 1412.26 * (rootT - std::pow(T0, 0.5));
    h = h - 149.778 * std::pow(100.0, 1.5) * (inverseRootT - std::pow(T0, -0.5));
    return h;
}

double sNitricOxide(double T, double lnTOverT0, double rootT, double inverseRootT) {
    double s = 59.283 * lnTOverT0;
    s = s - 1.7096 * (rootT - std::pow(T0, 0.5)) / 5.0;
    s = s + 1412.26 * (inverseRootT - std::pow(T0, -0.5));
    s = s + 74.889 * std::pow(100.0, 1.5) * (std::pow(T, -1.5) - std::pow(T0, -1.5)) / (-1.5);
    return s;
}

} // namespace

double Cp_NO(double T) {
    const double theta = T / 100.0;
    return cpNitricOxide(theta, std::pow(theta, -0.5));
}
double H_NO(double T) { return hNitricOxide(T, std::pow(T, 0.5), std::pow(T, -0.5)); }
double S_NO(double T) { return sNitricOxide(T, std::log(T / T0), std::pow(T, 0.5), std::pow(T, -0.5)); }

// Nitrogen dioxide. Folded constants: 4322 = 216.1·10/0.5, 4 = 1/0.25, 4/3 = 1/0.75,
// 2325500 = 232.55·100^2 and 1162750 = 232.55·100^2/2.

namespace {

// From the powers NO shares (theta^-0.5, T^0.5, T^-0.5), ln(T/T0) and T^-2, which SO2 shares.
double cpNitrogenDioxide(double theta, double inverseRootTheta) {
    double cp = 46.045;
    cp = cp + 216.1 * inverseRootTheta;
    cp = cp - 363.66 * std::pow(theta, -0.75);
    cp = cp + 232.55 * std::pow(theta, -2.0);
    return cp;
}

double hNitrogenDioxide(double T, double rootT) {
    double h = 46.045 * (T - T0);
    h = h + 4322.0 * (rootT - std::pow(T0, 0.5));
    h = h - 4.0 * 363.66 * std::pow(100.0, 0.75) * (std::pow(T, 0.25) - std::pow(T0, 0.25));
    h = h - 2325500.0 * (std::pow(T, -1.0) - std::pow(T0, -1.0));
    return h;
}

double sNitrogenDioxide(double T, double lnTOverT0, double inverseRootT, double inverseTSquared) {
    double s = 46.045 * lnTOverT0;
    s = s - 4322.0 * (inverseRootT - std::pow(T0, -0.5));
    s = s + (4.0 / 3.0) * 363.66 * std::pow(100.0, 0.75) * (std::pow(T, -0.75) - std::pow(T0, -0.75));
    s = s - 1162750.0 * (inverseTSquared - std::pow(T0, -2.0));
    return s;
}

} // namespace

double Cp_NO2(double T) {
    const double theta = T / 100.0;
    return cpNitrogenDioxide(theta, std::pow(theta, -0.5));
}
double H_NO2(double T) { return hNitrogenDioxide(T, std::pow(T, 0.5)); }
double S_NO2(double T) { return sNitrogenDioxide(T, std::log(T / T0), std::pow(T, -0.5), std::pow(T, -2.0)); }

void powerLawValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities, TSpeciesValues* values) {
    const double T = x.T;
    if (wanted & ((1u << gas::CH4) | (1u << gas::C2H4))) {
        // Each power formed when a quantity asked for takes it (T^0.5: methane's h, ethylene's s).
        const double theta0_75 = quantities & quantity::cp ? powFromLog(x.lnTheta, 0.75) : 0.0;
        const double T0_5 = quantities & (quantity::h | quantity::s) ? powFromLog(x.lnT, 0.5) : 0.0;
        const double T0_75 = quantities & quantity::s ? powFromLog(x.lnT, 0.75) : 0.0;
        const double T1_75 = quantities & quantity::h ? powFromLog(x.lnT, 1.75) : 0.0;
        if (wants(wanted, gas::CH4))
            setValues(
                values[gas::CH4], quantities, [&] { return cpMethane(x.lnTheta, theta0_75); },
                [&] { return hMethane(T, x.lnT, T0_5, T1_75); }, [&] { return sMethane(x.lnT, T0_75); });
        if (wants(wanted, gas::C2H4))
            setValues(
                values[gas::C2H4], quantities, [&] { return cpEthylene(x.lnTheta, theta0_75); },
                [&] { return hEthylene(T, x.lnT, T1_75); }, [&] { return sEthylene(x.lnT, T0_5, T0_75); });
    }
    if (wants(wanted, gas::NO))
        setValues(
            values[gas::NO], quantities, [&] { return cpNitricOxide(x.theta, x.inverseRootTheta); },
            [&] { return hNitricOxide(T, x.rootT, x.inverseRootT); },
            [&] { return sNitricOxide(T, x.lnTOverT0, x.rootT, x.inverseRootT); });
    if (wants(wanted, gas::NO2))
        setValues(
            values[gas::NO2], quantities, [&] { return cpNitrogenDioxide(x.theta, x.inverseRootTheta); },
            [&] { return hNitrogenDioxide(T, x.rootT); },
            [&] { return sNitrogenDioxide(T, x.lnTOverT0, x.inverseRootT, x.inverseTSquared); });
}
