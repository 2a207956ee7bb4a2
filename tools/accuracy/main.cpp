// accuracy: measures the correlations against the NASA references and writes the report.
//
//   accuracy <reference-dir> <report-dir> <validity-header>
//
// Reads nasa9.json and nasa7.json from <reference-dir>; writes accuracy.md and accuracy-*.svg into
// <report-dir> and the validity limits header to <validity-header>.

#include "tools/accuracy/Comparison.h"
#include "tools/accuracy/Figures.h"
#include "tools/accuracy/MarkdownReport.h"
#include "tools/accuracy/Reference.h"
#include "tools/accuracy/ValidityHeader.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

int main(int argc, char** argv) {
    using namespace accuracy;
    if (argc != 4) {
        std::cerr << "usage: accuracy <reference-dir> <report-dir> <validity-header>\n";
        return 2;
    }
    try {
        const std::filesystem::path referenceDir = argv[1];
        const std::filesystem::path reportDir = argv[2];
        // NASA 9 first: the validity limits are taken against it.
        const std::vector<ReferenceSet> sets = {loadNasa9(referenceDir / "nasa9.json"),
                                                loadNasa7(referenceDir / "nasa7.json")};

        std::vector<SpeciesComparison> comparisons;
        std::array<std::optional<double>, kSpeciesCount> limits{};
        for (const Family& family : families())
            for (species::Index species : family.members) {
                comparisons.push_back(compareSpecies(species, sets));
                limits[species] = comparisons.back().against[0].exits[1]; // 5 % of NASA 9
            }

        std::filesystem::create_directories(reportDir);
        writeFile(reportDir / "accuracy.md", accuracyReport(comparisons, sets));
        for (const Family& family : families())
            writeFile(reportDir / figureFileName(family), cpFigure(family, sets));
        writeFile(argv[3], validityLimitsHeader(limits));
    } catch (const std::exception& error) {
        std::cerr << "accuracy: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
