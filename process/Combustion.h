#pragma once

#include "gases/TgasesE.h"
#include "mixture/TgmistE.h"
#include "process/Errors.h"
#include "process/InverseStates.h"

#include <string>
#include <string_view>
#include <vector>

// Combustion of a fuel in an oxidant, each a composition (mole fractions >= 0 summing to 1 within
// kFractionSumTolerance). From λ = 1 up, each combustible burns completely to CO2, H2O and SO2;
// every other species passes through unchanged, O2 is consumed. Below λ = 1 the sulphur still
// burns to SO2, and the O2 missing leaves CO and H2 whose split with CO2 and H2O the water-gas
// shift equilibrium CO + H2O ⇌ CO2 + H2 sets at the products' temperature (waterGasShiftConstant,
// Equilibrium.h), down to the soot limit, below which not all the carbon could become CO. All
// amounts are per kmol of fuel. Bad input raises ArgumentError naming the stream or the quantity,
// a floating-point fault runtime::FloatError.

namespace process {

// The window's air: 0.7901 N2atm + 0.2099 O2 (N2atm and O2 are the first two species).
inline constexpr TComposition kAirComposition = {0.7901, 0.2099};
static_assert(species::N2atm == 0 && species::O2 == 1);

// The fractions of a stream must sum to 1 within this.
inline constexpr double kFractionSumTolerance = 1e-6;

// What the higher heating value adds per kmol of water formed: hf of liquid minus gaseous water,
// -285 830 + 241 826 [kJ/kmol].
inline constexpr double kWaterCondensationEnthalpy = 44004;

// Throws ArgumentError unless every fraction of `c` is >= 0 and they sum to 1 within
// kFractionSumTolerance; `stream` names it in the message ("fuel", "oxidant").
void checkStream(const TComposition& c, std::string_view stream);

// Whether the species burns (it takes O2).
bool isCombustible(std::size_t species);

// Stoichiometric O2 of a fuel: the O2 its combustibles need minus the O2 it holds itself
// [kmol O2/kmol fuel]. Any sign; burn requires it positive.
double stoichiometricO2(const TComposition& fuel);

// Water the combustibles form [kmol H2O/kmol fuel].
double waterFormed(const TComposition& fuel);

// The amounts after complete oxidation of `amounts` [kmol, or kmol/s] with the O2 among them: each
// combustible turned into CO2, H2O and SO2, the O2 it takes subtracted (below 0 when there is not
// enough), every other species passed through.
TComposition oxidised(const TComposition& amounts);

// Heating values at 298.15 K from the catalogue's enthalpies of formation [kJ/kmol fuel]: the
// lower with the water formed as vapour, the higher with it liquid.
double lowerHeatingValue(const TComposition& fuel);
double higherHeatingValue(const TComposition& fuel);

// λ of an amount of oxidant, and the amount of a λ [kmol oxidant/kmol fuel]. The fuel must need
// oxygen (stoichiometricO2 > 0) and the oxidant hold O2; ArgumentError otherwise.
double lambdaOf(const TComposition& fuel, const TComposition& oxidant, double oxidantMoles);
double oxidantMolesOf(const TComposition& fuel, const TComposition& oxidant, double lambda);

// The products of one kmol of fuel burnt completely with the oxidant at λ >= 1 [kmol/kmol fuel],
// by species; their sum is the products' amount. The O2 left is (λ - 1)·stoichiometricO2, none at
// λ = 1. Checks both streams; ArgumentError "not enough oxygen for complete combustion" for λ < 1.
TComposition productsPerFuel(const TComposition& fuel, const TComposition& oxidant, double lambda);

// Throws the ArgumentError "Not enough oxygen for complete combustion: ..." of productsPerFuel
// unless `oxidantMoles` of the oxidant per kmol of fuel [kmol/kmol] give λ >= 1, for the
// components that burn completely only.
void requireCompleteCombustion(const TComposition& fuel, const TComposition& oxidant, double oxidantMoles);

// The soot limit: the λ below which the oxygen, after the sulphur's SO2, holds fewer atoms than
// the carbon, so that not all the carbon could become CO (CO2 and H2O in the oxidant counted);
// 0 for a fuel whose combustion could never leave carbon short of oxygen. Checks both streams.
double sootLimit(const TComposition& fuel, const TComposition& oxidant);

// How much oxidant: exactly one of λ, excess air [%] (λ = 1 + excess/100), oxidant per fuel
// [kmol/kmol] or [kg/kg], or the products' temperature [K] (λ is then what the energy balance
// needs).
struct TOxidantAmount {
    enum class Kind { Lambda, ExcessAir, MolesPerFuel, MassPerFuel, ProductsTemperature };
    Kind kind;
    double value;
};

struct TCombustionInputs {
    TComposition fuel;
    TComposition oxidant = kAirComposition;
    TOxidantAmount amount;
    double fuelT = T0;            // [K]
    double oxidantT = T0;         // [K]
    double p = p0;                // pressure of every stream [kPa]
    double heatLoss = 0;          // heat lost, as a fraction of the fuel's LHV, 0 to 1
    TTemperatureRange range = {}; // where the products' temperature is sought [K]
    // With the products' temperature given: λ >= 1 (the lean branch) unless this asks for λ < 1.
    // Without dissociation the temperature is highest at λ = 1, so one below it is reached once
    // on each side.
    bool rich = false;
};

// Everything per kmol of fuel unless said.
struct TCombustion {
    double lambda;           // O2 the oxidant brings / stoichiometric O2
    double O2Stoich;         // [kmol O2]
    double oxidantMoles;     // [kmol]
    double productMoles;     // [kmol]
    TComposition products;   // mole fractions of the products
    double LHV, HHV;         // [kJ/kmol fuel]
    double LHVMass, HHVMass; // [kJ/kg fuel]
    double productsT;        // [K]
    // Each stream's total exergy at its own state times its amount [kJ]; exDestroyed (with the
    // exergy lost with the heat) = exFuel + exOxidant - exProducts. The fuel of the exergy
    // balance exF is the decrease of chemical exergy, its product exP the increase of flow exergy:
    // exF - exP = exDestroyed, epsilon = exP / exF.
    double exFuel, exOxidant, exProducts, exDestroyed, exF, exP, epsilon;
    std::vector<std::string> warnings; // plain-English texts, none of which changes a result
};

// Combustion with its energy balance on total enthalpy (h + hf):
//   fuel at fuelT + oxidant at oxidantT - heatLoss·LHV = products at productsT,
// the products' temperature sought in `range` (NoSolutionError when none there answers); below
// λ = 1 the shift and the balance are solved together. LHV, HHV and the heat lost are the fuel's
// own whatever λ. With the products' temperature given on the lean branch, the balance is linear
// in λ and solved directly; NoSolutionError when it needs λ < 1. On the rich branch (`rich`) λ is
// sought from the soot limit to 1; NoSolutionError naming the temperatures those ends give when
// neither reaches it. ArgumentError for λ <= 0 or below the soot limit, naming both. Warnings: a
// stream temperature outside the correlations' range, a products' temperature above
// kCorrelationsHigh (the model ignores dissociation, so it is an upper bound).
TCombustion burn(const TCombustionInputs& in);

} // namespace process
