#include "plantwindow/SolveJob.h"

#include "figures/PlantFigures.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"

namespace plantwindow {

TFigure figureOf(figures::TFigureKind kind, const process::TPlantDescription& plant,
                 const process::TPlantSolution& solution, const std::string& component) {
    try {
        return {figures::plantFigure(kind, plant, solution, component), {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

TSolvedFile solveText(std::string text, const std::string& source, const std::atomic<bool>* cancel) {
    TSolvedFile solved;
    solved.text = std::move(text);
    solved.plant = io::parsePlantText(solved.text, source);
    process::throwIfCancelled(cancel);
    solved.solution = process::solvePlant(solved.plant, nullptr, cancel);
    solved.report = io::plantReport(solved.solution);
    process::throwIfCancelled(cancel);
    using figures::TFigureKind;
    for (auto [kind, figure] :
         {std::pair{TFigureKind::flowsheet, &solved.flowsheet},
          std::pair{TFigureKind::exergy, &solved.exergy}, std::pair{TFigureKind::tq, &solved.temperatureHeat},
          std::pair{TFigureKind::ts, &solved.temperatureEntropy}}) {
        if ((kind == TFigureKind::flowsheet || kind == TFigureKind::tq) &&
            solved.plant.components.size() > kDrawnUpTo) {
            figure->tooLarge = true;
            continue;
        }
        *figure = figureOf(kind, solved.plant, solved.solution);
        process::throwIfCancelled(cancel);
    }
    return solved;
}

int faultLine(const std::exception& fault) {
    const auto* plantError = dynamic_cast<const process::PlantError*>(&fault);
    return plantError ? plantError->site().line : 0;
}

} // namespace plantwindow
