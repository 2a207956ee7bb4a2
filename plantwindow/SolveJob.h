#pragma once

#include "figures/PlantFigures.h"
#include "io/Report.h"
#include "process/PlantDescription.h"
#include "process/PlantSolver.h"

#include <atomic>
#include <optional>
#include <string>

// What the window shows of a plant file, made in one piece on a worker thread: the plant read from
// the file's text, solved, its report (the command line's tables) and its figures (the T-Q
// diagram of every exchanger; the window draws one exchanger's when it is selected).

namespace plantwindow {

// A figure, or why the plant cannot have it (no water for a T-s diagram), or none drawn for a
// plant too large for it.
struct TFigure {
    figures::TScene scene;
    std::string error;
    bool tooLarge = false;
};

// Above this many components the flowsheet and the T-Q diagram of every exchanger (a panel each)
// are not drawn: the flowsheet's layout grows with the square of the plant (0.5 s at 200
// exchangers, 2 s at 400, minutes at thousands) and neither would be readable. The tables show
// every component, and one exchanger's T-Q diagram is drawn when it is selected.
inline constexpr std::size_t kDrawnUpTo = 200;

struct TSolvedFile {
    std::string text; // the file's text as solved
    process::TPlantDescription plant;
    process::TPlantSolution solution;
    io::TReport report;
    TFigure flowsheet;
    TFigure exergy;
    TFigure temperatureHeat; // every exchanger's
    TFigure temperatureEntropy;
};

// The figure of that kind, or its error.
TFigure figureOf(figures::TFigureKind kind, const process::TPlantDescription& plant,
                 const process::TPlantSolution& solution, const std::string& component = {});

// The plant in `text` (named `source` in messages) solved and reported. process::PlantError for a
// plant that cannot be read or solved, process::PlantCancelled once `cancel` is set.
TSolvedFile solveText(std::string text, const std::string& source, const std::atomic<bool>* cancel);

// The line of the plant file a fault lies on: its site's; 0 where it has none, as for a plant
// over-specified by givens on many lines, whose message names each with its line.
int faultLine(const std::exception& fault);

} // namespace plantwindow
