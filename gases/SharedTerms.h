#pragma once

// What SpeciesValues forms once from T for several species, and the families' parts of it. Each
// term is formed by the operations every correlation that uses it writes, so sharing it changes no
// bit. Include only from the gases library.

#include "gases/TgasesE.h"

struct TSharedTerms {
    double T;
    double theta;            // T / 100.0
    double lnT;              // std::log(T): CH4 and C2H4 (h, s), the cubic species (s)
    double lnTheta;          // std::log(T / 100.0): CH4 and C2H4 (cp)
    double lnTOverT0;        // std::log(T / T0): NO, NO2, C2H2 and SO2 (s)
    double rootT;            // std::pow(T, 0.5): NO and NO2
    double inverseRootT;     // std::pow(T, -0.5): NO and NO2
    double inverseRootTheta; // std::pow(T / 100.0, -0.5): NO and NO2 (cp)
    double inverseTSquared;  // std::pow(T, -2.0): NO2 and SO2 (s)
};

// Each family's wanted species into values[g], the quantities asked for only, from the shared terms
// (formed for the wanted species and quantities that use them), at a temperature where no species
// function raises a flag. The tabulated species are evaluated side by side, two to a register.
void tabulatedValues(double T, TGasSet wanted, TQuantities quantities,
                     TSpeciesValues* values); // Tabulated.cpp
void powerLawValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities,
                    TSpeciesValues* values); // PowerLaw.cpp
void cubicValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities,
                 TSpeciesValues* values); // Cubic.cpp
void acetyleneSulphurDioxideValues(const TSharedTerms& x, TGasSet wanted, TQuantities quantities,
                                   TSpeciesValues* values); // AcetyleneSulphurDioxide.cpp

inline constexpr bool wants(TGasSet wanted, gas::Index g) { return (wanted & (1u << g)) != 0; }

// The quantities asked for of one species, each formed only when asked for.
template <class Cp, class H, class S>
void setValues(TSpeciesValues& v, TQuantities quantities, Cp cp, H h, S s) {
    if (quantities & quantity::cp)
        v.cp = cp();
    if (quantities & quantity::h)
        v.h = h();
    if (quantities & quantity::s)
        v.s = s();
}
