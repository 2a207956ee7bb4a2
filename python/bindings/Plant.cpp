#include "Plant.h"

#include "Composition.h"

#include "Errors.h"

#include "io/PlantFile.h"
#include "io/PlantValues.h"
#include "process/PlantOptimise.h"
#include "process/PlantSolver.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pybinding {

namespace {

namespace py = pybind11;
using namespace process;

std::string_view fluidName(TFluid fluid) { return fluid == TFluid::water ? "water" : "gas"; }

py::object orNone(const std::optional<double>& value) {
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

using Kind = TPlantSite::Kind;

std::string textRepr(std::string_view text) {
    return py::repr(py::str(std::string(text))).cast<std::string>();
}
std::string valueRepr(const py::handle& value) { return py::repr(value).cast<std::string>(); }

// The parts of a plant named as Python names its arguments: "streams['7']", "plant['fuel']".
class TPythonWords : public io::TPlantWords {
public:
    std::string part(Kind kind, std::string_view name, std::string_view key) const override {
        switch (kind) {
        case Kind::stream:
            return "streams[" + textRepr(name) + "]";
        case Kind::component:
            return "components[" + textRepr(name) + "]";
        case Kind::ambient:
            return "ambient";
        case Kind::economics:
            return "economics";
        case Kind::optimise:
            return "optimise";
        case Kind::plant:
            break;
        }
        return key.empty() ? "plant" : "plant[" + textRepr(key) + "]";
    }
    std::string table(std::string_view name) const override { return std::string(name); }
    std::string place(std::string_view, int) const override { return ""; }
};

// The package's dicts as keyed values, for the one reader of plants (io/PlantValues.h). Only what
// Python's types decide is checked here: every table a dict with str keys, every value a number,
// str, bool, list or dict (None: not given); a wrong type is a PlantTypeError, a TypeError to Python.
class TDictReader {
public:
    io::TPlantValue root(const py::handle& streams, const py::handle& components, const py::handle& ambient,
                         const py::handle& plant, const py::handle& economics,
                         const py::handle& optimise) const {
        io::TPlantValue root;
        root.entries.push_back({"ambient", table(ambient, "ambient", {Kind::ambient, "", "", 0, ""}), 0});
        root.entries.push_back({"plant", table(plant, "plant", {Kind::plant, "", "", 0, ""}), 0});
        root.entries.push_back({"streams", named(streams, "streams", Kind::stream), 0});
        root.entries.push_back({"components", named(components, "components", Kind::component), 0});
        // None: a plant without costs; a dict, even empty, its economics.
        if (!economics.is_none())
            root.entries.push_back(
                {"economics", table(economics, "economics", {Kind::economics, "", "", 0, ""}), 0});
        if (!optimise.is_none())
            root.entries.push_back(
                {"optimise", table(optimise, "optimise", {Kind::optimise, "", "", 0, ""}), 0});
        return root;
    }

private:
    [[noreturn]] static void wrongType(TPlantSite site, const std::string& message) {
        throw io::PlantTypeError(std::move(site), message, message);
    }

    // streams or components: a dict of dicts by name.
    io::TPlantValue named(const py::handle& values, const std::string& where, Kind kind) const {
        if (!isMapping(values))
            wrongType({}, where + " is a dict, not " + valueRepr(values));
        io::TPlantValue table;
        for (const auto& [name, each] : py::dict(py::reinterpret_borrow<py::object>(values))) {
            if (!py::isinstance<py::str>(name))
                wrongType({}, where + ": a name is a str, not " + valueRepr(name));
            const auto text = name.cast<std::string>();
            const TPlantSite site{kind, text, "", 0, ""};
            const std::string whereNamed = where + "[" + valueRepr(name) + "]";
            if (!isMapping(each))
                wrongType(site, whereNamed + " is a dict of its keys, not " + valueRepr(each));
            table.entries.push_back({text, this->table(each, whereNamed, site), 0});
        }
        return table;
    }

    // A table of keys: ambient, plant, a stream or a component.
    io::TPlantValue table(const py::handle& values, const std::string& where, const TPlantSite& site) const {
        io::TPlantValue table;
        if (values.is_none())
            return table;
        if (!isMapping(values))
            wrongType(site, where + " is a dict, not " + valueRepr(values));
        for (const auto& [key, each] : py::dict(py::reinterpret_borrow<py::object>(values))) {
            if (each.is_none())
                continue;
            if (!py::isinstance<py::str>(key))
                wrongType(site, where + ": a key is a str, not " + valueRepr(key));
            const auto text = key.cast<std::string>();
            TPlantSite keySite = site;
            keySite.key = text;
            const std::string whereKey = where + "[" + valueRepr(key) + "]";
            if (site.kind == Kind::stream && text == "mix" && !py::isinstance<py::str>(each))
                table.entries.push_back({text, composition(each, whereKey, keySite), 0});
            else
                table.entries.push_back({text, value(each, whereKey, keySite), 0});
        }
        return table;
    }

    io::TPlantValue value(const py::handle& each, const std::string& where, const TPlantSite& site) const {
        using VKind = io::TPlantValue::Kind;
        io::TPlantValue value;
        if (py::isinstance(each, boolTypes_)) {
            value.kind = VKind::boolean;
            value.boolean = py::cast<bool>(py::bool_(py::reinterpret_borrow<py::object>(each)));
        } else if (py::isinstance<py::str>(each)) {
            value.kind = VKind::text;
            value.text = each.cast<std::string>();
        } else if (py::isinstance(each, real_)) {
            value.kind = VKind::number;
            value.number = number(each);
        } else if (isMapping(each)) {
            value = table(each, where, site);
        } else if (py::isinstance(each, listTypes_)) {
            value.kind = VKind::list;
            const py::list items = py::hasattr(each, "tolist")
                                       ? py::list(each.attr("tolist")())
                                       : py::list(py::reinterpret_borrow<py::object>(each));
            for (std::size_t i = 0; i < items.size(); ++i)
                value.items.push_back(this->value(items[i], where + "[" + std::to_string(i) + "]", site));
        } else {
            wrongType(site, where + " is " + valueRepr(each) +
                                ": a plant takes numbers, str, True or False, lists and dicts");
        }
        return value;
    }

    // A real number as a double; an integer too large for one is infinite, as the reader then says.
    static double number(const py::handle& each) {
        try {
            return py::float_(py::reinterpret_borrow<py::object>(each)).cast<double>();
        } catch (const py::error_already_set& error) {
            if (!error.matches(PyExc_OverflowError))
                throw;
            return each > py::int_(0) ? std::numeric_limits<double>::infinity()
                                      : -std::numeric_limits<double>::infinity();
        }
    }

    // A mix given as a Composition, a dict of fractions or a sequence of them: read as the package
    // reads any composition, its faults named as the reader names those of a text (a message that
    // does not name mix itself, a fraction's, gets it in front).
    io::TPlantValue composition(const py::handle& mix, const std::string& where,
                                const TPlantSite& site) const {
        if (!py::isinstance<TMix>(mix) && !isMapping(mix) && !py::isinstance(mix, listTypes_))
            wrongType(site, where + " is " + valueRepr(mix) +
                                ": a mix is a str, a dict of fractions, a sequence of them or a Composition");
        const auto fault = [&](const std::string& detail) {
            throw PlantError(site, detail, TPythonWords().part(site.kind, site.name, "") + ": " + detail);
        };
        io::TPlantValue value;
        value.kind = io::TPlantValue::Kind::composition;
        try {
            value.composition = std::make_unique<TComposition>(toMix(mix, "mix").c);
        } catch (const ArgumentError& error) {
            const std::string what = error.what();
            fault(what.find("mix") == std::string::npos ? "mix: " + what : what);
        } catch (const runtime::ConvertError& error) {
            fault(std::string("mix: ") + error.what());
        } catch (const runtime::FloatError& error) {
            fault(std::string("mix: ") + error.what());
        }
        return value;
    }

    bool isMapping(const py::handle& each) const { return py::isinstance(each, mapping_); }

    py::object mapping_ = py::module_::import("collections.abc").attr("Mapping");
    py::object real_ = py::module_::import("numbers").attr("Real");
    py::tuple boolTypes_ =
        py::make_tuple(py::type::of(py::bool_()), py::module_::import("numpy").attr("bool_"));
    py::tuple listTypes_ = py::make_tuple(py::type::of(py::list()), py::type::of(py::tuple()),
                                          py::module_::import("numpy").attr("ndarray"));
};

// The plant the package's dicts describe, its faults in Python's words.
TPlantDescription described(const py::handle& streams, const py::handle& components,
                            const py::handle& ambient, const py::handle& plant, const py::handle& economics,
                            const py::handle& optimise) {
    const io::TPlantValue root = TDictReader().root(streams, components, ambient, plant, economics, optimise);
    return io::describePlant(root, "", TPythonWords());
}

// A solution is a start for a plant whose streams and components are the same, joined the same
// way: only its givens and parameters may differ.
bool sameNetwork(const TPlantDescription& a, const TPlantDescription& b) {
    if (a.streams.size() != b.streams.size() || a.components.size() != b.components.size())
        return false;
    for (std::size_t i = 0; i < a.streams.size(); ++i)
        if (a.streams[i].name != b.streams[i].name || a.streams[i].fluid != b.streams[i].fluid)
            return false;
    for (std::size_t i = 0; i < a.components.size(); ++i) {
        const auto& x = a.components[i];
        const auto& y = b.components[i];
        if (x.name != y.name || x.type != y.type || x.inlets != y.inlets || x.outlets != y.outlets)
            return false;
    }
    return true;
}

// The solved plant. In Python's words, a fault of a stream or component names it as the package's
// dicts do ("components['AC']: ..."); a plant read from a file keeps the file's words and lines.
TPlantSolution solve(const TPlantDescription& plant, const TPlantDescription* startPlant,
                     const TPlantSolution* start, bool inPythonWords) {
    const bool fromStart = startPlant && start && sameNetwork(plant, *startPlant);
    try {
        py::gil_scoped_release unlocked;
        return solvePlant(plant, fromStart ? start : nullptr);
    } catch (const PlantError& error) {
        const TPlantSite& site = error.site();
        if (!inPythonWords || (site.kind != Kind::stream && site.kind != Kind::component))
            throw;
        throw PlantError(site, error.detail(),
                         TPythonWords().part(site.kind, site.name, "") + ": " + error.detail());
    }
}

// A component's keys as a plant file writes them: its type, its streams under its type's port
// keys (a list port takes the rest of its side), its parameters.
py::dict componentKeys(const TComponentDescription& c) {
    py::dict keys;
    keys["type"] = std::string(componentTypeName(c.type));
    std::size_t taken[2] = {0, 0};
    for (const TPortInfo& port : componentInfo(c.type).ports) {
        const bool inlet = port.side == TPortSide::inlet;
        const auto& side = inlet ? c.inlets : c.outlets;
        std::size_t& next = taken[inlet ? 0 : 1];
        if (port.list) {
            keys[py::str(std::string(port.key))] =
                std::vector<std::string>(side.begin() + static_cast<std::ptrdiff_t>(next), side.end());
            next = side.size();
        } else if (next < side.size()) {
            keys[py::str(std::string(port.key))] = side[next++];
        }
    }
    for (const auto& [key, value] : c.parameters)
        keys[py::str(key)] = value;
    if (c.purchaseCost)
        keys["Z"] = *c.purchaseCost;
    if (c.costFunction)
        keys["cost_function"] = *c.costFunction;
    return keys;
}

// A plant's [optimise] as the dict that describes it again; None without one.
py::object optimiseValues(const TPlantDescription& plant) {
    if (!plant.optimisation)
        return py::none();
    const process::TOptimisation& o = *plant.optimisation;
    py::dict values;
    values[o.maximise ? "maximise" : "minimise"] = o.objective;
    py::dict variables;
    for (const auto& v : o.variables) {
        py::dict bounds;
        bounds["lower"] = v.lower;
        bounds["upper"] = v.upper;
        if (v.start)
            bounds["start"] = *v.start;
        variables[py::str(v.target)] = bounds;
    }
    values["variables"] = variables;
    py::list constraints;
    for (const auto& c : o.constraints)
        constraints.append(c.text);
    values["constraints"] = constraints;
    constexpr std::array kMethods{"auto", "slsqp", "cobyla", "bobyqa"};
    values["method"] = kMethods[static_cast<std::size_t>(o.method)];
    values["tolerance"] = o.tolerance;
    values["budget"] = o.budget;
    return values;
}

// The description's values under its own names; gasprops/_plant.py gives them the file's keys.
py::tuple describedValues(const TPlantDescription& plant) {
    py::dict ambient;
    ambient["T"] = plant.ambientT;
    ambient["p"] = plant.ambientP;

    py::dict exergy;
    exergy["net_power"] = orNone(plant.netPower);
    exergy["fuel"] = plant.exergy.fuelStreams;
    exergy["product_net_power"] = plant.exergy.netPowerIsProduct;
    py::list gains;
    for (const auto& gain : plant.exergy.productGains)
        gains.append(py::make_tuple(gain.to, gain.from));
    exergy["product_gains"] = gains;

    py::list streams;
    for (const auto& s : plant.streams) {
        py::dict values;
        values["fluid"] = fluidName(s.fluid);
        values["mix"] = s.composition ? py::cast(summarised(*s.composition)) : py::none();
        values["T"] = orNone(s.T);
        values["p"] = orNone(s.p);
        values["m"] = orNone(s.massFlow);
        values["n"] = orNone(s.molarFlow);
        values["x"] = orNone(s.quality);
        values["cost"] = orNone(s.cost);
        values["cost_lhv"] = orNone(s.costLhv);
        streams.append(py::make_tuple(s.name, values));
    }

    py::list components;
    for (const auto& c : plant.components)
        components.append(py::make_tuple(c.name, componentKeys(c)));
    py::object economics = py::none();
    if (const auto& e = plant.economics) {
        py::dict values;
        for (const auto& [key, value] :
             {std::pair{"crf", e->crf}, std::pair{"interest", e->interest}, std::pair{"life", e->life}})
            if (value)
                values[key] = *value;
        values["maintenance"] = e->maintenance;
        values["hours"] = e->hours;
        if (!e->currency.empty())
            values["currency"] = e->currency;
        economics = values;
    }
    return py::make_tuple(ambient, exergy, streams, components, economics, optimiseValues(plant));
}

// The optimum as dicts: variables (value, lower, upper, at_bound by target), constraints (value,
// bound, active, met by text), the history (a dict per plant solved) and the figures.
py::dict optimumValues(const process::TOptimum& optimum) {
    py::dict result;
    py::dict variables;
    for (const auto& v : optimum.variables) {
        py::dict row;
        row["value"] = v.value;
        row["lower"] = v.lower;
        row["upper"] = v.upper;
        row["at_bound"] = v.atBound;
        variables[py::str(v.target)] = row;
    }
    py::dict constraints;
    for (const auto& c : optimum.constraints) {
        py::dict row;
        row["value"] = c.value;
        row["bound"] = c.bound;
        row["active"] = c.active;
        row["met"] = c.met;
        constraints[py::str(c.text)] = row;
    }
    py::list history;
    for (const auto& e : optimum.history) {
        py::dict row;
        row["variables"] = e.variables;
        row["objective"] = std::isfinite(e.objective) ? py::object(py::float_(e.objective)) : py::none();
        row["violation"] = e.violation;
        row["solved"] = e.solved;
        row["fault"] = e.solved ? py::object(py::none()) : py::object(py::str(e.fault));
        history.append(row);
    }
    result["variables"] = variables;
    result["constraints"] = constraints;
    result["history"] = history;
    result["objective"] = optimum.objective;
    result["value"] = optimum.value;
    result["start_value"] = optimum.startValue;
    result["method"] = optimum.method;
    result["evaluations"] = optimum.evaluations;
    result["iterations"] = optimum.iterations;
    result["reason"] = optimum.reason;
    return result;
}

// A cost, or None where it has no meaning (a cost per exergy of no exergy).
py::object costOrNone(double value) {
    return std::isfinite(value) ? py::object(py::float_(value)) : py::none();
}

// The exergy costs under the keys of the command line's json, and the currency; None without
// economics.
py::object costsOf(const std::optional<process::TPlantCosts>& costs) {
    if (!costs)
        return py::none();
    py::dict streams, components, products, plant;
    for (const auto& s : costs->streams)
        streams[py::str(s.name)] = py::dict(py::arg("c") = costOrNone(s.c), py::arg("C") = costOrNone(s.C));
    for (const auto& c : costs->components)
        components[py::str(c.name)] =
            py::dict(py::arg("Z") = costOrNone(c.Z), py::arg("c_F") = costOrNone(c.cF),
                     py::arg("c_P") = costOrNone(c.cP), py::arg("C_F") = costOrNone(c.CF),
                     py::arg("C_P") = costOrNone(c.CP), py::arg("C_D") = costOrNone(c.CD),
                     py::arg("r") = costOrNone(c.r), py::arg("f") = costOrNone(c.f));
    for (const auto& p : costs->products)
        products[py::str(p.name)] = py::dict(py::arg("c") = costOrNone(p.c), py::arg("C") = costOrNone(p.C));
    plant["C_fuel"] = costs->CFuel;
    plant["Z"] = costs->Z;
    plant["C_products"] = costs->CProducts;
    plant["residual"] = costs->residual;
    py::dict all;
    all["currency"] = costs->currency;
    all["streams"] = streams;
    all["components"] = components;
    all["products"] = products;
    all["plant"] = plant;
    return all;
}

// The results under the keys of the command line's json: streams and components by name, the
// plant's totals (with the json's fuels, by stream, among them) and the solver's last step; and
// each gas stream's Composition.
py::tuple results(const TPlantSolution& solution) {
    py::dict streams;
    py::dict compositions;
    for (const auto& s : solution.streams) {
        py::dict row;
        row["fluid"] = fluidName(s.fluid);
        row["T"] = s.T;
        row["p"] = s.p;
        row["m"] = s.massFlow;
        row["n"] = s.molarFlow;
        row["h"] = s.h;
        row["s"] = s.s;
        row["x"] = orNone(s.quality);
        row["H"] = s.HSensible;
        row["H_total"] = s.HTotal;
        row["ex_flow"] = s.exFlow;
        row["ex_chem"] = s.exChem;
        row["ex_total"] = s.exTotal;
        streams[py::str(s.name)] = row;
        if (s.fluid == TFluid::gas)
            compositions[py::str(s.name)] = summarised(s.composition);
    }

    py::dict components;
    for (std::size_t i = 0; i < solution.components.size(); ++i) {
        const auto& c = solution.components[i];
        const auto& share = solution.table.rows[i];
        py::dict row;
        row["type"] = std::string(componentTypeName(c.type));
        row["inlets"] = c.inlets;
        row["outlets"] = c.outlets;
        row["power"] = orNone(c.power);
        row["heat"] = orNone(c.heat);
        row["ex_F"] = c.exergy.exF;
        row["ex_P"] = c.exergy.exP;
        row["ex_D"] = c.exergy.exD;
        row["epsilon"] = c.exergy.epsilon;
        row["y_D"] = share.yD;
        row["y_D_star"] = share.yDStar;
        components[py::str(c.name)] = row;
    }

    py::dict plant;
    plant["ex_F"] = solution.table.exF;
    plant["ex_P"] = solution.table.exP;
    plant["ex_D"] = solution.table.exD;
    plant["ex_L"] = solution.table.exL;
    plant["epsilon"] = solution.table.epsilon;
    plant["net_power"] = solution.netPower;
    plant["heat_input"] = solution.heatInput;
    plant["first_law_efficiency"] = orNone(solution.firstLawEfficiency);
    py::dict fuels;
    for (const auto& fuel : solution.fuels) {
        py::dict row;
        row["LHV"] = fuel.heat / streams[py::str(fuel.stream)]["n"].cast<double>();
        row["heat_input"] = fuel.heat;
        fuels[py::str(fuel.stream)] = row;
    }
    plant["fuels"] = fuels;
    plant["energy_residual"] = solution.energyResidual;
    plant["exergy_residual"] = solution.exergyResidual;

    py::dict solver;
    solver["iterations"] = solution.iterations;
    solver["residual"] = solution.residual;
    return py::make_tuple(streams, components, plant, solver, compositions, costsOf(solution.costs));
}

} // namespace

void bindPlant(py::module_& m) {
    py::class_<TPlantDescription>(m, "PlantDescription",
                                  "A plant as the core reads it (built by gasprops.Plant; opaque).");
    py::class_<TPlantSolution>(m, "PlantSolution",
                               "A solved plant as the core keeps it, to start the next solve from "
                               "(held by gasprops.PlantResult; opaque).");

    m.def(
        "_read_plant_file", [](const std::filesystem::path& path) { return io::readPlantFile(path); },
        py::arg("path"), "The plant in a plant file; PlantError names the file and line of a fault.");
    m.def("_parse_plant_text", &io::parsePlantText, py::arg("text"), py::arg("source"),
          "The plant in a plant file's text, named source in messages.");
    m.def("_describe_plant", &described, py::arg("streams"), py::arg("components"), py::arg("ambient"),
          py::arg("plant"), py::arg("economics"), py::arg("optimise") = py::none(),
          "The plant the dicts describe (the keys of a plant file's tables); a fault is a PlantError "
          "naming the argument (\"streams['7']: ...\"), a wrong type a PlantTypeError.");
    m.def("_plant_values", &describedValues, py::arg("plant"),
          "(ambient, plant, [(stream, values)], [(component, keys)], economics, optimise) of a description, "
          "None where "
          "nothing is given; a component's keys as a plant file writes them.");
    m.def("_solve_plant", &solve, py::arg("plant"), py::arg("start_plant").none(true),
          py::arg("start").none(true), py::arg("in_python_words"),
          "Solves the plant, from start (a solution of start_plant) when the two plants are the same "
          "network; in_python_words: a fault names its stream or component as the dicts do.");
    m.def(
        "_optimise_plant",
        [](const TPlantDescription& plant) {
            process::TOptimum optimum;
            {
                py::gil_scoped_release unlocked;
                optimum = process::optimisePlant(plant);
            }
            return py::make_tuple(optimumValues(optimum), std::move(optimum.solution));
        },
        py::arg("plant"),
        "(optimum, solution) of the plant's [optimise]: the optimum's figures as dicts and the plant "
        "solved there; PlantError for a plant that does not solve at the start.");
    m.def(
        "_plant_warnings", [](const TPlantSolution& solution) { return solution.warnings; },
        py::arg("solution"), "What the solution warns of: a stream no component touches, ...");
    m.def("_plant_results", &results, py::arg("solution"),
          "(streams, components, plant, solver, compositions, costs) of a solution, as dicts; costs "
          "None without economics.");
}

} // namespace pybinding
