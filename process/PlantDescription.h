#pragma once

#include "mixture/TgmistE.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A plant as data: its streams, its components and what counts as its fuel and product. A plant
// file (io/PlantFile.h) or the Python package builds one; solvePlant (process/PlantSolver.h)
// solves it. Nothing here is checked: the solver checks everything before it starts, and names
// the stream or component (and its line in the file, when it has one) in every message.

namespace process {

enum class TFluid { gas, water };

// A stream between two components, or entering or leaving the plant. Any of its quantities may be
// given; what is not given follows from the components and the other streams.
struct TStreamDescription {
    std::string name;
    TFluid fluid = TFluid::gas;
    std::optional<TComposition> composition; // a gas's mole fractions
    std::optional<double> T;                 // [K]
    std::optional<double> p;                 // [kPa]
    std::optional<double> massFlow;          // [kg/s]
    std::optional<double> molarFlow;         // [kmol/s]
    std::optional<double> quality;           // water only, 0 to 1
    // What a stream entering the plant costs, with [economics]: per GJ of its total exergy, or per
    // GJ of its lower heating value. One at most; none: it comes from the surroundings at no cost.
    std::optional<double> cost;
    std::optional<double> costLhv;
    int line = 0; // of its table in the plant file; 0 when built in code
};

enum class TComponentType {
    compressor,        // gas: inlet -> outlet
    gasTurbine,        // gas: inlet -> outlet
    mixer,             // gas: two or more inlets -> outlet
    splitter,          // gas or water: inlet -> two or more outlets
    heatExchanger,     // any two streams: inlets {hot, cold} -> outlets {hot, cold}
    combustionChamber, // gas: inlets {oxidant, fuel} -> outlet (the products)
    pump,              // water: inlet -> outlet
    steamTurbine,      // water: inlet -> outlet
    condenser,         // water: inlets {steam[, cooling]} -> outlets {condensate[, cooling]}
    economizer, // heat-recovery boiler sections, gas to water: inlets {gas, water} -> outlets {gas, water}
    evaporator,
    superheater,
};

// The type's name in a plant file ("gas_turbine", ...), and the type of a name.
std::string_view componentTypeName(TComponentType type);
std::optional<TComponentType> componentTypeOf(std::string_view name);

// A component: its type, its streams in the order its type's ports list them (inlets, then
// outlets), and its parameters by the names a plant file gives them.
struct TComponentDescription {
    std::string name;
    TComponentType type = TComponentType::compressor;
    std::vector<std::string> inlets;
    std::vector<std::string> outlets;
    std::map<std::string, double, std::less<>> parameters;
    int line = 0;
    // Its purchase cost, with [economics]: a number, or a formula in its own variables
    // (process/PlantCosts.h) written on costFunctionLine. None: it costs nothing.
    std::optional<double> purchaseCost = std::nullopt;
    std::optional<std::string> costFunction = std::nullopt;
    int costFunctionLine = 0;
};

// --- What each type takes: its ports and its parameters ------------------------------------------
// Each component type's model (process/Plant*.cpp, one file per family) holds these tables; the
// plant-file reader, the Python package and the reference page take them from here.

enum class TPortSide { inlet, outlet };
enum class TPortFluid { gas, water, any };

// A key of a component that names its streams. The ports of one path carry the same matter
// (a machine's inlet and outlet, one side of an exchanger, every stream of a mixer), so they are
// of one fluid and, for a gas, of the same species.
struct TPortInfo {
    std::string_view key; // "hot_inlet"
    TPortSide side;
    int path = 0;
    TPortFluid fluid = TPortFluid::any;
    bool list = false;     // two or more streams
    bool optional = false; // the optional ports of a type come all or none
};

// The values a parameter may take.
enum class TParameterRange {
    positive,    // above 0
    efficiency,  // in (0, 1]
    share,       // from 0 to 1
    nonNegative, // 0 or above
};
bool inRange(TParameterRange range, double value);
std::string_view rangeText(TParameterRange range); // "above 0", "in (0, 1]", ...

// A parameter a component type takes.
struct TParameterInfo {
    std::string_view name;  // "pressure_ratio"
    std::string_view unit;  // "" for a ratio
    std::string_view means; // "outlet over inlet pressure"
    TParameterRange range = TParameterRange::positive;
    std::optional<double> fallback = std::nullopt; // taken when not given; none: the solver finds it
};

struct TComponentTypeInfo {
    TComponentType type;
    std::string_view name;        // "gas_turbine"
    std::string_view fluids;      // "gas", "water", "gas or water", "any two streams", "gas to water"
    std::vector<TPortInfo> ports; // inlets first, then outlets, each side in order
    std::vector<TParameterInfo> parameters; // in the order the reference lists them
};

// Every component type, in the order the reference lists them.
const std::vector<const TComponentTypeInfo*>& componentTypes();
const TComponentTypeInfo& componentInfo(TComponentType type);

// The parameters of a type, in the order the reference lists them.
const std::vector<TParameterInfo>& componentParameters(TComponentType type);
const TParameterInfo* findParameter(TComponentType type, std::string_view name);

// What the plant's exergy table counts as its fuel and its product: the total exergy of the fuel
// streams, and as product the net power (the turbines' power less the compressors' and pumps') and
// the gains of exergy from one stream to another (a boiler's steam over its feedwater).
struct TStreamGain {
    std::string to;
    std::string from;
};

struct TPlantExergy {
    std::vector<std::string> fuelStreams;
    bool netPowerIsProduct = true;
    std::vector<TStreamGain> productGains;
};

// The economics of the plant's exergy costing: the capital recovery factor (given, or from an
// interest rate and a life), the maintenance factor and the hours of operation per year turn each
// component's purchase cost Z into its cost rate Ż = Z·CRF·φ/(hours·3600).
struct TEconomics {
    std::optional<double> crf;
    std::optional<double> interest; // per year, a fraction: 0.1 for 10 %
    std::optional<double> life;     // [years]
    double maintenance = 1;         // φ
    double hours = 8760;            // of operation per year
    std::string currency;           // the reports' name of the money; none: "units"
    int line = 0;                   // of [economics] in the plant file

    // i(1+i)^n/((1+i)^n − 1), or the CRF given, or 1/n for no interest.
    double capitalRecovery() const;
};

// What to optimise (process/PlantOptimise.h): decision variables within bounds, one reported
// quantity to minimise or maximise, constraints on others. Quantities are named as the json report
// names them ("streams.7.T", "costs.plant.C_products").
struct TOptimisationVariable {
    std::string target; // "AC.pressure_ratio" (a component's parameter) or "streams.4.T"
    double lower = 0, upper = 0;
    std::optional<double> start; // none: the plant's own value
    int line = 0;
};

struct TOptimisationConstraint {
    std::string quantity;
    bool atLeast = true;       // >=, else <=
    double bound = 0;          // when boundQuantity is empty
    std::string boundQuantity; // "streams.3.T": a bound that is another quantity
    std::string text;          // as written
    int line = 0;
};

enum class TOptimisationMethod { automatic, slsqp, cobyla, bobyqa };

struct TOptimisation {
    std::vector<TOptimisationVariable> variables;
    std::string objective;
    bool maximise = false;
    std::vector<TOptimisationConstraint> constraints;
    TOptimisationMethod method = TOptimisationMethod::automatic;
    double tolerance = 1e-8; // relative change of the objective
    int budget = 1000;       // plants solved
    int line = 0;            // of [optimise]
    int objectiveLine = 0;
};

struct TPlantDescription {
    // The surroundings: where the streams that leave the plant go and what enters it from. The
    // exergies are measured from the dead state 298.15 K and 101.325 kPa whatever the ambient.
    double ambientT = 298.15;  // [K]
    double ambientP = 101.325; // [kPa]
    std::vector<TStreamDescription> streams;
    std::vector<TComponentDescription> components;
    std::optional<double> netPower; // [kW], given
    int netPowerLine = 0;
    TPlantExergy exergy;
    std::optional<TEconomics> economics;       // none: no costs
    std::optional<TOptimisation> optimisation; // none: solved as described
};

// Where a fault of a plant lies: the part of the description it concerns, the key and the line of
// the plant file. Each face words the place its own way (the command line "compressor AC (line 12)",
// Python "components['AC']") around the same detail.
struct TPlantSite {
    enum class Kind {
        plant,     // the plant as a whole, or [plant]
        ambient,   // [ambient]
        stream,    // a stream, by name
        component, // a component, by name
        economics, // [economics]
        optimise,  // [optimise]
    };
    Kind kind = Kind::plant;
    std::string name;   // the stream's or component's
    std::string key;    // the key concerned ("efficiency"), or none
    int line = 0;       // in the plant file; 0 when built in code
    std::string source; // the plant file's name, when the fault is one of its form
};

// A plant that cannot be solved as described: an unknown stream, a quantity nothing fixes or one
// given twice, a physical impossibility, no convergence. what() is the command line's whole
// message; site() and detail() are its parts, for a face that words the place otherwise.
class PlantError : public std::invalid_argument {
public:
    // A fault of the plant as a whole, the message whole.
    explicit PlantError(const std::string& message) : std::invalid_argument(message), detail_(message) {}
    PlantError(TPlantSite site, std::string detail, std::string message)
        : std::invalid_argument(message), site_(std::move(site)), detail_(std::move(detail)) {}

    const TPlantSite& site() const { return site_; }
    const std::string& detail() const { return detail_; }

private:
    TPlantSite site_;
    std::string detail_;
};

} // namespace process
