#pragma once

// A component type's model in a plant: its ports and parameters (PlantDescription.h), the
// unknowns and equations it adds to the plant's system, its first guesses, its results and its
// exergy fuel/product rule. One file per family holds the models (PlantMachines.cpp,
// PlantNodes.cpp, PlantExchangers.cpp, PlantChamber.cpp); the generic network
// (PlantNetwork.h) and the solver know no type by name. Include only from the process library.

#include "process/PlantDescription.h"
#include "process/PlantSolver.h"
#include "process/PlantSystem.h"

#include <map>
#include <string>
#include <vector>

namespace process::plant {

class TNetwork;
struct TSolvedPlant;

// Whether a component's power counts for or against the plant's net power.
enum class TPowerRole { none, takes, gives };

// The sign of a component's power in the net power: +1 given, −1 taken, 0 for none.
constexpr double netPowerSign(TPowerRole role) {
    return role == TPowerRole::gives ? 1 : role == TPowerRole::takes ? -1 : 0;
}

// One component of the plant as its model sees it: its description, its streams by port (indices
// into the network's streams) and the unknowns it owns.
struct TComponentView {
    const TComponentDescription& description;
    std::vector<int> inlets;  // in the description's order
    std::vector<int> outlets; // in the description's order
    std::string owner;        // "compressor AC"
    std::size_t index;        // in the plant's components

    // The component's own unknowns besides its streams'.
    int power = -1;             // machines [kW]
    int duty = -1;              // exchangers and condensers [kW]
    std::vector<int> fractions = {}; // a splitter's share per outlet
    std::vector<int> internal = {};  // the model's own, such as a gas machine's isentropic outlet T

    int line() const { return description.line; }
    bool has(std::string_view key) const { return description.parameters.count(key) > 0; }
    // The parameter given, or its type's fallback, or `otherwise`.
    double parameter(std::string_view key, double otherwise = 0) const;
    // PlantError naming this component (and its line).
    [[noreturn]] void fail(const std::string& what) const;
};

// A term of a component's exergy-cost fuel or product: a stream's cost rate, or its power's, with
// a sign (a turbine's fuel is its inlet less its outlet).
struct TCostTerm {
    int stream = -1; // -1: the component's power
    double sign = 1;
};

// How a component's costs are shared (specific exergy costing, on total exergy). The component's
// cost balance, Σ Ċ in + Ċ of power taken + Ż = Σ Ċ out + Ċ of power given, fixes one cost; its
// auxiliary rules fix the others: each outlet of `keeps` leaves at the cost per exergy of its inlet
// (the F rule of a turbine's working fluid, an exchanger's hot side), and the outlets of `balance`
// share one cost per exergy, the one the balance gives them. With `balance` empty the power the
// component gives takes the balance. An outlet that leaves the plant as no product costs 0 instead
// of its rule. `fuel` and `product` define c_F, c_P and C_D in the component's cost table.
struct TCostRule {
    std::vector<TCostTerm> fuel;
    std::vector<TCostTerm> product;
    std::vector<std::pair<int, int>> keeps; // {outlet, inlet}
    std::vector<int> balance;
};

// The variables of a component's purchase-cost formula, by name.
using TCostVariables = std::map<std::string, double, std::less<>>;

class TComponentModel {
public:
    explicit TComponentModel(TComponentTypeInfo info, TPowerRole power = TPowerRole::none)
        : info(std::move(info)), power(power) {}
    virtual ~TComponentModel() = default;

    TComponentTypeInfo info;
    TPowerRole power;

    // The species this type forms in the gases it joins, added to those present (a chamber's
    // products).
    virtual void formSpecies(TComposition& present) const { (void)present; }
    // PlantError for what its description asks that no plant can do, beyond its ports' count and
    // fluids and its parameters' ranges (a chamber's products above the oxidant's pressure).
    virtual void checkDescription(const TNetwork& network, const TComponentView& c) const {
        (void)network, (void)c;
    }
    // Its unknowns and equations.
    virtual void addEquations(TNetwork& network, TComponentView& c) const = 0;
    // Its outlets' first guesses from its inlets' (one sweep over the plant calls every component).
    virtual void guess(TNetwork& network, const TComponentView& c) const = 0;
    // Its power or duty from its streams' guesses.
    virtual void guessRates(TNetwork& network, const TComponentView& c) const;
    // Its result and exergy balance from the solved streams; PlantError where the solution is
    // physically impossible for it.
    virtual TComponentResult result(const TSolvedPlant& solved, const TComponentView& c) const = 0;
    // A cause to name, read from the last iterate when the plant does not converge or from the
    // solution before the results: PlantError where the component's own rule cannot hold there.
    // The pressures' causes come first: their equations, linear, are met before the others'.
    virtual void diagnosePressures(const TNetwork& network, const TComponentView& c, const TValues& x) const {
        (void)network, (void)c, (void)x;
    }
    virtual void diagnose(const TNetwork& network, const TComponentView& c, const TValues& x) const {
        (void)network, (void)c, (void)x;
    }
    // The streams that are the plant's exergy fuel when the description names none.
    virtual std::vector<std::string> fuelStreams(const TComponentView& c) const {
        (void)c;
        return {};
    }
    // Its cost rule; by default a node's: its inlets are its fuel, its outlets its product and
    // share the cost per exergy its balance gives them (mixer, splitter, condenser to the
    // surroundings).
    virtual TCostRule costRule(const TComponentView& c) const;
    // The variables its purchase-cost formula may read besides its ports' m_, T_ and p_, its power
    // and its heat, which every component has (a machine's efficiency, an exchanger's dT_lm).
    virtual void costVariables(const TSolvedPlant& solved, const TComponentView& c, TCostVariables& v) const {
        (void)solved, (void)c, (void)v;
    }
    // Whether the heat of its result leaves the plant (a chamber's loss, a condenser's rejection).
    virtual bool heatLeavesPlant(const TComponentView& c) const {
        (void)c;
        return false;
    }
};

const TComponentModel& modelOf(TComponentType type);

// A component's result with its name and streams, for its model to fill.
TComponentResult resultOf(const TComponentView& c);

// The families' models, for the catalogue (PlantModels.cpp).
std::vector<const TComponentModel*> machineModels();
std::vector<const TComponentModel*> nodeModels();
std::vector<const TComponentModel*> exchangerModels();
std::vector<const TComponentModel*> chamberModels();

} // namespace process::plant
