#include "gasprops/Plant.h"

#include "gasprops/Commands.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "process/PlantSolver.h"

#include <iterator>
#include <string>

namespace gasprops {

int runPlant(std::string_view file, io::Format format, std::optional<io::TPlantPart> table, std::istream& in,
             std::ostream& out, std::ostream& err) {
    // A csv file is one table, for a spreadsheet to read: the streams unless another is asked for.
    if (format == io::Format::Csv && !table)
        table = io::TPlantPart::streams;
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        process::TPlantDescription plant;
        if (file == "-") {
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            plant = io::parsePlantText(text, "<stdin>");
        } else {
            plant = io::readPlantFile(std::string(file));
        }
        const process::TPlantSolution solution = process::solvePlant(plant);
        for (const auto& warning : solution.warnings)
            diagnostics.warn(warning);
        io::writeReport(out, io::plantReport(solution, table), format);
        return kExitSuccess;
    });
}

} // namespace gasprops
