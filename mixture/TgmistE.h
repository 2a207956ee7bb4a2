#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Ideal-gas mixtures of the 17 species: the composition, the species catalogue and the
// mole-fraction-weighted properties. Every operation takes the composition first, then T [K],
// then p [kPa]; none changes the composition. A floating-point fault (invalid operation,
// division by zero, overflow) ends an operation with runtime::FloatError naming the first fault.

// Number of species, and their index in a composition (the composition order).
inline constexpr std::size_t kSpeciesCount = 17;
namespace species {
enum Index : std::size_t {
    N2atm,
    O2,
    CO2,
    H2O,
    CO,
    CH4,
    C2H4,
    C2H6,
    H2,
    N2,
    H2S,
    C3H8,
    C4H10,
    NO2,
    NO,
    C2H2,
    SO2,
};
}

// Mole fractions in the composition order. No invariant: the sum need not be 1, and zero,
// negative and above-1 fractions are used as they are.
using TComposition = std::array<double, kSpeciesCount>;

// Constants of one species.
struct TSpecies {
    std::string_view name;    // formula as the window writes it; N2atm is atmospheric nitrogen
    double molarMass;         // [kg/kmol]
    double formationEnthalpy; // hf [kJ/kmol]
    double chemicalExergy;    // standard chemical exergy [kJ/kmol]
};

// The catalogue, one record per composition index.
extern const std::array<TSpecies, kSpeciesCount> kCatalogue;

// Gas constant of the mixture entropy and of the derived properties [kJ/(kmol·K)].
inline constexpr double kGasConstant = 8.3142;
// Dead-state pressure [kPa].
inline constexpr double p0 = 101.325;
// R·T0, the factor of the mixing term of the chemical exergy [kJ/kmol].
inline constexpr double kRT0 = 2478.87873;

// Composition-only operations.
double MixMolarMass(const TComposition& c);         // Σ x·M            [kg/kmol]
double MixFormationEnthalpy(const TComposition& c); // Σ x·hf           [kJ/kmol]
double MixChemicalExergy(const TComposition& c);    // Σ x·ex + R·T0·Σ x·ln x (x > 0 only) [kJ/kmol]
// The two parts of the chemical exergy; MixChemicalExergy is their sum.
double MixSpeciesExergy(const TComposition& c); // Σ x·ex           [kJ/kmol]
double MixMixingExergy(const TComposition& c);  // R·T0·Σ x·ln x    [kJ/kmol]

// Temperature- and pressure-dependent operations.
double MixCp(const TComposition& c, double T);                    // [kJ/(kmol·K)]
double MixEnthalpy(const TComposition& c, double T);              // h - h(T0) [kJ/kmol]
double MixEntropy(const TComposition& c, double T, double p);     // s - s(T0, p0) [kJ/(kmol·K)]
double MixFlowExergy(const TComposition& c, double T, double p);  // h - T0·s [kJ/kmol]
double MixTotalExergy(const TComposition& c, double T, double p); // flow + chemical [kJ/kmol]
// The two parts of the flow exergy [kJ/kmol]; MixFlowExergy is their sum to within rounding. The
// thermal part is the flow exergy at T and p0, h − T0·Σ x·S_i(T); the mechanical part what the
// pressure adds, T0·(s(T, p0) − s(T, p)) = T0·R·ln(p/p0)·Σ x.
double MixThermalExergy(const TComposition& c, double T);
double MixMechanicalExergy(const TComposition& c, double T, double p);

// Two properties of one state in one pass over the species, for the solvers that need a value and
// its temperature derivative each iteration: the values of MixEnthalpy and MixCp (MixEntropy and
// MixCp), bit for bit. A fault is the one the first of the two would report, else the second's.
struct TEnthalpyCp {
    double h;  // [kJ/kmol]
    double cp; // [kJ/(kmol·K)]
};
struct TEntropyCp {
    double s;  // [kJ/(kmol·K)]
    double cp; // [kJ/(kmol·K)]
};
TEnthalpyCp MixEnthalpyAndCp(const TComposition& c, double T);
TEntropyCp MixEntropyAndCp(const TComposition& c, double T, double p);

// Sum of the fractions, in composition order from 0.0 (the window's " Soma").
double FractionSum(const TComposition& c);

// Everything one calculation shows for a state, as the calculation command computes it.
struct TPropertySet {
    double T;              // temperature as read [K]
    double p;              // pressure as read [kPa]
    double cp;             // [kJ/(kmol·K)]
    double cv;             // cp - R [kJ/(kmol·K)]
    double k;              // cp / cv
    double h;              // sensible enthalpy [kJ/kmol]
    double hf;             // enthalpy of formation [kJ/kmol]
    double totalEnthalpy;  // h + hf [kJ/kmol]
    double s;              // entropy [kJ/(kmol·K)]
    double flowExergy;     // [kJ/kmol]
    double chemicalExergy; // [kJ/kmol]
    double totalExergy;    // [kJ/kmol]
    double v;              // molar volume R·T/p [m3/kmol]
    double u;              // internal energy h - p·v [kJ/kmol]
};

// The command's order: cp, cv, k, h, hf, h + hf, s, flow, chemical and total exergy, v, u.
TPropertySet MixProperties(const TComposition& c, double T, double p);

// The chemical exergy as its weighted species sum and its mixing term, and the flow exergy as a
// thermal part (the flow exergy the mixture would have at T and p0) and a mechanical part (what the
// pressure adds) [kJ/kmol]: the values of MixSpeciesExergy, MixMixingExergy, MixThermalExergy and
// MixMechanicalExergy. Each pair adds up to its total to within rounding.
struct TExergyParts {
    double species;    // Σ x·ex
    double mixing;     // R·T0·Σ x·ln x over x > 0
    double thermal;    // h − T0·Σ x·S_i(T)
    double mechanical; // T0·R·ln(p/p0)·Σ x
};

// A property set with the parts of its exergies, from one evaluation of the species: bit for bit
// MixProperties followed by MixSpeciesExergy, MixMixingExergy, MixThermalExergy and
// MixMechanicalExergy, and on a fault the error the first of them to meet one reports.
struct TPropertiesAndExergyParts {
    TPropertySet properties;
    TExergyParts parts;
};
TPropertiesAndExergyParts MixPropertiesAndExergyParts(const TComposition& c, double T, double p);
