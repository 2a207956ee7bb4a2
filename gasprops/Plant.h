#pragma once

#include "io/PlantReport.h"
#include "io/Report.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// gasprops plant: a plant file (docs/plant-file.md) read, solved as a network
// (process::solvePlant) and written as its report (io/PlantReport.h). Same streams, diagnostics and
// exit statuses as the other commands: a file that cannot be read, or a plant that cannot be
// solved, ends with its message (naming the stream or component, and the line where there is one)
// and status 1.

namespace gasprops {

// `file` is a path, or "-" for the plant's text on `in`; `table` a part of the report to write
// alone, which csv always does (the streams when none is named).
int runPlant(std::string_view file, io::Format format, std::optional<io::TPlantPart> table, std::istream& in,
             std::ostream& out, std::ostream& err);

// gasprops plant --figure: the plant solved once (its warnings printed) and drawn as a figure of
// `kind` (figures/PlantFigures.h) into `output`, SVG, PNG or PDF by its extension; nothing on
// standard output. PNG and PDF need a QGuiApplication, for the fonts (figureNeedsGui).
struct TFigureRequest {
    std::string kind;      // flowsheet, exergy, tq or ts
    std::string output;    // the file
    std::string component; // tq only: the exchanger or boiler section
};

int runPlantFigure(std::string_view file, const TFigureRequest& request, std::istream& in, std::ostream& err);
bool figureNeedsGui(std::string_view output);

// gasprops optimise: a plant file with [optimise] read, its decision variables optimised
// (process::optimisePlant) and written as the optimum's report then the plant's at the optimum
// (io::optimumReport). `progress` (standard error on a terminal) gets a line per improvement;
// none when it is null.
int runOptimise(std::string_view file, io::Format format, std::istream& in, std::ostream& out,
                std::ostream& err, std::ostream* progress);

} // namespace gasprops
