#include "gasprops/Plant.h"

#include "drawing/Painter.h"
#include "figures/PlantFigures.h"
#include "gasprops/Commands.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "process/PlantOptimise.h"
#include "process/PlantSolver.h"
#include "runtime/NumberText.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

namespace gasprops {

namespace {

process::TPlantDescription readPlant(std::string_view file, std::istream& in) {
    if (file == "-") {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return io::parsePlantText(text, "<stdin>");
    }
    return io::readPlantFile(std::string(file));
}

std::string extensionOf(std::string_view output) {
    std::string extension = std::filesystem::path(output).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

bool figureNeedsGui(std::string_view output) {
    const std::string extension = extensionOf(output);
    return extension == ".png" || extension == ".pdf";
}

int runPlantFigure(std::string_view file, const TFigureRequest& request, std::istream& in,
                   std::ostream& err) {
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        // The command line's faults before the plant is solved.
        const auto kind = figures::figureKind(request.kind);
        if (!kind)
            throw io::UsageError("--figure: unknown figure '" + request.kind +
                                 "': flowsheet, exergy, tq or ts");
        if (request.output.empty())
            throw io::UsageError("--figure needs --output FILE (.svg, .png or .pdf)");
        const std::string extension = extensionOf(request.output);
        if (extension != ".svg" && extension != ".png" && extension != ".pdf")
            throw io::UsageError("--output '" + request.output +
                                 "': a figure is written as .svg, .png or .pdf");
        if (!request.component.empty() && *kind != figures::TFigureKind::tq)
            throw io::UsageError("--component is for --figure tq");
        const process::TPlantDescription plant = readPlant(file, in);
        const process::TPlantSolution solution = process::solvePlant(plant);
        for (const auto& warning : solution.warnings)
            diagnostics.warn(warning);
        drawing::writeFigure(figures::plantFigure(*kind, plant, solution, request.component), request.output);
        return kExitSuccess;
    });
}

int runPlant(std::string_view file, io::Format format, std::optional<io::TPlantPart> table, std::istream& in,
             std::ostream& out, std::ostream& err) {
    // A csv file is one table, for a spreadsheet to read: the streams unless another is asked for.
    if (format == io::Format::Csv && !table)
        table = io::TPlantPart::streams;
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        const process::TPlantDescription plant = readPlant(file, in);
        const process::TPlantSolution solution = process::solvePlant(plant);
        for (const auto& warning : solution.warnings)
            diagnostics.warn(warning);
        io::writeReport(out, io::plantReport(solution, table), format);
        return kExitSuccess;
    });
}

int runOptimise(std::string_view file, io::Format format, std::istream& in, std::ostream& out,
                std::ostream& err, std::ostream* progress) {
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        const process::TPlantDescription plant = readPlant(file, in);
        if (!plant.optimisation)
            throw process::PlantError("The plant has no [optimise]: give its variables, their bounds and "
                                      "the quantity to minimise or maximise (docs/guide/optimise.md)");
        // On a terminal: a line per improvement, and below them an indicator of the plants
        // solved, redrawn at most a few times a second and erased at the end.
        process::TImprovement onImprovement;
        process::TEvaluated onEvaluated;
        auto drawn = std::chrono::steady_clock::time_point{};
        constexpr auto kRedraw = std::chrono::milliseconds(200);
        constexpr std::string_view kEraseLine = "\r\033[K";
        if (progress) {
            onImprovement = [&](const process::TEvaluation& best, int evaluation) {
                *progress << kEraseLine << "evaluation " << evaluation << ": "
                          << plant.optimisation->objective << " = " << runtime::numberText(best.objective);
                for (std::size_t i = 0; i < best.variables.size(); ++i)
                    *progress << (i ? ", " : "  at ") << plant.optimisation->variables[i].target << " = "
                              << runtime::numberText(best.variables[i]);
                *progress << '\n' << std::flush;
                drawn = {};
            };
            onEvaluated = [&](int evaluation, int budget) {
                const auto now = std::chrono::steady_clock::now();
                if (now - drawn < kRedraw)
                    return;
                drawn = now;
                *progress << kEraseLine << "solving plant " << evaluation << " of at most " << budget
                          << std::flush;
            };
        }
        const process::TOptimum optimum = process::optimisePlant(plant, onImprovement, onEvaluated);
        if (progress)
            *progress << kEraseLine << std::flush;
        for (const auto& warning : optimum.solution.warnings)
            diagnostics.warn(warning);
        io::writeReport(out, io::optimumReport(optimum), format);
        return kExitSuccess;
    });
}

} // namespace gasprops
