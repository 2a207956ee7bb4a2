// Plants optimised: the faults of [optimise] named by key and line, a start where the plant does not
// solve, a compressor train whose best intermediate pressure is known on paper, and the CGAM's
// optimum, which no neighbouring design beats.
#include "process/PlantOptimise.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using process::PlantError;

// Two compressors with an intercooler that brings the air back to the inlet's T: the work of a
// stage depends only on its pressure ratio (an ideal gas from the same T at the same efficiency),
// so the least total work splits the overall ratio evenly, at p2 = sqrt(p1·p4). The coolant is
// methane only for the exergy table's sake: a fuel of the plant.
const std::string kTrain = R"(
[plant]
fuel = ["c1"] # the coolant's exergy, only that the exergy table has a fuel
product_net_power = false

[streams.1]
mix = "air"
T = 300
p = 100
m = 1
[streams.2]
[streams.3]
T = 300
[streams.4]
p = 900
[streams.c1]
mix = "CH4"
T = 280
p = 100
m = 20
[streams.c2]

[components.C1]
type = "compressor"
inlet = "1"
outlet = "2"
pressure_ratio = 2
efficiency = 0.85

[components.IC]
type = "heat_exchanger"
hot_inlet = "2"
hot_outlet = "3"
cold_inlet = "c1"
cold_outlet = "c2"

[components.C2]
type = "compressor"
inlet = "3"
outlet = "4"
efficiency = 0.85
)";

// Appended to kTrain, whose pressure_ratio of 2 is the start, inside the bounds [1.5, 6]. Later
// tests edit the joined text by searching for "slsqp", "1e-12" and "tolerance", so the first
// occurrence of each must stay the one in this section.
const std::string kTrainOptimise = R"(
[optimise]
maximise = "plant.net_power" # the compressors' power taken, negative
method = "slsqp"
tolerance = 1e-12
[optimise.variables]
"C1.pressure_ratio" = [1.5, 6]
)";

// One faulty section and the whole error text expected from it, including file name and line;
// `what` only labels the case in a failure.
struct TMalformed {
    std::string what;
    std::string optimise; // the [optimise] section, after the train
    std::string message;
};

TEST(PlantOptimise, MalformedSectionsAreNamedByKeyAndLine) {
    const int first = static_cast<int>(std::ranges::count(kTrain, '\n')) + 1; // [optimise]'s line
    // The offset counts from the [optimise] header at 0. With one objective line, the objective is
    // at 1, [optimise.variables] at 2 and the first variable at 3. An extra key before the
    // variables takes offset 2 itself.
    const auto at = [&](int offset) { return "bad.toml:" + std::to_string(first + offset) + ": [optimise]"; };
    const std::string vars = "[optimise.variables]\n";
    // Each case holds one fault in an otherwise usable section. A fault in something written is
    // expected at its own line, while a missing objective or missing variables can only be
    // reported at the header, at(0). The sections start directly with [optimise], without a blank
    // line, or the offsets would shift by one.
    const std::vector<TMalformed> cases = {
        {"unknown variable component",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'C9.efficiency' = [0.7, 0.9]\n",
         at(3) + ": variables: C9.efficiency: no component 'C9' in the plant"},
        {"unknown parameter", "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'C1.ratio' = [1, 2]\n",
         at(3) + ": variables: C1.ratio: a compressor has no parameter 'ratio' (its parameters: "
                 "pressure_ratio, outlet_pressure, efficiency, power)"},
        {"unknown stream quantity",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'streams.1.cp' = [1, 2]\n",
         at(3) + ": variables: streams.1.cp: a stream's variable is its T, p, m, n or x, not 'cp'"},
        {"bounds reversed",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'C1.pressure_ratio' = [6, 1.5]\n",
         at(3) + ": variables: C1.pressure_ratio: the lower bound 6 is not below the upper 1.5"},
        {"start outside", "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'C1.pressure_ratio' = [2.5, 6]\n",
         at(3) + ": variables: C1.pressure_ratio: the start 2 lies outside its bounds [2.5, 6]"},
        {"given start outside",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars +
             "'C1.pressure_ratio' = {lower = 1.5, upper = 6, start = 7}\n",
         at(3) + ": variables: C1.pressure_ratio: the start 7 lies outside its bounds [1.5, 6]"},
        {"variable not given",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'streams.2.T' = [300, 500]\n",
         at(3) + ": variables: streams.2.T: the plant does not give streams.2.T: give it, or a start"},
        {"unknown objective",
         "[optimise]\nminimise = 'plant.cost'\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(1) +
             ": objective: no quantity 'cost' of the plant (its numbers: ex_F, ex_P, ex_D, ex_L, epsilon, "
             "net_power, heat_input, first_law_efficiency, energy_residual, exergy_residual)"},
        {"objective of no stream",
         "[optimise]\nminimise = 'streams.9.T'\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(1) + ": objective: no stream '9' in the plant"},
        {"objective not a number",
         "[optimise]\nmaximise = 'components.C1.type'\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(1) + ": objective: 'type' is not a number"},
        {"objective a cost without economics",
         "[optimise]\nminimise = 'costs.plant.C_products'\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(1) + ": objective: 'costs.plant.C_products' is a cost, and the plant has no [economics]"},
        {"objective not a text", "[optimise]\nminimise = 3\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(1) + ": minimise must be the name of a reported quantity (\"costs.plant.C_products\")"},
        {"two objectives",
         "[optimise]\nminimise = 'plant.ex_D'\nmaximise = 'plant.epsilon'\n" + vars +
             "'C1.pressure_ratio' = [1.5, 6]\n",
         at(2) + ": give one objective: minimise or maximise"},
        {"no objective", "[optimise]\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(0) + ": no objective: give minimise or maximise, a reported quantity"},
        {"no variables", "[optimise]\nminimise = 'plant.ex_D'\n",
         at(0) + ": variables: none given: give each with its bounds"},
        {"bounds not numbers",
         "[optimise]\nminimise = 'plant.ex_D'\n" + vars + "'C1.pressure_ratio' = ['1', 6]\n",
         at(3) + ": variables 'C1.pressure_ratio': its bounds must be finite numbers"},
        {"constraint without relation",
         "[optimise]\nminimise = 'plant.ex_D'\nconstraints = ['streams.2.T = 400']\n" + vars +
             "'C1.pressure_ratio' = [1.5, 6]\n",
         at(2) + ": constraints: 'streams.2.T = 400' is no constraint: write a quantity, >= or <=, and a "
                 "number or quantity"},
        {"constraint of an unknown quantity",
         "[optimise]\nminimise = 'plant.ex_D'\nconstraints = ['streams.2.Tx <= 400']\n" + vars +
             "'C1.pressure_ratio' = [1.5, 6]\n",
         at(2) + ": constraints: streams.2.Tx <= 400: no quantity 'Tx' of a stream (its numbers: T, p, m, n, "
                 "h, s, x, H, H_total, ex_flow, ex_chem, ex_total)"},
        {"unknown method",
         "[optimise]\nminimise = 'plant.ex_D'\nmethod = 'newton'\n" + vars +
             "'C1.pressure_ratio' = [1.5, 6]\n",
         at(2) + ": unknown method 'newton' (auto, slsqp, cobyla or bobyqa)"},
        {"bobyqa with constraints",
         "[optimise]\nminimise = 'plant.ex_D'\nmethod = 'bobyqa'\nconstraints = ['streams.2.T <= 400']\n" +
             vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(0) + ": method: bobyqa takes no constraints: choose cobyla or slsqp"},
        {"budget not whole",
         "[optimise]\nminimise = 'plant.ex_D'\nbudget = 10.5\n" + vars + "'C1.pressure_ratio' = [1.5, 6]\n",
         at(2) + ": budget must be a whole number of evaluations, 1 or more"},
        {"unknown key", "[optimise]\nminimise = 'plant.ex_D'\nseed = 1\n",
         at(2) + ": unknown key 'seed' (the keys of [optimise]: variables, minimise, maximise, constraints, "
                 "method, tolerance, budget)"},
    };
    for (const auto& c : cases) {
        try {
            // Parsing alone has to raise the error; no case gets as far as solving the plant.
            io::parsePlantText(kTrain + c.optimise, "bad.toml");
            // Reached only if parsing succeeded. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": no error; expected: " << c.message;
        } catch (const PlantError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
            // The site is checked apart from the text, so an error with the right words but
            // attributed to another part of the plant fails too.
            EXPECT_EQ(error.site().kind, process::TPlantSite::Kind::optimise) << c.what;
        }
    }
}

// The start 0.5 lies within its bounds [0.4, 6], so the section parses and the fault can only show
// once the plant is solved. It also shows that a given start takes precedence over the plant's own
// ratio of 2, at which the train does solve.
TEST(PlantOptimise, AStartWhereThePlantDoesNotSolveIsReportedAsSuch) {
    // A compressor of ratio 0.5 would expand: the plant does not solve at the start.
    const auto plant = io::parsePlantText(kTrain + "[optimise]\nmaximise = 'plant.net_power'\n"
                                                   "[optimise.variables]\n'C1.pressure_ratio' = "
                                                   "{lower = 0.4, upper = 6, start = 0.5}\n",
                                          "start.toml");
    try {
        process::optimisePlant(plant);
        ADD_FAILURE() << "no error";
    } catch (const PlantError& error) {
        // Only the beginning is compared; what follows the colon is the reason the plant did not
        // solve, which this test leaves open.
        EXPECT_TRUE(
            std::string(error.what())
                .starts_with("[optimise]: the plant does not solve at the start of the optimisation: "))
            << error.what();
    }
}

// With p1 = 100 and p4 = 900 the overall ratio is 9, so each stage should take 3 and p2 should be
// 300. For air with an exponent near 0.286, the work goes as the sum of ratio^0.286 - 1 over the
// stages: about 0.757 at the start's 2 and 4.5, and about 0.738 at 3 and 3. The optimum is that
// flat, hence the tight tolerance in kTrainOptimise.
TEST(PlantOptimise, ACompressorTrainSplitsItsRatioEvenly) {
    const auto plant = io::parsePlantText(kTrain + kTrainOptimise, "train.toml");
    const process::TOptimum optimum = process::optimisePlant(plant);
    // Looks a stream up by name and dereferences the result unchecked, so the name must be one of
    // the train's streams.
    const auto p = [&](const char* name) {
        return std::ranges::find(optimum.solution.streams, name, &process::TStreamResult::name)->p;
    };
    // Dividing by the expected pressure makes the tolerance relative: 1e-6 of 300 allows an error
    // of 0.0003.
    EXPECT_NEAR(p("2") / std::sqrt(p("1") * p("4")), 1, 1e-6) << "p2 = " << p("2");
    EXPECT_EQ(optimum.reason, "tolerance");
    // The expected ratio 3 lies well inside [1.5, 6], so a variable resting on a bound would mean
    // the search was stopped by it rather than by the optimum.
    EXPECT_FALSE(optimum.variables[0].atBound);
    // Values keep the sign of the reported quantity even when it is maximised, so better means
    // greater here and less in a minimisation.
    EXPECT_GT(optimum.value, optimum.startValue); // the power taken falls: net power rises
    // The history holds one entry for each evaluation counted, including those that did not solve.
    EXPECT_EQ(optimum.evaluations, static_cast<int>(optimum.history.size()));
    // The report: the optimum's parts, then the plant's.
    const io::TReport report = io::optimumReport(optimum);
    // Fatal, because the next checks index the first three parts.
    ASSERT_GE(report.parts.size(), 3U);
    EXPECT_EQ(report.parts[0].key, "optimum");
    EXPECT_EQ(report.parts[1].key, "variables");
    EXPECT_EQ(report.parts[2].key, "streams");
}

// Covers the two methods that the test above leaves out, on the same plant and bounds. Their
// result is held to 1e-3 rather than 1e-6, and their tolerance is loosened to 1e-10.
TEST(PlantOptimise, EveryMethodFindsTheTrainsOptimum) {
    for (const char* method : {"cobyla", "bobyqa"}) {
        std::string text = kTrain + kTrainOptimise;
        // The 5 is the length of the text replaced, not of the new one, so "cobyla" and "bobyqa"
        // fit although they are longer.
        text.replace(text.find("slsqp"), 5, method);
        text.replace(text.find("1e-12"), 5, "1e-10");
        const process::TOptimum optimum = process::optimisePlant(io::parsePlantText(text, "train.toml"));
        // The variable is the first stage's ratio, and p4 / p1 = 9 makes the best one 3.
        EXPECT_NEAR(optimum.variables[0].value / 3, 1, 1e-3) << method; // sqrt(9)
        EXPECT_EQ(optimum.method, method);
    }
}

TEST(PlantOptimise, ABudgetStopsTheSearch) {
    std::string text = kTrain + kTrainOptimise;
    // Replacing zero characters inserts the key in front of `tolerance`. It has to go there,
    // before [optimise.variables], as TOML assigns a key to the last table header above it.
    text.replace(text.find("tolerance"), 0, "budget = 4\n");
    const process::TOptimum optimum = process::optimisePlant(io::parsePlantText(text, "train.toml"));
    EXPECT_EQ(optimum.reason, "budget");
    // The budget is used up exactly: four evaluations, with none beyond it for the start or the
    // final result.
    EXPECT_EQ(optimum.evaluations, 4);
}

// The CGAM's optimum: a design no neighbour beats. Each variable moved by 1 % of its range (within
// its bounds) gives a plant that costs more, or one that breaks a constraint or does not solve.
TEST(PlantOptimise, NoNeighbourBeatsTheCgamOptimum) {
    const auto plant = io::readPlantFile(std::string(ZANDRIL_EXAMPLES_DIR) + "/cgam-optimum.toml");
    const process::TOptimum optimum = process::optimisePlant(plant);
    EXPECT_LT(optimum.value, optimum.startValue);
    for (const auto& c : optimum.constraints)
        EXPECT_TRUE(c.met) << c.text;
    // The search meets designs where the boiler's pinch crosses: each is kept as a plant that did
    // not solve, with its fault and no value, and the search goes on past it.
    const auto unsolved = std::ranges::count(optimum.history, false, &process::TEvaluation::solved);
    // Makes sure that the loop below has something to check; with no unsolved designs it would
    // pass without testing anything.
    EXPECT_GT(unsolved, 0);
    for (const process::TEvaluation& e : optimum.history)
        if (!e.solved) {
            // NaN compares unequal even to itself, so it takes isnan to recognise it.
            EXPECT_TRUE(std::isnan(e.objective));
            EXPECT_FALSE(e.fault.empty());
        }
    const auto& o = *plant.optimisation;
    // plantQuantity turns a quantity's name into a function of a solution, so the same objective
    // can be read from every neighbour.
    const auto cost = process::plantQuantity(plant, o.objective);
    // Two neighbours for each variable, one below and one above. Only one variable moves at a
    // time, so a better design reached by moving several together is not looked for.
    for (std::size_t i = 0; i < o.variables.size(); ++i)
        for (const double direction : {-1.0, 1.0}) {
            // A fresh copy each time, so that no earlier move carries over. The plant as read
            // still holds its own values, so all variables are first set to the optimum's and then
            // one is moved.
            process::TPlantDescription neighbour = plant;
            for (std::size_t k = 0; k < o.variables.size(); ++k)
                process::setVariable(neighbour, o.variables[k].target, optimum.variables[k].value);
            const auto& v = o.variables[i];
            // The step is 1 % of the distance between the bounds, not of the value: bounds of 1.5
            // and 6 would give 0.045 whatever the optimum is.
            const double moved = std::clamp(
                optimum.variables[i].value + direction * 0.01 * (v.upper - v.lower), v.lower, v.upper);
            process::setVariable(neighbour, v.target, moved);
            try {
                const process::TPlantSolution s = process::solvePlant(neighbour, &optimum.solution);
                bool meets = true;
                // Constraints are evaluated again on the neighbour's own solution. A bound is
                // either a fixed number or, when boundQuantity is named, another quantity that
                // moves with the design. The comparison has no slack, so a neighbour that misses a
                // bound by the smallest amount counts as breaking it.
                for (const auto& c : o.constraints) {
                    const double q = process::plantQuantity(plant, c.quantity)(s);
                    const double b =
                        c.boundQuantity.empty() ? c.bound : process::plantQuantity(plant, c.boundQuantity)(s);
                    meets = meets && (c.atLeast ? q >= b : q <= b);
                }
                // A cheaper neighbour that breaks a constraint is no counterexample, so costs are
                // compared only when all constraints hold. The comparison is strict: an equal cost
                // would fail.
                if (meets) {
                    EXPECT_GT(cost(s), optimum.value) << v.target << " moved to " << moved;
                }
            } catch (const PlantError&) {
                // Beyond the plant's reach: no better design there.
            }
        }
}

} // namespace
