#include "Plant.h"

#include "Composition.h"

#include "io/PlantFile.h"
#include "process/PlantSolver.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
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

// A description built from the package's dicts has no file, so its messages name no lines.
void forgetLines(TPlantDescription& plant) {
    plant.netPowerLine = 0;
    for (auto& stream : plant.streams)
        stream.line = 0;
    for (auto& component : plant.components)
        component.line = 0;
}

TPlantDescription parsed(std::string_view text, std::string_view source, bool keepLines) {
    TPlantDescription plant = io::parsePlantText(text, source);
    if (!keepLines)
        forgetLines(plant);
    return plant;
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

TPlantSolution solve(const TPlantDescription& plant, const TPlantDescription* startPlant,
                     const TPlantSolution* start) {
    const bool fromStart = startPlant && start && sameNetwork(plant, *startPlant);
    py::gil_scoped_release unlocked;
    return solvePlant(plant, fromStart ? start : nullptr);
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
        streams.append(py::make_tuple(s.name, values));
    }

    py::list components;
    for (const auto& c : plant.components) {
        py::dict parameters;
        for (const auto& [key, value] : c.parameters)
            parameters[py::str(key)] = value;
        components.append(
            py::make_tuple(c.name, std::string(componentTypeName(c.type)), c.inlets, c.outlets, parameters));
    }
    return py::make_tuple(ambient, exergy, streams, components);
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
    return py::make_tuple(streams, components, plant, solver, compositions);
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
    m.def("_parse_plant_text", &parsed, py::arg("text"), py::arg("source"), py::arg("keep_lines"),
          "The plant in a plant file's text, named source in messages; without keep_lines the "
          "solver's messages name no lines.");
    m.def("_plant_values", &describedValues, py::arg("plant"),
          "(ambient, plant, [(stream, values)], [(component, type, inlets, outlets, parameters)]) "
          "of a description, None where nothing is given.");
    m.def("_solve_plant", &solve, py::arg("plant"), py::arg("start_plant").none(true),
          py::arg("start").none(true),
          "Solves the plant, from start (a solution of start_plant) when the two plants are the same "
          "network.");
    m.def("_plant_results", &results, py::arg("solution"),
          "(streams, components, plant, solver, compositions) of a solution, as dicts.");
}

} // namespace pybinding
