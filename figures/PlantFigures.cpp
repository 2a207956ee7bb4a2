/*
 * Maps a figure's name to its kind, and a kind to the builder that draws the solved plant as a
 * scene.
 */
#include "figures/PlantFigures.h"

namespace figures {

std::optional<TFigureKind> figureKind(std::string_view name) {
    if (name == "flowsheet")
        return TFigureKind::flowsheet;
    if (name == "exergy")
        return TFigureKind::exergy;
    if (name == "tq")
        return TFigureKind::tq;
    if (name == "ts")
        return TFigureKind::ts;
    // Matching is exact and case-sensitive, so "TQ" ends here too.
    return std::nullopt;
}

TScene plantFigure(TFigureKind kind, const process::TPlantDescription& plant,
                   const process::TPlantSolution& solution, const std::string& component) {
    switch (kind) {
    case TFigureKind::flowsheet:
        return flowsheet(plant, solution);
    case TFigureKind::exergy:
        return exergyFlow(plant, solution);
    case TFigureKind::tq:
        return temperatureHeat(plant, solution, component);
    case TFigureKind::ts:
        return temperatureEntropy(plant, solution);
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the scene is then 0
    // × 0 without shapes.
    return {};
}

} // namespace figures
