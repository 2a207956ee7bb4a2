#pragma once

// Ideal-gas properties of the 17 pure species as functions of the temperature.
//
// For every species three functions of T [K]:
//   Cp_X(T)  molar heat capacity at constant pressure             [kJ/(kmol·K)]
//   H_X(T)   sensible molar enthalpy h(T) - h(T0)                 [kJ/kmol]
//   S_X(T)   molar entropy s(T) - s(T0) at the reference pressure  [kJ/(kmol·K)]
// None checks its argument or keeps state. Outside T > 0 they do what IEEE arithmetic does
// (NaN or infinity, with the matching floating-point status flag raised); the caller decides.

// Reference temperature of the sensible enthalpy and of the entropy [K].
inline constexpr double T0 = 298.15;

// cp, h and s of one species at one temperature.
struct TSpeciesValues {
    double cp; // [kJ/(kmol·K)]
    double h;  // [kJ/kmol]
    double s;  // [kJ/(kmol·K)]
};

// The 17 species in the order of this header, for SpeciesValues.
namespace gas {
// clang-format off
enum Index : unsigned {
    N2, N2atm, O2, CO2, H2O, CO, H2, // tabulated
    CH4, C2H4, NO, NO2,              // power laws
    C2H6, H2S, C3H8, C4H10,          // cubic
    C2H2, SO2,
    kCount,
};
// clang-format on
} // namespace gas

// A set of species: bit g stands for species g.
using TGasSet = unsigned;
inline constexpr TGasSet kAllGases = (1u << gas::kCount) - 1;

// Which of cp, h and s SpeciesValues forms: any combination of the bits.
namespace quantity {
enum Bit : unsigned { cp = 1, h = 2, s = 4 };
} // namespace quantity
using TQuantities = unsigned;
inline constexpr TQuantities kAllQuantities = quantity::cp | quantity::h | quantity::s;

// cp, h and s at one temperature of every species in `wanted`, into values[g]: {Cp_X(T), H_X(T),
// S_X(T)} bit for bit, with the floating-point flags those calls raise; the others' entries are left
// alone. What several correlations form from T by the same operations (t and ln t, ln T, ln(T/T0),
// the powers of T that two species raise) is formed once, and the seven tabulated species are
// evaluated side by side. With `quantities`, only those are formed, with the flags of only those
// functions; the fields not asked for are left alone.
void SpeciesValues(double T, TGasSet wanted, TSpeciesValues* values, TQuantities quantities = kAllQuantities);

// Tabulated polynomials in t = T/1000 (Tabulated.cpp). Species numbers:
// 1 N2, 2 N2atm, 3 O2, 4 CO2, 5 H2O, 6 CO, 7 H2. Another number gives a quiet NaN without raising
// any floating-point flag; the system's own callers never pass one.
//   CpTab  c(-1)/t + c(0) + c(1)·t + ... + c(7)·t^7                                [kJ/(kmol·K)]
//   HTab   (a(ln)·ln t + (start + a(1)·t + ... + a(8)·t^8)) - reference             [kJ/kmol]
//   STab   (b(ln)·ln t + (start + b(-1)/t + b(0) + ... + b(7)·t^7)) - reference     [kJ/(kmol·K)]
double CpTab(int species, double T);
double HTab(int species, double T);
double STab(int species, double T);

double Cp_N2(double T);
double H_N2(double T);
double S_N2(double T);
double Cp_N2atm(double T);
double H_N2atm(double T);
double S_N2atm(double T);
double Cp_O2(double T);
double H_O2(double T);
double S_O2(double T);
double Cp_CO2(double T);
double H_CO2(double T);
double S_CO2(double T);
double Cp_H2O(double T);
double H_H2O(double T);
double S_H2O(double T);
double Cp_CO(double T);
double H_CO(double T);
double S_CO(double T);
double Cp_H2(double T);
double H_H2(double T);
double S_H2(double T);

// Power laws in theta = T/100 with fractional and negative exponents (PowerLaw.cpp).
double Cp_CH4(double T);
double H_CH4(double T);
double S_CH4(double T);
double Cp_C2H4(double T);
double H_C2H4(double T);
double S_C2H4(double T);
double Cp_NO(double T);
double H_NO(double T);
double S_NO(double T);
double Cp_NO2(double T);
double H_NO2(double T);
double S_NO2(double T);

// Cubic polynomials in T (Cubic.cpp).
double Cp_C2H6(double T);
double H_C2H6(double T);
double S_C2H6(double T);
double Cp_H2S(double T);
double H_H2S(double T);
double S_H2S(double T);
double Cp_C3H8(double T);
double H_C3H8(double T);
double S_C3H8(double T);
double Cp_C4H10(double T);
double H_C4H10(double T);
double S_C4H10(double T);

// Acetylene (cp/R quartic in T/1000) and sulphur dioxide (kcal-based) (AcetyleneSulphurDioxide.cpp).
double Cp_C2H2(double T);
double H_C2H2(double T);
double S_C2H2(double T);
double Cp_SO2(double T);
double H_SO2(double T);
double S_SO2(double T);
