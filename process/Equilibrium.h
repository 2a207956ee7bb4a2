#pragma once

#include "mixture/TgmistE.h"
#include "process/Errors.h"
#include "process/InverseStates.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Chemical equilibrium of an ideal-gas mixture among the 17 species, built on the catalogue alone.
// The correlations give each species' h and s relative to T0 and p0, the catalogue its formation
// enthalpy hf and its standard chemical exergy ex. In any reaction among the species the elements
// cancel, so Σν·ex is its standard Gibbs change at T0 and (Σν·hf − Σν·ex)/T0 its entropy change
// there. Up to terms linear in the atoms, which cancel whenever the elements are kept, the standard
// molar Gibbs function of a species is then
//   g(T) = hf + h(T) − T·[(hf − ex)/T0 + s(T, p0)],   g(T0) = ex.
// No other thermochemical data enter.
//
// The elements C, H, O, N and S are kept. N2atm stands for the nitrogen of air with its argon: it
// does not react, so NO and NO2 form only from N2. No condensed phase exists: the carbon stays in
// the gas, which the 17 species always allow (every species holds at least one O or H atom per C
// atom and two per S atom).
//
// Errors: ArgumentError for a mixture, T or p no calculation can use, NoSolutionError when no
// temperature in the range gives the enthalpy, runtime::FloatError for a floating-point fault.

namespace process {

// The elements kept, and their order in TElementAmounts.
inline constexpr std::size_t kElementCount = 5;
inline constexpr std::array<const char*, kElementCount> kElementNames = {"C", "H", "O", "N", "S"};
using TElementAmounts = std::array<double, kElementCount>;

// kmol of C, H, O, N and S in the given amounts of each species [kmol]; N2atm counts for none.
TElementAmounts elementAmounts(const TComposition& amounts);

// The standard molar Gibbs function g(T) above, at p0 [kJ/kmol].
double standardGibbsFunction(std::size_t species, double T);

// The equilibrium constant of the water-gas shift CO + H2O ⇌ CO2 + H2, exp(−ΔG°(T)/(R·T)) with
// ΔG° from standardGibbsFunction. The shift keeps the amount of gas, so the constant holds at any
// pressure: x_CO2·x_H2 = K·x_CO·x_H2O.
double waterGasShiftConstant(double T);

struct TEquilibrium {
    TComposition x; // mole fractions; a species that cannot form, or whose fraction underflows, is 0
    double moles;   // kmol of the equilibrium mixture per kmol of the given one
    double T;       // [K]
    double p;       // [kPa]
    std::vector<std::string> warnings; // plain-English texts, none of which changes a result
};

// The composition of least Gibbs energy at T [K] and p [kPa] with the atoms of the given mixture
// (mole fractions >= 0 summing to 1 within kFractionSumTolerance). The fractions meet the element
// balances and the equilibrium conditions to about 1e-13. T must lie within kSearchLimits; outside
// the correlations' range (mixture/CorrelationsRange.h) it draws a warning.
TEquilibrium equilibrate(const TComposition& mixture, double T, double p);

// The adiabatic equilibrium: the temperature in `range` at which the equilibrium composition of
// the given atoms has the total enthalpy (h + hf) hTotal per kmol of the given mixture [kJ/kmol],
// and that composition. The equilibrium enthalpy rises with T wherever the species' heat
// capacities are positive (C2H2's and H2S's turn negative below 3000 K), so one temperature
// answers; NoSolutionError when the range's ends do not bracket hTotal.
TEquilibrium equilibrateAtEnthalpy(const TComposition& mixture, double hTotal, double p,
                                   TTemperatureRange range = {});

} // namespace process
