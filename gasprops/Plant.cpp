#include "gasprops/Plant.h"

#include "gasprops/Commands.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "process/PlantOptimise.h"
#include "process/PlantSolver.h"
#include "runtime/NumberText.h"

#include <chrono>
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

} // namespace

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
