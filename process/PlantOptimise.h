#pragma once

#include "process/PlantDescription.h"
#include "process/PlantSolver.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A plant's decision variables chosen for the least (or the most) of one reported quantity, within
// bounds and constraints on others (TOptimisation in PlantDescription.h). Every evaluation sets the
// variables in a copy of the description and solves it from the last solution, as a sweep does; a
// plant that does not solve there is infeasible for the method, never a value. The search is
// NLopt's: SLSQP with gradients by central differences on the re-solved plant, COBYLA (derivative
// free) when SLSQP fails or meets a plant that does not solve, or the method chosen.
//
// Quantities are named as the plant's json report names them: "streams.7.T", "components.EV.ex_D",
// "plant.epsilon", "costs.plant.C_products", "costs.components.AC.Z", ...

namespace process {

// Reads one quantity of a solution: NaN where the solution has none (a component without power).
using TQuantityReader = std::function<double(const TPlantSolution&)>;

// The reader of the quantity `name` of the plant; std::invalid_argument, its message the fault
// ("no stream '9' in the plant", "'fluid' is not a number"), for a name that is not a number of
// the plant's report.
TQuantityReader plantQuantity(const TPlantDescription& plant, std::string_view name);

// Sets the decision variable `target` ("AC.pressure_ratio", "streams.4.T") of a plant to a value;
// std::invalid_argument for a target that is not a quantity the plant gives.
void setVariable(TPlantDescription& plant, std::string_view target, double value);
// The value the plant gives the variable (a parameter's fallback where it gives none);
// std::invalid_argument as setVariable.
double variableValue(const TPlantDescription& plant, std::string_view target);

// Checks the optimisation against its plant: names, bounds, starts, a method that takes the
// constraints. PlantError naming [optimise], the key and its line.
void checkOptimisation(const TPlantDescription& plant);

struct TOptimumVariable {
    std::string target;
    double value, lower, upper;
    bool atBound; // within 1e-6 of its range from a bound
};

struct TOptimumConstraint {
    std::string text; // as written: "streams.7.T >= 378.15"
    double value;     // the quantity's at the optimum
    double bound;     // the number, or the other quantity's value
    bool active;      // within 1e-6 relative of its bound
    bool met;         // within 1e-6 relative, or inside
};

struct TEvaluation {
    std::vector<double> variables;
    double objective; // NaN where the plant did not solve
    double violation; // the largest constraint's excess, relative; 0 when all are met
    bool solved;
    std::string fault; // why the plant did not solve
};

struct TOptimum {
    std::vector<TOptimumVariable> variables;
    std::string objective; // its name
    double value;          // the objective's at the optimum
    double startValue;     // at the start
    std::vector<TOptimumConstraint> constraints;
    std::string method;      // "slsqp", "cobyla", "slsqp then cobyla", "bobyqa"
    int evaluations = 0;     // plants solved (the differences' included)
    int iterations = 0;      // points the method asked for
    std::string reason;      // "tolerance", "variables' tolerance", "budget", "no progress"
    TPlantSolution solution; // the plant at the optimum
    std::vector<TEvaluation> history;
};

// Each improvement of the best feasible point, as it happens (a face's progress line).
using TImprovement = std::function<void(const TEvaluation& best, int evaluation)>;
// Each plant solved, its count and the budget (a face's progress indicator).
using TEvaluated = std::function<void(int evaluation, int budget)>;

// Optimises plant.optimisation; PlantError for a plant that does not solve at the start (it says
// so) and for the faults of checkOptimisation.
TOptimum optimisePlant(const TPlantDescription& plant, const TImprovement& onImprovement = {},
                       const TEvaluated& onEvaluated = {});

} // namespace process
