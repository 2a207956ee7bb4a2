// Plants from arbitrary bytes, read and solved. Whatever the bytes, the reader and the solver
// return a solution or throw PlantError (the documented error of both); a solution holds no NaN
// or infinity, and its report can be written in every format. A crash, a hang (-timeout) or an
// exception of any other type is a fault.
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "process/PlantSolver.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool finite(double value) { return std::isfinite(value); }

void checkBalance(const process::TExergyBalance& e) {
    require(finite(e.exF) && finite(e.exP) && finite(e.exD) && finite(e.epsilon));
}

void checkSolution(const process::TPlantSolution& s) {
    for (const process::TStreamResult& r : s.streams) {
        require(finite(r.T) && finite(r.p) && finite(r.massFlow) && finite(r.molarFlow) && finite(r.h) &&
                finite(r.s) && finite(r.exFlow) && finite(r.exChem) && finite(r.exTotal));
        require(!r.quality || finite(*r.quality));
        for (const double x : r.composition)
            require(finite(x));
    }
    for (const process::TComponentResult& c : s.components) {
        require(!c.power || finite(*c.power));
        require(!c.heat || finite(*c.heat));
        checkBalance(c.exergy);
    }
    for (const process::TPlantRow& row : s.table.rows) {
        checkBalance(row.exergy);
        require(finite(row.yD) && finite(row.yDStar));
    }
    require(finite(s.table.exF) && finite(s.table.exP) && finite(s.table.exD) && finite(s.table.exL) &&
            finite(s.table.epsilon));
    require(finite(s.netPower) && finite(s.residual) && finite(s.energyResidual) && finite(s.exergyResidual));
    for (const double x : s.unknowns)
        require(finite(x));
    if (s.costs) {
        for (const process::TStreamCost& c : s.costs->streams)
            require(finite(c.C) && c.C >= 0);
        for (const process::TComponentCost& c : s.costs->components)
            require(finite(c.Z) && c.Z >= 0 && finite(c.CF) && finite(c.CP));
        require(finite(s.costs->CFuel) && finite(s.costs->Z) && finite(s.costs->CProducts));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    process::TPlantDescription plant;
    try {
        plant = io::parsePlantText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    } catch (const process::PlantError&) {
        return 0;
    }
    try {
        const process::TPlantSolution solution = process::solvePlant(plant);
        checkSolution(solution);
        // Solved again from its own solution, it stays solved.
        checkSolution(process::solvePlant(plant, &solution));
        std::ostringstream out;
        for (const io::Format format :
             {io::Format::Table, io::Format::Csv, io::Format::Json, io::Format::Markdown})
            io::writeReport(out, io::plantReport(solution), format);
    } catch (const process::PlantError&) {
    }
    return 0;
}
