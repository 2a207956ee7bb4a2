// gasprops plant --figure as a user runs it: each file format written, the same bytes from two runs,
// and each faulty command line with its message and exit status.

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kCgam = std::string(ZANDRIL_EXAMPLES_DIR) + "/cgam.toml";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FigureFiles : public testing::TestWithParam<const char*> {};

// Each format by its extension, its signature at the start, the same bytes from several processes
// (a PDF carries no date, and its fonts come in the same order whatever the process's hash seed),
// nothing on standard output: the figure takes the report's place.
TEST_P(FigureFiles, SameBytesFromEveryRun) {
    const std::string extension = GetParam();
    const auto directory = std::filesystem::path(testing::TempDir()) / ("figure-" + extension.substr(1));
    std::filesystem::create_directories(directory);
    // Four runs: a difference that comes with one run in two shows seven times in eight.
    constexpr int kRuns = 4;
    std::string bytes[kRuns];
    for (int run = 0; run < kRuns; ++run) {
        const auto path = directory / ("cgam-" + std::to_string(run) + extension);
        const TRun result = runGasprops({"plant", kCgam, "--figure", "flowsheet", "--output", path.string()});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        bytes[run] = fileBytes(path);
    }
    const std::string signature = extension == ".svg" ? "<?xml" : extension == ".png" ? "\x89PNG" : "%PDF";
    EXPECT_EQ(bytes[0].substr(0, signature.size()), signature);
    EXPECT_GT(bytes[0].size(), 1000u);
    for (int run = 1; run < kRuns; ++run)
        EXPECT_TRUE(bytes[run] == bytes[0]) << extension << ": run " << run << " differs from the first";
}

INSTANTIATE_TEST_SUITE_P(Cli, FigureFiles, testing::Values(".svg", ".png", ".pdf"),
                         [](const auto& info) { return std::string(info.param + 1); });

class FigureErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FigureErrors, MessageAndExitStatus) {
    std::vector<std::string> arguments = {"plant", kCgam};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    expectFailed(runGasprops(arguments), GetParam().err, GetParam().status);
}

const std::string kOutput = testing::TempDir() + "/unwritten.svg";

const ErrorCase kFigureErrors[] = {
    {"unknown_kind",
     {"--figure", "sankey", "--output", kOutput},
     "gasprops: --figure: unknown figure 'sankey': flowsheet, exergy, tq or ts\n" + kRunHelp,
     2},
    {"no_output",
     {"--figure", "flowsheet"},
     "gasprops: --figure needs --output FILE (.svg, .png or .pdf)\n" + kRunHelp,
     2},
    {"unknown_extension",
     {"--figure", "flowsheet", "--output", "cgam.jpg"},
     "gasprops: --output 'cgam.jpg': a figure is written as .svg, .png or .pdf\n" + kRunHelp,
     2},
    {"no_extension",
     {"--figure", "flowsheet", "--output", "cgam"},
     "gasprops: --output 'cgam': a figure is written as .svg, .png or .pdf\n" + kRunHelp,
     2},
    {"unknown_component",
     {"--figure", "tq", "--component", "HRSG", "--output", kOutput},
     "gasprops: The T-Q diagram: no component is named 'HRSG'\n",
     1},
    {"component_for_another_kind",
     {"--figure", "flowsheet", "--component", "APH", "--output", kOutput},
     "gasprops: --component is for --figure tq\n" + kRunHelp,
     2},
    {"output_without_figure",
     {"--output", kOutput},
     "gasprops: --output and --component are for --figure\n" + kRunHelp,
     2},
    {"figure_and_format",
     {"--figure", "flowsheet", "--output", kOutput, "--format", "json"},
     "gasprops: --format excludes --figure\n" + kRunHelp,
     2},
    {"unwritable_file",
     {"--figure", "flowsheet", "--output", "/nonexistent/cgam.svg"},
     "gasprops: cannot write '/nonexistent/cgam.svg': No such file or directory\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Cli, FigureErrors, testing::ValuesIn(kFigureErrors),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
