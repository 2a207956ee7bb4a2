#pragma once

// The pictures of a solved plant, each built as a scene (Scene.h):
//   flowsheet  the components as the field's symbols, the streams as arrows with their names, a
//              stream table beside; the layout by Graphviz
//   exergy     the Grassmann diagram: the fuel's exergy entering at the left, the destructions and
//              losses leaving it as bands to the side, the products at the right; widths to scale
//   tq         the temperature against the heat passed in each heat exchanger (or the sections
//              named, stacked), pinch and approach marked
//   ts         the water streams' states on the T-s plane with the saturation dome, the cycle's
//              processes joined in order
// Errors: process::PlantError for a figure the plant cannot have (no exchanger for tq, no water
// for ts, a component named that is not there).

#include "figures/Scene.h"
#include "process/PlantDescription.h"
#include "process/PlantSolver.h"

#include <optional>
#include <string>
#include <string_view>

namespace figures {

enum class TFigureKind { flowsheet, exergy, tq, ts };

// "flowsheet", "exergy", "tq", "ts"; std::nullopt for any other name.
std::optional<TFigureKind> figureKind(std::string_view name);

TScene flowsheet(const process::TPlantDescription& plant, const process::TPlantSolution& solution);
TScene exergyFlow(const process::TPlantDescription& plant, const process::TPlantSolution& solution);
// `component`: one exchanger, or a boiler section whose whole boiler is drawn; empty: every
// exchanger of the plant, a panel each.
TScene temperatureHeat(const process::TPlantDescription& plant, const process::TPlantSolution& solution,
                       const std::string& component = {});
TScene temperatureEntropy(const process::TPlantDescription& plant, const process::TPlantSolution& solution);

// The figure of that kind; `component` only for tq.
TScene plantFigure(TFigureKind kind, const process::TPlantDescription& plant,
                   const process::TPlantSolution& solution, const std::string& component = {});

} // namespace figures
