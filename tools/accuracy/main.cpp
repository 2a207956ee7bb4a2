// accuracy: measures the correlations against the NASA references and writes what it finds.
//
//   accuracy report <reference-dir> <report-dir>    accuracy.md and accuracy-*.svg into <report-dir>
//   accuracy limits <reference-dir> <header>        the cp validity limits as a C++ header
//
// Reads nasa9.json and nasa7.json from <reference-dir>.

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
#include <string_view>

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
    const std::string_view command = argc == 4 ? argv[1] : "";
    if (command != "report" && command != "limits") {
        std::cerr << "usage: accuracy report <reference-dir> <report-dir>\n"
                     "       accuracy limits <reference-dir> <header>\n";
        return 2;
    }
    try {
        const std::filesystem::path referenceDir = argv[2];
        const std::filesystem::path output = argv[3];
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

        if (command == "limits") {
            if (output.has_parent_path())
                std::filesystem::create_directories(output.parent_path());
            writeFile(output, validityLimitsHeader(limits));
        } else {
            std::filesystem::create_directories(output);
            writeFile(output / "accuracy.md", accuracyReport(comparisons, sets));
            for (const Family& family : families())
                writeFile(output / figureFileName(family), cpFigure(family, sets));
        }
    } catch (const std::exception& error) {
        std::cerr << "accuracy: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
