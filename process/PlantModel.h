#pragma once

// A component type's model in a plant: its ports and parameters (PlantDescription.h), the
// unknowns and equations it adds to the plant's system, its first guesses, its results and its
// exergy fuel/product rule. One file per family holds the models (PlantMachines.cpp,
// PlantNodes.cpp, PlantExchangers.cpp, PlantChamber.cpp); the generic network
// (PlantNetwork.h) and the solver know no type by name. Include only from the process library.

#include "process/PlantDescription.h"
#include "process/PlantSolver.h"
#include "process/PlantSystem.h"

#include <string>
#include <vector>

namespace process::plant {

class TNetwork;
struct TSolvedPlant;

// Whether a component's power counts for or against the plant's net power.
enum class TPowerRole { none, takes, gives };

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
    std::vector<int> fractions; // a splitter's share per outlet

    int line() const { return description.line; }
    bool has(std::string_view key) const { return description.parameters.count(key) > 0; }
    // The parameter given, or its type's fallback, or `otherwise`.
    double parameter(std::string_view key, double otherwise = 0) const;
    // PlantError naming this component (and its line).
    [[noreturn]] void fail(const std::string& what) const;
};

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
    // A check of the ports beyond their count and fluids (a condenser's cooling side).
    virtual void checkPorts(const TNetwork& network, const TComponentView& c) const {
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
