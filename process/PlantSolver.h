#pragma once

#include "process/Cancel.h"
#include "process/Components.h"
#include "process/PlantCosts.h"
#include "process/PlantDescription.h"

#include <optional>
#include <string>
#include <vector>

// A plant solved as a network: every stream's state and flow, every component's power or heat and
// exergy balance, and the plant's exergy table.
//
// The unknowns are each gas stream's species flows, T and p, each water stream's mass flow, h and
// p, and each component's power, duty or split fractions; the equations are each component's
// balances and rules and every quantity given in the description. Before solving, the equations
// are matched to the unknowns: a plant with a quantity that nothing fixes, or one fixed twice, is
// refused with a message that names the streams and components concerned. Newton's method then
// solves all equations at once from guesses that the components make from their inlets (or from a
// previous solution), its step halved until the residuals fall. Every balance closes to 1e-9 of
// its flows; a plant that does not converge is refused with the equation whose residual is
// largest.
//
// Errors: PlantError for everything the description asks that cannot be done.

namespace process {

struct TStreamResult {
    std::string name;
    TFluid fluid;
    TComposition composition; // a gas's mole fractions; all 0 for water
    double T;                 // [K]
    double p;                 // [kPa]
    double massFlow;          // [kg/s]
    double molarFlow;         // [kmol/s]
    double h;                 // per kmol for a gas (sensible, 0 at T0) [kJ/kmol], per kg for water [kJ/kg]
    double s;                 // [kJ/(kmol·K)] for a gas, [kJ/(kg·K)] for water
    std::optional<double> quality; // water in the dome, 0 to 1
    double HSensible;              // sensible enthalpy rate, n·h for a gas, m·h for water [kW]
    double HTotal;                 // total enthalpy rate, formation included, on the gas side's basis [kW]
    double exFlow;                 // flow exergy rate [kW]
    double exChem;                 // chemical exergy rate [kW]
    double exTotal;                // [kW]
};

struct TComponentResult {
    std::string name;
    TComponentType type;
    std::vector<std::string> inlets;
    std::vector<std::string> outlets;
    std::optional<double> power; // taken by a compressor or pump, given by a turbine [kW]
    std::optional<double> heat;  // passed by an exchanger, rejected by a condenser, lost by a chamber [kW]
    TExergyBalance exergy;
};

// A fuel of the plant: a combustion chamber's fuel stream and the heat it brings by its lower
// heating value.
struct TFuelInput {
    std::string stream;
    double heat; // n·LHV [kW]
};

struct TPlantSolution {
    std::vector<TStreamResult> streams;       // in the description's order
    std::vector<TComponentResult> components; // in the description's order
    TPlantTable table;             // the components' y_D, y*_D and the plant's E_F, E_P, E_D, E_L, ε
    double netPower;               // [kW]
    std::vector<TFuelInput> fuels; // the fuels burnt, in the components' order
    double heatInput;              // Σ of the fuels' n·LHV [kW]
    std::optional<double> firstLawEfficiency; // net power over heatInput, where fuel is burnt
    std::vector<std::string> warnings;        // what the faces print after "warning: "
    int iterations;                           // Newton steps taken
    double residual;                          // the largest scaled residual at the end
    double energyResidual;                    // the plant's energy balance, relative to its inflow
    double exergyResidual;                    // the plant's exergy balance, relative to its fuel
    std::vector<double> unknowns;             // where the next solve of the same plant may start
    std::optional<TPlantCosts> costs;         // with the plant's economics (PlantCosts.h)
};

// Solves the plant; `start`, a solution of a plant with the same streams and components (its
// parameters changed), gives the first guesses. `cancel`, set from another thread, ends the solve
// with PlantCancelled at its next step (process/Cancel.h); never set, it changes nothing.
TPlantSolution solvePlant(const TPlantDescription& plant, const TPlantSolution* start = nullptr,
                          const std::atomic<bool>* cancel = nullptr);

} // namespace process
