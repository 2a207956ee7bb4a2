/*
 * Varies chosen quantities of a plant within their bounds to improve an objective under
 * constraints, by running NLopt over repeated solves of the whole plant. Dotted names are resolved
 * once, into readers that take a number out of any solution of the same plant, or into the place
 * in the description that a variable writes to. optimisePlant() checks the request, then hands it
 * to Search, which solves the start and runs one or two methods. All solves pass through
 * evaluate(), which counts them against the budget and records them. The answer comes from a
 * recorded point that met the constraints, not from where NLopt stopped.
 */
#include "process/PlantOptimise.h"

#include "process/MessageText.h"
#include "runtime/NumberText.h"

#include <nlopt.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace process {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A missing figure becomes NaN, which evaluate() refuses as not finite. A design without the
// figure thus counts as one that does not solve, not as one whose value is zero.
double orNaN(const std::optional<double>& value) { return value ? *value : kNaN; }

// The pointer leads into the given vector and lasts only as long as its elements stay in place.
// With duplicate names the first wins.
template <class T> const T* byName(const std::vector<T>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &T::name);
    return found == items.end() ? nullptr : &*found;
}

// The position of a named item of the solution, found once by the description's order.
template <class T> std::size_t indexOf(const std::vector<T>& items, std::string_view name) {
    // For an unknown name this is the size of the list, one past its end, so callers check the
    // name with byName() first.
    return static_cast<std::size_t>(std::ranges::find(items, name, &T::name) - items.begin());
}

// Marked noreturn so that the functions below may end in this call without returning a reader.
[[noreturn]] void unknownField(std::string_view field, std::string_view of, std::string_view fields) {
    throw std::invalid_argument("no quantity " + inQuotes(field) + " of " + std::string(of) +
                                " (its numbers: " + std::string(fields) + ")");
}

[[noreturn]] void notANumber(std::string_view field) {
    throw std::invalid_argument(inQuotes(field) + " is not a number");
}

// "streams.NAME.FIELD": the name may hold dots, the field is after the last.
std::pair<std::string, std::string> nameAndField(std::string_view rest, std::string_view name) {
    // Searching from the end lets "HP.1.T" part into the name "HP.1" and the field "T".
    const auto dot = rest.rfind('.');
    // Refuses a text without a dot, one with nothing before it (".T") and one with nothing after
    // it ("7.").
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size())
        throw std::invalid_argument(inQuotes(name) +
                                    " names no quantity (\"streams.7.T\", \"components.AC.power\")");
    return {std::string(rest.substr(0, dot)), std::string(rest.substr(dot + 1))};
}

TQuantityReader streamQuantity(const TPlantDescription& plant, std::string_view stream,
                               std::string_view field) {
    if (!byName(plant.streams, stream))
        throw std::invalid_argument("no stream " + inQuotes(stream) + " in the plant");
    // The reader keeps this position instead of the name, which is right only while a solution
    // lists its streams in the description's order.
    const std::size_t i = indexOf(plant.streams, stream);
    // A new number needs a row here and its name in the message at the end, which is written out
    // by hand.
    static const std::vector<std::pair<std::string_view, double TStreamResult::*>> fields{
        {"T", &TStreamResult::T},
        {"p", &TStreamResult::p},
        {"m", &TStreamResult::massFlow},
        {"n", &TStreamResult::molarFlow},
        {"h", &TStreamResult::h},
        {"s", &TStreamResult::s},
        {"H", &TStreamResult::HSensible},
        {"H_total", &TStreamResult::HTotal},
        {"ex_flow", &TStreamResult::exFlow},
        {"ex_chem", &TStreamResult::exChem},
        {"ex_total", &TStreamResult::exTotal}};
    // Quality is optional in the result, so it cannot stand in the table of plain double members.
    if (field == "x")
        return [i](const TPlantSolution& s) { return orNaN(s.streams[i].quality); };
    // The reader copies the member pointer, so it needs neither the field's text nor this loop
    // once it is made.
    for (const auto& [key, member] : fields)
        if (key == field)
            return [i, member = member](const TPlantSolution& s) { return s.streams[i].*member; };
    // These fields do exist in a result but hold no number, so they get a message of their own
    // instead of being called unknown.
    if (field == "fluid" || field == "composition")
        notANumber(field);
    unknownField(field, "a stream", "T, p, m, n, h, s, x, H, H_total, ex_flow, ex_chem, ex_total");
}

TQuantityReader componentQuantity(const TPlantDescription& plant, std::string_view component,
                                  std::string_view field) {
    if (!byName(plant.components, component))
        throw std::invalid_argument("no component " + inQuotes(component) + " in the plant");
    const std::size_t i = indexOf(plant.components, component);
    // An owned copy, because the y_D readers look the name up at every call, when the text behind
    // the view may be gone.
    const std::string name(component);
    if (field == "power")
        return [i](const TPlantSolution& s) { return orNaN(s.components[i].power); };
    // Power and heat are optional, so they go through orNaN() and stay out of the table.
    if (field == "heat")
        return [i](const TPlantSolution& s) { return orNaN(s.components[i].heat); };
    static const std::vector<std::pair<std::string_view, double TExergyBalance::*>> balance{
        {"ex_F", &TExergyBalance::exF},
        {"ex_P", &TExergyBalance::exP},
        {"ex_D", &TExergyBalance::exD},
        {"epsilon", &TExergyBalance::epsilon}};
    for (const auto& [key, member] : balance)
        if (key == field)
            return [i, member = member](const TPlantSolution& s) { return s.components[i].exergy.*member; };
    if (field == "y_D" || field == "y_D_star") {
        const bool star = field == "y_D_star";
        // The row is sought by name in each solution, as the table's rows are not taken to follow
        // the components' order; without a row the figure is NaN.
        return [name, star](const TPlantSolution& s) {
            const TPlantRow* row = byName(s.table.rows, name);
            return row ? (star ? row->yDStar : row->yD) : kNaN;
        };
    }
    if (field == "type" || field == "inlets" || field == "outlets")
        notANumber(field);
    unknownField(field, "a component", "power, heat, ex_F, ex_P, ex_D, epsilon, y_D, y_D_star");
}

// The figures live in two structures, the plant's table and the solution itself. Each needs its
// own list of member pointers, and the table's names are tried first.
TQuantityReader plantFigure(std::string_view field) {
    static const std::vector<std::pair<std::string_view, double TPlantTable::*>> table{
        {"ex_F", &TPlantTable::exF},
        {"ex_P", &TPlantTable::exP},
        {"ex_D", &TPlantTable::exD},
        {"ex_L", &TPlantTable::exL},
        {"epsilon", &TPlantTable::epsilon}};
    for (const auto& [key, member] : table)
        if (key == field)
            return [member = member](const TPlantSolution& s) { return s.table.*member; };
    static const std::vector<std::pair<std::string_view, double TPlantSolution::*>> solution{
        {"net_power", &TPlantSolution::netPower},
        {"heat_input", &TPlantSolution::heatInput},
        {"energy_residual", &TPlantSolution::energyResidual},
        {"exergy_residual", &TPlantSolution::exergyResidual}};
    for (const auto& [key, member] : solution)
        if (key == field)
            return [member = member](const TPlantSolution& s) { return s.*member; };
    if (field == "first_law_efficiency")
        return [](const TPlantSolution& s) { return orNaN(s.firstLawEfficiency); };
    unknownField(field, "the plant",
                 "ex_F, ex_P, ex_D, ex_L, epsilon, net_power, heat_input, first_law_efficiency, "
                 "energy_residual, exergy_residual");
}

TQuantityReader costQuantity(const TPlantDescription& plant, std::string_view rest, std::string_view name) {
    // This refusal is what lets the readers below dereference s.costs without a test: they exist
    // only for a plant with economics, whose solutions must then carry costs.
    if (!plant.economics)
        throw std::invalid_argument(inQuotes(name) + " is a cost, and the plant has no [economics]");
    const auto costs = [](const TPlantSolution& s) -> const TPlantCosts& { return *s.costs; };
    // The plant's own costs have no item name between table and field, so they are dealt with
    // before the text is split into three parts.
    if (rest.starts_with("plant.")) {
        const std::string_view field = rest.substr(6);
        static const std::vector<std::pair<std::string_view, double TPlantCosts::*>> fields{
            {"C_fuel", &TPlantCosts::CFuel},
            {"Z", &TPlantCosts::Z},
            {"C_products", &TPlantCosts::CProducts},
            {"residual", &TPlantCosts::residual}};
        for (const auto& [key, member] : fields)
            if (key == field)
                return [costs, member = member](const TPlantSolution& s) { return costs(s).*member; };
        unknownField(field, "the plant's costs", "C_fuel, Z, C_products, residual");
    }
    // When there is no dot, find() gives npos and the whole text comes back, which is why equality
    // with rest means that the field is missing.
    const auto table = rest.substr(0, rest.find('.'));
    if (table == rest)
        throw std::invalid_argument(inQuotes(name) + " names no cost (\"costs.plant.C_products\")");
    // "components.GT.2.c_P" has the table "components" by its first dot; the remainder splits at
    // its last dot into "GT.2" and "c_P".
    const auto [item, field] = nameAndField(rest.substr(table.size() + 1), name);
    if (table == "streams") {
        if (!byName(plant.streams, item))
            throw std::invalid_argument("no stream " + inQuotes(item) + " in the plant");
        if (field != "c" && field != "C")
            unknownField(field, "a stream's costs", "c, C");
        const bool perGJ = field == "c";
        // Cost entries are found by name at each call rather than by position, and a stream
        // without an entry reads as NaN.
        return [costs, item = item, perGJ](const TPlantSolution& s) {
            const TStreamCost* c = byName(costs(s).streams, item);
            return c ? (perGJ ? c->c : c->C) : kNaN;
        };
    }
    if (table == "components") {
        if (!byName(plant.components, item))
            throw std::invalid_argument("no component " + inQuotes(item) + " in the plant");
        // The rows must match the message below, where the same names are listed for the user.
        static const std::vector<std::pair<std::string_view, double TComponentCost::*>> fields{
            {"Z", &TComponentCost::Z},    {"c_F", &TComponentCost::cF}, {"c_P", &TComponentCost::cP},
            {"C_F", &TComponentCost::CF}, {"C_P", &TComponentCost::CP}, {"C_D", &TComponentCost::CD},
            {"r", &TComponentCost::r},    {"f", &TComponentCost::f}};
        for (const auto& [key, member] : fields)
            if (key == field)
                return [costs, item = item, member = member](const TPlantSolution& s) {
                    const TComponentCost* c = byName(costs(s).components, item);
                    return c ? c->*member : kNaN;
                };
        unknownField(field, "a component's costs", "Z, c_F, c_P, C_F, C_P, C_D, r, f");
    }
    if (table == "products") {
        if (field != "c" && field != "C")
            unknownField(field, "a product's costs", "c, C");
        const bool perGJ = field == "c";
        return [costs, item = item, perGJ](const TPlantSolution& s) {
            const TProductCost* c = byName(costs(s).products, item);
            return c ? (perGJ ? c->c : c->C) : kNaN;
        };
    }
    throw std::invalid_argument("no costs " + inQuotes(table) +
                                " (costs.streams, costs.components, "
                                "costs.products, costs.plant)");
}

// --- Variables ---

struct TTarget {
    // Either stream and given are set, or component and parameter; callers tell the two apart by
    // testing given. The pointers lead into the plant passed to findTarget() and must not outlive
    // it.
    TStreamDescription* stream = nullptr;
    std::optional<double>* given = nullptr; // a stream's quantity
    TComponentDescription* component = nullptr;
    std::string parameter;
};

// Serves writing, reading and checking alike, so all three accept the same names. Stream targets
// carry the prefix "streams." while component targets start with the component's name, as in
// "AC.pressure_ratio".
TTarget findTarget(TPlantDescription& plant, std::string_view target) {
    if (target.starts_with("streams.")) {
        const auto [name, field] = nameAndField(target.substr(8), target);
        const auto stream = std::ranges::find(plant.streams, name, &TStreamDescription::name);
        if (stream == plant.streams.end())
            throw std::invalid_argument("no stream " + inQuotes(name) + " in the plant");
        // Points at the optional itself, not at its value, so that a caller can see that a
        // quantity is not given and can also give it.
        std::optional<double>* given = field == "T"   ? &stream->T
                                       : field == "p" ? &stream->p
                                       : field == "m" ? &stream->massFlow
                                       : field == "n" ? &stream->molarFlow
                                       : field == "x" ? &stream->quality
                                                      : nullptr;
        if (!given)
            throw std::invalid_argument("a stream's variable is its T, p, m, n or x, not " + inQuotes(field));
        TTarget t;
        t.stream = &*stream;
        t.given = given;
        return t;
    }
    const auto dot = target.rfind('.');
    if (dot == std::string_view::npos)
        throw std::invalid_argument(inQuotes(target) +
                                    " names no variable (\"AC.pressure_ratio\", \"streams.4.T\")");
    const std::string name(target.substr(0, dot));
    const std::string parameter(target.substr(dot + 1));
    const auto component = std::ranges::find(plant.components, name, &TComponentDescription::name);
    if (component == plant.components.end())
        throw std::invalid_argument("no component " + inQuotes(name) + " in the plant");
    // Without this check a misspelt parameter would go unnoticed, because setVariable() creates an
    // entry for any name it is handed.
    if (!findParameter(component->type, parameter)) {
        std::string list;
        for (const TParameterInfo& p : componentParameters(component->type))
            list += (list.empty() ? "" : ", ") + std::string(p.name);
        throw std::invalid_argument("a " + std::string(componentTypeName(component->type)) +
                                    " has no parameter " + inQuotes(parameter) + " (its parameters: " + list +
                                    ")");
    }
    TTarget t;
    t.component = &*component;
    t.parameter = parameter;
    return t;
}

// The reader of a constraint's bound: a number, or another quantity.
double boundOf(const TOptimisationConstraint& c, const TQuantityReader& other, const TPlantSolution& s) {
    // For a plain number the other reader is empty and must not be called, so the test on
    // boundQuantity comes first.
    return c.boundQuantity.empty() ? c.bound : other(s);
}

[[noreturn]] void fault(const TOptimisation& o, std::string key, int line, const std::string& detail) {
    // A line of 0 stands for no line of its own, and the error then points at the line of the
    // whole section.
    TPlantSite site{TPlantSite::Kind::optimise, "", key, line ? line : o.line, ""};
    throw PlantError(site, key + ": " + detail, "[optimise] " + key + ": " + detail);
}

// The objective, the constraints' excesses and the fault of one plant solved at x.
struct TPoint {
    // In unit coordinates: 0 is a variable's lower bound and 1 its upper, whatever its physical
    // range.
    std::vector<double> x;
    bool solved = false;
    double objective = kNaN;    // as the method minimises it, scaled
    std::vector<double> excess; // each constraint's, ≤ 0 when met, scaled
    // Shared, so that copies of a point do not copy the whole solution; null when the point did
    // not solve.
    std::shared_ptr<TPlantSolution> solution;
    std::string fault;
};

// NLopt calls back into objective() and constraints(). Both ask at() for the point, and at() calls
// evaluate() for the point itself and for the neighbours its gradients need.
class Search {
public:
    Search(const TPlantDescription& plant, const TImprovement& onImprovement, const TEvaluated& onEvaluated)
        : plant_(plant), o_(*plant.optimisation), onImprovement_(onImprovement), onEvaluated_(onEvaluated) {
        objective_ = plantQuantity(plant, o_.objective);
        // Both lists grow by one per constraint, with an empty reader where the bound is a number,
        // so that index j means the same constraint in quantities_, bounds_ and the description.
        for (const TOptimisationConstraint& c : o_.constraints) {
            quantities_.push_back(plantQuantity(plant, c.quantity));
            bounds_.push_back(c.boundQuantity.empty() ? TQuantityReader{}
                                                      : plantQuantity(plant, c.boundQuantity));
        }
    }

    // Meant for one call on an object, as the history is moved out at the end and the counters are
    // not reset.
    TOptimum run() {
        const std::size_t n = o_.variables.size();
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; ++i) {
            const TOptimisationVariable& v = o_.variables[i];
            // A start given with the variable takes precedence over the value that the plant
            // itself holds.
            x[i] = toUnit(i, v.start ? *v.start : variableValue(plant_, v.target));
        }
        const TPoint start = evaluate(x);
        // The start has to solve but need not meet the constraints; the method may still find its
        // way to a design that does.
        if (!start.solved)
            throw PlantError({TPlantSite::Kind::optimise, "", "", o_.line, ""},
                             "the plant does not solve at the start: " + start.fault,
                             "[optimise]: the plant does not solve at the start of the optimisation: " +
                                 start.fault);
        scale_ = std::max(std::abs(objectiveOf(*start.solution)), 1e-300);
        startValue_ = objectiveOf(*start.solution);

        TOptimum optimum;
        const bool derivativeFree =
            o_.method == TOptimisationMethod::cobyla || o_.method == TOptimisationMethod::bobyqa;
        if (derivativeFree) {
            optimum.method = o_.method == TOptimisationMethod::cobyla ? "cobyla" : "bobyqa";
            optimum.reason =
                runMethod(o_.method == TOptimisationMethod::cobyla ? nlopt::LN_COBYLA : nlopt::LN_BOBYQA, x);
        } else {
            // Both slsqp and the automatic choice begin here, but only the automatic one may go on
            // to cobyla.
            optimum.method = "slsqp";
            optimum.reason = runMethod(nlopt::LD_SLSQP, x);
            // SLSQP stops at a plant that does not solve, whereas COBYLA can step round it, so the
            // second run is worth its cost only after such a stop or a lack of progress, and with
            // solves left to spend.
            if (o_.method == TOptimisationMethod::automatic &&
                (failedSolve_ || optimum.reason == "no progress") && evaluations_ < o_.budget) {
                optimum.method = "slsqp then cobyla";
                // Goes on from the recorded feasible point if there is one, else from x as the
                // first method left it.
                x = best_ ? best_->x : x;
                optimum.reason = runMethod(nlopt::LN_COBYLA, x);
            }
        }
        if (!best_)
            throw PlantError({TPlantSite::Kind::optimise, "", "", o_.line, ""},
                             "no design met the constraints", "[optimise]: no design met the constraints");
        optimum.objective = o_.objective;
        optimum.solution = *best_->solution;
        // Read again from the solution, since a point's own objective is scaled and changes sign
        // when maximising, while the report wants the plain figure.
        optimum.value = objectiveOf(optimum.solution);
        optimum.startValue = startValue_;
        for (std::size_t i = 0; i < n; ++i) {
            const TOptimisationVariable& v = o_.variables[i];
            const double value = fromUnit(i, best_->x[i]);
            // The last entry tells whether the variable ended on a bound: at 0.9999995 of its
            // range the nearer bound is 5e-7 away, within 1e-6, so it counts as on it.
            optimum.variables.push_back(
                {v.target, value, v.lower, v.upper, std::min(best_->x[i], 1 - best_->x[i]) <= 1e-6});
        }
        for (std::size_t j = 0; j < o_.constraints.size(); ++j) {
            const TOptimisationConstraint& c = o_.constraints[j];
            const double value = quantities_[j](optimum.solution);
            const double bound = boundOf(c, bounds_[j], optimum.solution);
            // Relative to the bound but never below 1e-6: a bound of 1500 allows 0.0015, one of
            // 0.2 allows 0.000001. This matches the limit on the scaled excess in record(), so a
            // point accepted there is reported as met here.
            const double tolerance = 1e-6 * std::max(std::abs(bound), 1.0);
            const bool inside = c.atLeast ? value >= bound : value <= bound;
            optimum.constraints.push_back({c.text, value, bound, std::abs(value - bound) <= tolerance,
                                           inside || std::abs(value - bound) <= tolerance});
        }
        optimum.evaluations = evaluations_;
        optimum.iterations = iterations_;
        optimum.history = std::move(history_);
        return optimum;
    }

private:
    // Bounds of 5 and 25 turn 10 into 5 / 20 = 0.25. Equal bounds would divide by zero;
    // checkOptimisation() has refused them.
    double toUnit(std::size_t i, double value) const {
        const auto& v = o_.variables[i];
        return (value - v.lower) / (v.upper - v.lower);
    }
    // 0.25 between 5 and 25 gives back 10. Clamping keeps a value such as 1.2 at the upper bound,
    // so the plant is never asked for a design outside the range.
    double fromUnit(std::size_t i, double u) const {
        const auto& v = o_.variables[i];
        return v.lower + std::clamp(u, 0.0, 1.0) * (v.upper - v.lower);
    }
    double objectiveOf(const TPlantSolution& s) const { return objective_(s); }

    // Solves the plant at x, from the last solution (afresh when that fails).
    TPoint evaluate(const std::vector<double>& x) {
        // Stands outside the try below, which would take this exception for a plant that does not
        // solve. Neighbours solved for gradients count as well, so the budget limits the work and
        // not the steps.
        if (evaluations_ >= o_.budget)
            throw nlopt::forced_stop();
        ++evaluations_;
        TPoint point;
        point.x = x;
        // A fresh copy for each point, so that nothing set for an earlier point carries over and
        // the caller's plant stays as it was.
        TPlantDescription plant = plant_;
        for (std::size_t i = 0; i < x.size(); ++i)
            setVariable(plant, o_.variables[i].target, fromUnit(i, x[i]));
        auto solve = [&](const TPlantSolution* from) {
            point.solution = std::make_shared<TPlantSolution>(solvePlant(plant, from));
        };
        try {
            try {
                solve(last_.get());
            } catch (const PlantError&) {
                // Without an earlier solution the attempt that failed was already a fresh one, so
                // repeating it would gain nothing. A retry is not counted as another evaluation.
                if (!last_)
                    throw;
                solve(nullptr);
            }
            const double value = objectiveOf(*point.solution);
            // Thrown inside the outer try on purpose: a NaN or infinite figure is recorded as a
            // failed point and does not end the search.
            if (!std::isfinite(value))
                throw PlantError(o_.objective + " has no value there");
            point.objective = (o_.maximise ? -value : value) / scale_;
            for (std::size_t j = 0; j < o_.constraints.size(); ++j) {
                const TOptimisationConstraint& c = o_.constraints[j];
                const double q = quantities_[j](*point.solution);
                const double b = boundOf(c, bounds_[j], *point.solution);
                if (!std::isfinite(q) || !std::isfinite(b))
                    throw PlantError(c.quantity + " has no value there");
                // For at least 100, a value of 98 gives (100 - 98) / 100 = 0.02. For at most 0.3,
                // a value of 0.31 gives 0.01, because the divisor does not go below 1.
                point.excess.push_back((c.atLeast ? b - q : q - b) / std::max(std::abs(b), 1.0));
            }
            point.solved = true;
            // Reached only when every figure was finite, so a failed point never becomes the
            // starting guess of the next solve.
            last_ = point.solution;
        } catch (const std::exception& e) {
            // The excesses may be filled in part when a later constraint failed, so solved has to
            // be tested before they are read.
            point.fault = e.what();
            point.solution.reset();
        }
        record(point);
        return point;
    }

    // Takes in every evaluated point, failed ones included, and reports variables and objective in
    // the plant's own units.
    void record(const TPoint& point) {
        TEvaluation e;
        for (std::size_t i = 0; i < point.x.size(); ++i)
            e.variables.push_back(fromUnit(i, point.x[i]));
        e.solved = point.solved;
        e.fault = point.fault;
        e.objective = point.solved ? objectiveOf(*point.solution) : kNaN;
        // Starting from 0 keeps the violation from going negative, so constraints met with room to
        // spare all read as 0.
        e.violation = 0;
        for (double excess : point.excess)
            e.violation = std::max(e.violation, excess);
        // Neighbours solved for a gradient pass through here too, so one of them may become the
        // recorded design.
        const bool feasible = point.solved && e.violation <= 1e-6;
        if (feasible && (!best_ || point.objective < best_->objective)) {
            best_ = point;
            // The callback has to see the evaluation before it is moved into the history below.
            if (onImprovement_)
                onImprovement_(e, evaluations_);
        }
        history_.push_back(std::move(e));
        if (onEvaluated_)
            onEvaluated_(evaluations_, o_.budget);
    }

    // The point x with its gradients by central differences (one-sided at a bound or where a
    // neighbour does not solve), cached: NLopt asks for the objective and the constraints apart.
    const TPoint& at(const std::vector<double>& x, bool gradients) {
        // A cached point serves again if x is the same and, when gradients are wanted, these are
        // already there. Otherwise objective() and constraints() would each pay for the same
        // solves.
        if (!(current_ && current_->x == x && (!gradients || !gradient_.empty()))) {
            // Counts the points that the method asks for, not the neighbours solved for gradients;
            // those show up in evaluations_ alone.
            ++iterations_;
            current_ = evaluate(x);
            gradient_.clear();
        }
        if (!current_->solved) {
            // Remembered beyond this call, since run() uses it to decide whether the automatic
            // choice tries a second method.
            failedSolve_ = true;
            if (gradients)
                throw nlopt::forced_stop(); // SLSQP cannot step on a plant that does not solve
        }
        if (gradients && gradient_.empty()) {
            const std::size_t n = x.size(), m = o_.constraints.size();
            // The first n entries belong to the objective and n more to each constraint. With 3
            // variables and 2 constraints that makes 9 entries, and the last constraint's slope in
            // the last variable is at 2 * 3 + 2 = 8.
            gradient_.assign((1 + m) * n, 0.0);
            constexpr double h = 1e-5;
            for (std::size_t i = 0; i < n; ++i) {
                std::vector<double> up = x, down = x;
                up[i] = std::min(x[i] + h, 1.0);
                down[i] = std::max(x[i] - h, 0.0);
                // Each variable costs two solves, so a gradient in 3 variables takes 6 evaluations
                // on top of the point itself.
                TPoint plus = evaluate(up), minus = evaluate(down);
                const TPoint* hi = plus.solved ? &plus : &*current_;
                const TPoint* lo = minus.solved ? &minus : &*current_;
                // Measured between the points actually used, which keeps the quotient right when
                // one side is missing: at x = 1 the upper point is x itself and the step is 1e-5
                // instead of 2e-5.
                const double step = hi->x[i] - lo->x[i];
                // Zero means that both sides fell back on the point itself, so there is no slope
                // to give to the method.
                if (step <= 0) {
                    failedSolve_ = true;
                    throw nlopt::forced_stop();
                }
                gradient_[i] = (hi->objective - lo->objective) / step;
                for (std::size_t j = 0; j < m; ++j)
                    gradient_[(1 + j) * n + i] = (hi->excess[j] - lo->excess[j]) / step;
            }
        }
        return *current_;
    }

    // The objective as NLopt minimises it; a plant that does not solve, for a method without
    // gradients, a value above every feasible one.
    double objective(const std::vector<double>& x, std::vector<double>& grad) {
        const TPoint& p = at(x, !grad.empty());
        if (!p.solved)
            return 1e3;
        // NLopt passes an empty vector to methods that use no gradients, and then at() has
        // computed none to copy.
        if (!grad.empty())
            std::copy_n(gradient_.begin(), x.size(), grad.begin());
        return p.objective;
    }

    // NLopt wants one row of n slopes per constraint. Row j is stored at 1 + j in gradient_,
    // because row 0 is the objective's.
    void constraints(unsigned m, double* result, unsigned n, const double* x, double* grad) {
        const TPoint& p = at(std::vector<double>(x, x + n), grad != nullptr);
        for (unsigned j = 0; j < m; ++j) {
            // A plant that does not solve has no usable excesses, so every constraint is reported
            // as far from met.
            result[j] = p.solved ? p.excess[j] : 1e3;
            if (grad)
                std::copy_n(gradient_.begin() + (1 + j) * n, n, grad + j * n);
        }
    }

    // Moves x to where the method ends and returns the reason for stopping, as words for the
    // report. run() compares against "no progress", so that text must stay the same in both
    // places.
    std::string runMethod(nlopt::algorithm algorithm, std::vector<double>& x) {
        const std::size_t n = x.size();
        nlopt::opt opt(algorithm, static_cast<unsigned>(n));
        opt.set_lower_bounds(std::vector<double>(n, 0.0));
        opt.set_upper_bounds(std::vector<double>(n, 1.0));
        opt.set_ftol_rel(o_.tolerance);
        opt.set_xtol_rel(1e-12);
        // In unit coordinates, so the first moves are a twentieth of each variable's range: 1 for
        // a variable between 5 and 25.
        if (algorithm != nlopt::LD_SLSQP)
            opt.set_initial_step(0.05);
        // NLopt takes a plain function and a data pointer, so the lambda captures nothing and gets
        // the object back through self.
        opt.set_min_objective([](const std::vector<double>& x, std::vector<double>& grad,
                                 void* self) { return static_cast<Search*>(self)->objective(x, grad); },
                              this);
        if (!o_.constraints.empty())
            opt.add_inequality_mconstraint(
                [](unsigned m, double* result, unsigned n, const double* x, double* grad, void* self) {
                    static_cast<Search*>(self)->constraints(m, result, n, x, grad);
                },
                this, std::vector<double>(o_.constraints.size(), 1e-9));
        // NLopt refuses a starting point outside its bounds.
        for (double& u : x)
            u = std::clamp(u, 0.0, 1.0);
        // A second method starts without the point and slopes cached by the first.
        current_.reset();
        gradient_.clear();
        try {
            double value = 0;
            const nlopt::result result = opt.optimize(x, value);
            switch (result) {
            case nlopt::FTOL_REACHED:
                return "tolerance";
            case nlopt::XTOL_REACHED:
                return "variables' tolerance";
            case nlopt::MAXEVAL_REACHED:
                return "budget";
            default:
                return "tolerance";
            }
        } catch (const nlopt::forced_stop&) {
            // The same exception comes from a spent budget and from a gradient that could not be
            // formed; the count tells them apart.
            return evaluations_ >= o_.budget ? "budget" : "no progress";
        } catch (const nlopt::roundoff_limited&) {
            return "no progress";
        } catch (const std::runtime_error&) {
            return "no progress"; // NLopt's generic failure
        }
    }

    // These four are references, so the plant and both callbacks must outlive the object.
    const TPlantDescription& plant_;
    const TOptimisation& o_;
    const TImprovement& onImprovement_;
    const TEvaluated& onEvaluated_;
    TQuantityReader objective_;
    std::vector<TQuantityReader> quantities_, bounds_;
    double scale_ = 1, startValue_ = 0;
    int evaluations_ = 0, iterations_ = 0;
    bool failedSolve_ = false;
    // The solution of the latest point that solved, handed to the next solve as its starting
    // guess.
    std::shared_ptr<TPlantSolution> last_;
    // current_ is the cache that at() keeps for the method; best_ is the recorded feasible design,
    // empty until there is one.
    std::optional<TPoint> current_, best_;
    std::vector<double> gradient_;
    std::vector<TEvaluation> history_;
};

} // namespace

TQuantityReader plantQuantity(const TPlantDescription& plant, std::string_view name) {
    // Splits at the first dot, while nameAndField() splits at the last, so "components.HP.1.power"
    // finds the item "HP.1". A name without any dot leaves rest empty and ends in an error.
    const auto dot = name.find('.');
    const std::string_view table = name.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (table == "plant")
        return plantFigure(rest);
    if (table == "costs")
        return costQuantity(plant, rest, name);
    if (table == "streams" || table == "components") {
        const auto [item, field] = nameAndField(rest, name);
        return table == "streams" ? streamQuantity(plant, item, field)
                                  : componentQuantity(plant, item, field);
    }
    throw std::invalid_argument(
        "no quantity " + inQuotes(name) +
        " in the plant's report (streams.NAME.T, components.NAME.power, plant.epsilon, "
        "costs.plant.C_products, ...)");
}

// Writing to a stream quantity that was not given makes it given, and a component's parameter
// likewise gets an entry if it had none.
void setVariable(TPlantDescription& plant, std::string_view target, double value) {
    const TTarget t = findTarget(plant, target);
    if (t.given)
        *t.given = value;
    else
        t.component->parameters[t.parameter] = value;
}

double variableValue(const TPlantDescription& plant, std::string_view target) {
    TPlantDescription copy = plant; // findTarget points into the plant it is given
    const TTarget t = findTarget(copy, target);
    if (t.given) {
        // A stream quantity has no default to fall back on, whereas a component's parameter below
        // may still take the one from its description.
        if (!*t.given)
            throw std::invalid_argument("the plant does not give " + std::string(target) +
                                        ": give it, or a start");
        return **t.given;
    }
    const auto given = t.component->parameters.find(t.parameter);
    if (given != t.component->parameters.end())
        return given->second;
    // The lookup cannot come back null, because findTarget() has already refused parameters that
    // the type does not have.
    if (const auto fallback = findParameter(t.component->type, t.parameter)->fallback)
        return *fallback;
    throw std::invalid_argument("the plant does not give " + std::string(target) + ": give it, or a start");
}

// Expects plant.optimisation to be set. Solves nothing: it resolves the names and compares the
// numbers, so that mistakes surface with their line before any solve is spent.
void checkOptimisation(const TPlantDescription& plant) {
    const TOptimisation& o = *plant.optimisation;
    if (o.variables.empty())
        fault(o, "variables", o.line, "no variables to optimise");
    for (const TOptimisationVariable& v : o.variables) {
        try {
            TPlantDescription copy = plant;
            // Called for its exceptions alone; the copy is there because it asks for a plant that
            // it may change.
            findTarget(copy, v.target);
            // Written as a negation so that a NaN bound is refused as well. Equal bounds fail too,
            // which toUnit() relies on.
            if (!(v.lower < v.upper))
                fault(o, "variables", v.line,
                      v.target + ": the lower bound " + runtime::numberText(v.lower) +
                          " is not below the upper " + runtime::numberText(v.upper));
            const double start = v.start ? *v.start : variableValue(plant, v.target);
            if (start < v.lower || start > v.upper)
                fault(o, "variables", v.line,
                      v.target + ": the start " + runtime::numberText(start) + " lies outside its bounds [" +
                          runtime::numberText(v.lower) + ", " + runtime::numberText(v.upper) + "]");
        } catch (const PlantError&) {
            // Raised by fault() above and already tied to its line, so it goes on unchanged.
            throw;
        } catch (const std::invalid_argument& e) {
            fault(o, "variables", v.line, v.target + ": " + e.what());
        }
    }
    try {
        // The reader is thrown away; making it is enough to prove the name.
        plantQuantity(plant, o.objective);
    } catch (const std::invalid_argument& e) {
        fault(o, "objective", o.objectiveLine, e.what());
    }
    for (const TOptimisationConstraint& c : o.constraints) {
        try {
            plantQuantity(plant, c.quantity);
            if (!c.boundQuantity.empty())
                plantQuantity(plant, c.boundQuantity);
        } catch (const std::invalid_argument& e) {
            fault(o, "constraints", c.line, c.text + ": " + e.what());
        }
    }
    if (o.method == TOptimisationMethod::bobyqa && !o.constraints.empty())
        fault(o, "method", o.line, "bobyqa takes no constraints: choose cobyla or slsqp");
    // The negated form also refuses NaN.
    if (!(o.tolerance > 0))
        fault(o, "tolerance", o.line, "the tolerance must be above 0");
    // The start alone takes one evaluation, and run() solves it outside the handlers of
    // runMethod(), where a spent budget would not be caught.
    if (o.budget < 1)
        fault(o, "budget", o.line, "the budget must be 1 evaluation or more");
}

TOptimum optimisePlant(const TPlantDescription& plant, const TImprovement& onImprovement,
                       const TEvaluated& onEvaluated) {
    // Has to come first, because checkOptimisation() and Search both dereference the optional
    // without a test.
    if (!plant.optimisation)
        throw PlantError("The plant has no [optimise]: give its variables and objective");
    checkOptimisation(plant);
    return Search(plant, onImprovement, onEvaluated).run();
}

} // namespace process
