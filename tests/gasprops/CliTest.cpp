// gasprops as a user runs it: the real executable, its output, its messages and its exit status.

#include "RunProgram.h"
#include "tests/support/Compositions.h"

#include "accuracy/ValidityLimits.h"
#include "io/Inputs.h"
#include "io/Text.h"
#include "mixture/TgmistE.h"
#include "presentation/ShownQuantities.h"
#include "runtime/NumberText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using species::CO2;
using species::H2O;
using species::N2atm;
using species::O2;

// The text reads back, by the C library's conversion, to exactly `value`.
void expectReadsBack(const std::string& text, double value, const std::string& what) {
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << what << ": " << text;
    EXPECT_EQ(read, value) << what << ": " << text;
}

std::string windowText(double value, int width, int decimals) {
    return runtime::formatFixed(value, width, decimals, ".");
}

std::string trimmed(const std::string& text) { return text.substr(text.find_first_not_of(' ')); }

// A quantity as the window shows it: its key, the field's text and the unit cell beside it.
struct Shown {
    std::string key;
    std::string text;
    std::string unit;
};

// What the window shows for a composition and a state, built from the calculator's own operations
// and the window's formats: Edit21, Emol, then Edit43 to Edit56.
std::vector<Shown> windowShows(const TComposition& c, double T, double p) {
    std::vector<Shown> shown = {
        {"sum", windowText(FractionSum(c), kSummaryWidth, kSummaryDecimals), ""},
        {"M", windowText(MixMolarMass(c), kSummaryWidth, kSummaryDecimals), "kg/kmol"},
    };
    const TPropertySet r = MixProperties(c, T, p);
    for (const TShownQuantity& q : kShownQuantities)
        shown.push_back(
            {std::string(q.key), windowText(r.*q.value, q.width, q.decimals), std::string(q.unit)});
    return shown;
}

struct WindowCase {
    const char* name;
    const char* mix;
    TComposition c;
    const char* T;
    const char* p;
    double Tvalue;
    double pvalue;
};

void PrintTo(const WindowCase& state, std::ostream* out) { *out << state.name; }

const WindowCase kWindowCases[] = {
    {"air_opening_state", "air", composition({{N2atm, 0.7901}, {O2, 0.2099}}), "298.15", "101.325", 298.15,
     101.325},
    {"flue_gas_1500K", "N2atm=0.72,O2=0.03,CO2=0.1,H2O=0.15",
     composition({{N2atm, 0.72}, {O2, 0.03}, {CO2, 0.1}, {H2O, 0.15}}), "1500", "101.325", 1500, 101.325},
    {"all_fractions_zero", "N2atm=0,O2=0", TComposition{}, "500", "200", 500, 200},
    {"fractions_sum_to_2", "N2atm=1.5802,O2=0.4198", composition({{N2atm, 1.5802}, {O2, 0.4198}}), "800",
     "500", 800, 500},
};

class WindowTexts : public testing::TestWithParam<WindowCase> {
protected:
    TRun run(std::initializer_list<std::string> options) const {
        std::vector<std::string> arguments = {"state",      "--mix", GetParam().mix, "-T",
                                              GetParam().T, "-p",    GetParam().p};
        arguments.insert(arguments.end(), options);
        return runGasprops(arguments);
    }
    std::vector<Shown> expected() const {
        return windowShows(GetParam().c, GetParam().Tvalue, GetParam().pvalue);
    }
};

// The table format: a line per quantity, its key, the window's text with its own leading blanks,
// and its unit; the texts end in one column.
TEST_P(WindowTexts, TableLinesHoldTheWindowsTexts) {
    const TRun result = run({"--digits", "window"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto shown = expected();
    const auto output = lines(result.out);
    ASSERT_EQ(output.size(), shown.size()) << result.out;
    std::size_t valueEnd = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string& line = output[i];
        const std::string suffix = shown[i].text + (shown[i].unit.empty() ? "" : " " + shown[i].unit);
        ASSERT_TRUE(line.starts_with(shown[i].key + " ")) << line;
        ASSERT_TRUE(line.ends_with(suffix)) << line << " | expected the text '" << shown[i].text << "'";
        const auto gap = line.substr(shown[i].key.size(), line.size() - shown[i].key.size() - suffix.size());
        EXPECT_EQ(gap.find_first_not_of(' '), std::string::npos) << line;
        const std::size_t end = line.size() - suffix.size() + shown[i].text.size();
        if (i == 0)
            valueEnd = end;
        EXPECT_EQ(end, valueEnd) << line;
    }
}

// csv and json with the window's digits: the same texts without their leading blanks.
TEST_P(WindowTexts, CsvAndJsonWithWindowDigitsHoldTheTrimmedTexts) {
    const auto shown = expected();
    const TRun csv = run({"--format", "csv", "--digits", "window"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto records = csvRecords(csv.out);
    ASSERT_EQ(records.size(), shown.size() + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"quantity", "value", "unit"}));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(records[i + 1],
                  (std::vector<std::string>{shown[i].key, trimmed(shown[i].text), shown[i].unit}));

    const TRun json = run({"--format", "json", "--digits", "window"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    ASSERT_EQ(object.size(), shown.size());
    for (const Shown& quantity : shown)
        EXPECT_EQ(object.at(quantity.key), trimmed(quantity.text)) << quantity.key;
}

// Without --digits, csv and json carry the shortest texts that read back to the very doubles the
// calculation produced.
TEST_P(WindowTexts, ShortestTextsReadBackToTheSameDoubles) {
    const TPropertySet r = MixProperties(GetParam().c, GetParam().Tvalue, GetParam().pvalue);
    const TRun csv = run({"--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto records = csvRecords(csv.out);
    ASSERT_EQ(records.size(), 17u);
    expectReadsBack(records[1][1], FractionSum(GetParam().c), "sum");
    expectReadsBack(records[2][1], MixMolarMass(GetParam().c), "M");
    for (std::size_t i = 0; i < kShownQuantities.size(); ++i)
        expectReadsBack(records[i + 3][1], r.*kShownQuantities[i].value, records[i + 3][0]);

    const TRun json = run({"--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    for (const TShownQuantity& q : kShownQuantities)
        EXPECT_EQ(object.at(std::string(q.key)).get<double>(), r.*q.value) << q.key;
}

INSTANTIATE_TEST_SUITE_P(States, WindowTexts, testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's opening state, pinned as texts. v = 8.3142·298.15/101.325 = 24.4646,
// u = h - R·T = -2478.9, hf = 0.7901·(-157.408) = -124.368, the chemical exergy
// 1378.472 - 1273.708 = 104.764 (the catalogue's constants); h, s and the flow exergy vanish at
// the dead state and show no minus sign; cp from the correlations, k = 29.081/20.767.
TEST(WindowTexts, OpeningStateOfTheWindow) {
    const TRun result = runGasprops(
        {"state", "--mix", "air", "-T", "298.15", "-p", "101.325", "--format", "csv", "--digits", "window"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "quantity,value,unit\n"
                          "sum,1.000,\n"
                          "M,28.961,kg/kmol\n"
                          "T,298.15,K\n"
                          "p,101.325,kPa\n"
                          "v,24.465,m3/kmol\n"
                          "u,-2478.9,kJ/kmol\n"
                          "h,0.0,kJ/kmol\n"
                          "hf,-124.4,kJ/kmol\n"
                          "h_total,-124.4,kJ/kmol\n"
                          "s,0.00,kJ/kmolK\n"
                          "ex_flow,0.0,kJ/kmol\n"
                          "ex_chem,104.8,kJ/kmol\n"
                          "ex_total,104.8,kJ/kmol\n"
                          "cp,29.081,kJ/kmolK\n"
                          "cv,20.767,kJ/kmolK\n"
                          "k,1.40,\n");
}

TEST(WindowTexts, TableFormatOfTheOpeningState) {
    const TRun result = runGasprops({"state", "--mix", "N2atm=0.7901,O2=0.2099", "-T", "298.15"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto output = lines(result.out);
    ASSERT_EQ(output.size(), 16u);
    EXPECT_EQ(output[0], "sum             1.000");
    EXPECT_EQ(output[1], "M              28.961 kg/kmol");
    EXPECT_EQ(output[2], "T              298.15 K");
    EXPECT_EQ(output[3], "p             101.325 kPa");
    EXPECT_EQ(output[15], "k                1.40");
}

TEST(Table, AirFrom300To1800K) {
    const TRun result = runGasprops({"table", "--mix", "air", "-T", "300:1800:50", "--format", "csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    // 1800 K lies above 1773.15 K, the end of the correlations' range: a warning, no error.
    EXPECT_NE(result.err.find("gasprops: warning: T = 1800 K lies outside 250 K to 1773.15 K, the range the "
                              "correlations were made for\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("warning: T = 1750"), std::string::npos) << result.err;

    const auto records = csvRecords(result.out);
    ASSERT_EQ(records.size(), 32u); // the header and 300, 350, ..., 1800 K
    std::vector<std::string> header = {"sum", "M"};
    for (const TShownQuantity& q : kShownQuantities)
        header.emplace_back(q.key);
    header.emplace_back("error");
    EXPECT_EQ(records[0], header);

    const TComposition air = composition({{N2atm, 0.7901}, {O2, 0.2099}});
    for (std::size_t row = 1; row < records.size(); ++row) {
        const double T = 300 + 50 * static_cast<double>(row - 1);
        const TPropertySet r = MixProperties(air, T, 101.325);
        ASSERT_EQ(records[row].size(), header.size());
        expectReadsBack(records[row][0], FractionSum(air), "sum");
        expectReadsBack(records[row][1], MixMolarMass(air), "M");
        for (std::size_t i = 0; i < kShownQuantities.size(); ++i)
            expectReadsBack(records[row][i + 2], r.*kShownQuantities[i].value, header[i + 2]);
        EXPECT_EQ(records[row].back(), "");
    }
}

// For each pressure the temperatures in turn; the table format writes the window's texts under a
// line of keys and a line of units.
TEST(Table, PressuresOuterTemperaturesInner) {
    const TRun result = runGasprops({"table", "--mix", "air", "-T", "300:400:100", "-p", "100:200:100"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto output = lines(result.out);
    ASSERT_EQ(output.size(), 6u);
    EXPECT_TRUE(output[0].starts_with("      sum         M            T            p            v"))
        << output[0];
    EXPECT_TRUE(output[1].starts_with("            kg/kmol            K          kPa      m3/kmol"))
        << output[1];
    const std::pair<const char*, const char*> states[] = {
        {"300.00", "100.000"}, {"400.00", "100.000"}, {"300.00", "200.000"}, {"400.00", "200.000"}};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(output[i + 2].starts_with(std::string("    1.000    28.961       ") + states[i].first +
                                              "      " + states[i].second))
            << output[i + 2];
}

// A failed state keeps its row with T, p and the message; the others are computed.
TEST(Table, FailedStateKeepsItsRow) {
    const TRun result = runGasprops({"table", "--mix", "air", "-T", "0:300:300", "--format", "json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "gasprops: T = 0 K, p = 101.325 kPa: Invalid floating point operation\n");
    const auto rows = nlohmann::json::parse(result.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], nlohmann::json::parse(
                           R"({"T": 0, "p": 101.325, "error": "Invalid floating point operation"})"));
    EXPECT_EQ(rows[1].at("T"), 300);
    EXPECT_FALSE(rows[1].contains("error"));
}

const char* const kBatchInput = "N2atm,O2,CO2,H2O,T,p\r\n"
                                "0.7901,0.2099,0,0,298.15,101.325\r\n"
                                "abc,0.2099,0,0,300,101.325\r\n"
                                "\r\n"
                                "0.72,0.03,0.1,0.15,1500,101.325\r\n"
                                "0.7901,0.2099,0,0,0,101.325\r\n"
                                "0.7901,0.2099,0,0,300,0\r\n"
                                "0.7901,0.2099,0,0,300\r\n"
                                "\"0.7901\",\" 0.2099 \",0,0,1e400,101.325\r\n"
                                "\"0.79\",\" 0.21 \",0,0,400,200\r\n";

struct BatchRow {
    std::vector<std::string> input;
    TComposition c;
    double T;
    double p;
    const char* error; // nullptr for a computed row
};

const BatchRow kBatchRows[] = {
    {{"0.7901", "0.2099", "0", "0", "298.15", "101.325"},
     composition({{N2atm, 0.7901}, {O2, 0.2099}}),
     298.15,
     101.325,
     nullptr},
    {{"abc", "0.2099", "0", "0", "300", "101.325"}, {}, 0, 0, "'abc' is not a valid floating point value"},
    {{"0.72", "0.03", "0.1", "0.15", "1500", "101.325"},
     composition({{N2atm, 0.72}, {O2, 0.03}, {CO2, 0.1}, {H2O, 0.15}}),
     1500,
     101.325,
     nullptr},
    {{"0.7901", "0.2099", "0", "0", "0", "101.325"}, {}, 0, 0, "Invalid floating point operation"},
    {{"0.7901", "0.2099", "0", "0", "300", "0"}, {}, 0, 0, "Floating point division by zero"},
    {{"0.7901", "0.2099", "0", "0", "300", ""}, {}, 0, 0, "the row has 5 fields, the header 6"},
    {{"0.7901", " 0.2099 ", "0", "0", "1e400", "101.325"}, {}, 0, 0, "Floating point overflow"},
    {{"0.79", " 0.21 ", "0", "0", "400", "200"}, composition({{N2atm, 0.79}, {O2, 0.21}}), 400, 200, nullptr},
};

// Every row written back with its quantities or its message, good and bad rows side by side;
// each failure on standard error with the line it began on; exit status 1.
void expectBatchResult(const TRun& result) {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "gasprops: line 3: 'abc' is not a valid floating point value\n"
                          "gasprops: line 6: Invalid floating point operation\n"
                          "gasprops: line 7: Floating point division by zero\n"
                          "gasprops: line 8: the row has 5 fields, the header 6\n"
                          "gasprops: line 9: Floating point overflow\n");
    const auto records = csvRecords(result.out);
    ASSERT_EQ(records.size(), std::size(kBatchRows) + 1);
    std::vector<std::string> header = {"N2atm", "O2", "CO2", "H2O", "T", "p", "sum", "M"};
    for (const TShownQuantity& q : kShownQuantities)
        if (q.key != "T" && q.key != "p")
            header.emplace_back(q.key);
    header.emplace_back("error");
    EXPECT_EQ(records[0], header);
    for (std::size_t row = 0; row < std::size(kBatchRows); ++row) {
        const BatchRow& expected = kBatchRows[row];
        const auto& record = records[row + 1];
        ASSERT_EQ(record.size(), header.size());
        EXPECT_EQ(std::vector<std::string>(record.begin(), record.begin() + 6), expected.input);
        if (expected.error != nullptr) {
            for (std::size_t i = 6; i + 1 < record.size(); ++i)
                EXPECT_EQ(record[i], "") << header[i];
            EXPECT_EQ(record.back(), expected.error);
            continue;
        }
        const TPropertySet r = MixProperties(expected.c, expected.T, expected.p);
        expectReadsBack(record[6], FractionSum(expected.c), "sum");
        expectReadsBack(record[7], MixMolarMass(expected.c), "M");
        std::size_t column = 8;
        for (const TShownQuantity& q : kShownQuantities)
            if (q.key != "T" && q.key != "p")
                expectReadsBack(record[column++], r.*q.value, std::string(q.key));
        EXPECT_EQ(record.back(), "");
    }
}

TEST(Batch, GoodAndBadRowsFromStandardInput) { expectBatchResult(runGasprops({"batch", "-"}, kBatchInput)); }

TEST(Batch, GoodAndBadRowsFromAFile) {
    // One file per test process, so that two runs of the suite on one machine never share it.
    const std::string path = testing::TempDir() + "gasprops-batch-input-" + std::to_string(getpid()) + ".csv";
    std::ofstream(path, std::ios::binary) << kBatchInput;
    expectBatchResult(runGasprops({"batch", path}));
    std::remove(path.c_str());
}

// The rows computed on several threads: the output of one job.
TEST(Batch, GoodAndBadRowsOnThreeJobs) {
    expectBatchResult(runGasprops({"batch", "-", "--jobs", "3"}, kBatchInput));
}

TEST(Batch, JsonRowsCarryTheirLineAndInput) {
    const TRun result = runGasprops({"batch", "-", "--format", "json", "--digits", "window"},
                                    "O2, N2atm ,T,p\n0.2099,0.7901,298.15,101.325\n1,0,-5,101.325\n");
    EXPECT_EQ(result.status, 1);
    const auto rows = nlohmann::json::parse(result.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("line"), 2);
    EXPECT_EQ(
        rows[0].at("input"),
        nlohmann::json::parse(R"({"O2": "0.2099", " N2atm ": "0.7901", "T": "298.15", "p": "101.325"})"));
    EXPECT_EQ(rows[0].at("M"), "28.961");
    EXPECT_EQ(rows[0].at("k"), "1.40");
    EXPECT_EQ(rows[1].at("line"), 3);
    EXPECT_EQ(rows[1].at("error"), "Invalid floating point operation");
}

TEST(Batch, BreakdownColumnsAddUpToTheirTotals) {
    const TRun result = runGasprops({"batch", "-", "--breakdown"}, "CH4,O2,N2atm,T,p\n0.1,0.2,0.7,900,350\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto records = csvRecords(result.out);
    ASSERT_EQ(records.size(), 2u);
    std::map<std::string, double> value;
    for (std::size_t i = 0; i + 1 < records[0].size(); ++i)
        value[records[0][i]] = std::strtod(records[1][i].c_str(), nullptr);
    // Each pair is two doubles of the size of its total, added once: a few units in the last place.
    EXPECT_NEAR(value["ex_chem_species"] + value["ex_chem_mixing"], value["ex_chem"], 1e-9);
    EXPECT_NEAR(value["ex_flow_thermal"] + value["ex_flow_mech"], value["ex_flow"], 1e-9);
}

// Warnings go to standard error, each once however many states draw it, and change no result.
TEST(Warnings, OncePerRunAndNoChangeToTheResult) {
    const TRun warned =
        runGasprops({"table", "--mix", "N2atm=1.5802,O2=0.4198", "-T", "240:260:10", "--format", "csv"});
    ASSERT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "gasprops: warning: the fractions sum to 2, not 1; they are used as typed\n"
                          "gasprops: warning: T = 240 K lies outside 250 K to 1773.15 K, the range the "
                          "correlations were made for\n");
    const auto records = csvRecords(warned.out);
    ASSERT_EQ(records.size(), 4u);
    const TComposition doubled = composition({{N2atm, 1.5802}, {O2, 0.4198}});
    expectReadsBack(records[1][2 + 4], MixProperties(doubled, 240, 101.325).h, "h");
}

// A species evaluated at or above the temperature where its heat capacity leaves 5 % of the NASA
// 9-coefficient reference is named with that temperature.
TEST(Warnings, SpeciesAboveItsValidityLimit) {
    std::size_t lowest = kSpeciesCount;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (std::isfinite(kCpValidityLimit[i]) &&
            (lowest == kSpeciesCount || kCpValidityLimit[i] < kCpValidityLimit[lowest]))
            lowest = i;
    if (lowest == kSpeciesCount)
        GTEST_SKIP() << "every correlation stays within 5 % of its reference";
    const std::string name(kCatalogue[lowest].name);
    const std::string limit = io::shortestText(kCpValidityLimit[lowest]);
    const TRun result =
        runGasprops({"state", "--mix", name + "=1", "-T", io::shortestText(kCpValidityLimit[lowest] + 10)});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("gasprops: warning: " + name + " is evaluated at or above " + limit +
                              " K, where its cp leaves 5 % of the NASA 9-coefficient reference\n"),
              std::string::npos)
        << result.err;
    const TRun below =
        runGasprops({"state", "--mix", name + "=1", "-T", io::shortestText(kCpValidityLimit[lowest] - 1)});
    EXPECT_EQ(below.err.find(name + " is evaluated"), std::string::npos) << below.err;
}

// Errors: the message on standard error, nothing on standard output, and the status.
class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, MessageAndExitStatus) {
    const TRun result = runGasprops(GetParam().arguments);
    expectFailed(result, GetParam().err, GetParam().status);
}

const ErrorCase kErrorCases[] = {
    {"unknown_species",
     {"state", "--mix", "N2atm=0.79,Xe=0.21", "-T", "300"},
     "gasprops: unknown species 'Xe' in --mix (the species are N2atm, O2, CO2, H2O, CO, CH4, C2H4, C2H6, H2, "
     "N2, "
     "H2S, C3H8, C4H10, NO2, NO, C2H2, SO2)\n" +
         kRunHelp,
     2},
    {"species_names_are_case_sensitive",
     {"table", "--mix", "co2=1", "-T", "300"},
     "gasprops: unknown species 'co2' in --mix (the species are N2atm, O2, CO2, H2O, CO, CH4, C2H4, C2H6, "
     "H2, N2, "
     "H2S, C3H8, C4H10, NO2, NO, C2H2, SO2)\n" +
         kRunHelp,
     2},
    {"repeated_species",
     {"state", "--mix", "O2=0.2,N2atm=0.6,O2=0.2", "-T", "300"},
     "gasprops: species 'O2' given twice in --mix\n" + kRunHelp,
     2},
    {"malformed_pair",
     {"state", "--mix", "N2atm=0.79,O2", "-T", "300"},
     "gasprops: malformed pair 'O2' in --mix (expected SPECIES=FRACTION)\n" + kRunHelp,
     2},
    {"empty_pair",
     {"state", "--mix", "N2atm=0.79,,O2=0.21", "-T", "300"},
     "gasprops: malformed pair '' in --mix (expected SPECIES=FRACTION)\n" + kRunHelp,
     2},
    {"pair_checked_before_numbers",
     {"state", "--mix", "O2=abc,Xe=1", "-T", "300"},
     "gasprops: unknown species 'Xe' in --mix (the species are N2atm, O2, CO2, H2O, CO, CH4, C2H4, C2H6, H2, "
     "N2, "
     "H2S, C3H8, C4H10, NO2, NO, C2H2, SO2)\n" +
         kRunHelp,
     2},
    {"comma_in_a_fraction",
     {"state", "--mix", "N2atm=0,79", "-T", "300"},
     "gasprops: malformed pair '79' in --mix (expected SPECIES=FRACTION)\n" + kRunHelp,
     2},
    {"fraction_not_a_number",
     {"state", "--mix", "N2atm=0.7901,O2=0.2O99", "-T", "300"},
     "gasprops: '0.2O99' is not a valid floating point value\n",
     1},
    {"empty_fraction",
     {"state", "--mix", "O2=", "-T", "300"},
     "gasprops: '' is not a valid floating point value\n",
     1},
    {"temperature_not_a_number",
     {"state", "--mix", "air", "-T", "3OO"},
     "gasprops: '3OO' is not a valid floating point value\n",
     1},
    {"temperature_read_before_pressure",
     {"state", "--mix", "air", "-T", "abc", "-p", "xyz"},
     "gasprops: 'abc' is not a valid floating point value\n",
     1},
    {"pressure_with_a_comma",
     {"state", "--mix", "air", "-T", "300", "-p", "101,325"},
     "gasprops: '101,325' is not a valid floating point value\n",
     1},
    {"temperature_zero",
     {"state", "--mix", "air", "-T", "0"},
     "gasprops: Invalid floating point operation\n",
     1},
    {"temperature_negative",
     {"state", "--mix", "air", "-T", "-5"},
     "gasprops: Invalid floating point operation\n",
     1},
    {"pressure_zero",
     {"state", "--mix", "air", "-T", "300", "-p", "0"},
     "gasprops: Floating point division by zero\n",
     1},
    {"pressure_negative",
     {"state", "--mix", "air", "-T", "300", "-p", "-1"},
     "gasprops: Invalid floating point operation\n",
     1},
    {"temperature_beyond_double",
     {"state", "--mix", "air", "-T", "1e400"},
     "gasprops: Floating point overflow\n",
     1},
    {"temperature_overflows_a_correlation",
     {"state", "--mix", "air", "-T", "1e300"},
     "gasprops: Floating point overflow\n",
     1},
    {"malformed_range",
     {"table", "--mix", "air", "-T", "300:1800"},
     "gasprops: malformed range '300:1800' for -T (expected VALUE or START:STOP:STEP)\n" + kRunHelp,
     2},
    {"range_backwards",
     {"table", "--mix", "air", "-T", "300", "-p", "200:100:10"},
     "gasprops: range '200:100:10' for -p needs START <= STOP and STEP > 0\n" + kRunHelp,
     2},
    {"range_number",
     {"table", "--mix", "air", "-T", "300:1800:5O"},
     "gasprops: '5O' is not a valid floating point value\n",
     1},
    {"missing_temperature", {"state", "--mix", "air"}, "gasprops: --temperature is required\n" + kRunHelp, 2},
    {"unknown_option",
     {"state", "--mix", "air", "-T", "300", "--pressur", "100"},
     "gasprops: The following arguments were not expected: 100 --pressur\n" + kRunHelp,
     2},
    {"unknown_format",
     {"state", "--mix", "air", "-T", "300", "--format", "xml"},
     "gasprops: --format: xml not in {table,csv,json}\n" + kRunHelp,
     2},
    {"no_command", {}, "gasprops: A subcommand is required\n" + kRunHelp, 2},
    {"jobs_zero",
     {"batch", "-", "--jobs", "0"},
     "gasprops: --jobs: '0' is not a whole number from 1 to 1024\n" + kRunHelp,
     2},
    {"jobs_not_a_number",
     {"batch", "-", "--jobs", "x"},
     "gasprops: --jobs: 'x' is not a whole number from 1 to 1024\n" + kRunHelp,
     2},
    {"jobs_negative",
     {"batch", "-", "--jobs", "-2"},
     "gasprops: --jobs: '-2' is not a whole number from 1 to 1024\n" + kRunHelp,
     2},
    {"jobs_fraction",
     {"batch", "-", "--jobs", "2.5"},
     "gasprops: --jobs: '2.5' is not a whole number from 1 to 1024\n" + kRunHelp,
     2},
    {"batch_file_missing",
     {"batch", "/nonexistent/states.csv"},
     "gasprops: cannot open '/nonexistent/states.csv': No such file or directory\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Cli, Errors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BatchInputErrors : public testing::TestWithParam<BatchInputCase> {};

// A header that cannot be read fails the batch as a whole: no rows, exit status 1.
TEST_P(BatchInputErrors, HeaderFailsTheBatch) {
    const TRun result = runGasprops({"batch", "-"}, GetParam().input);
    expectFailed(result, GetParam().err, 1);
}

const BatchInputCase kBatchInputCases[] = {
    {"empty", "", "gasprops: line 1: no header row: the input is empty\n"},
    {"unknown_column", "O2,Xe,T,p\n1,0,300,100\n",
     "gasprops: line 1: unknown column 'Xe' (expected species names, T and p, or a pair of h, h_total, s, u, "
     "p and v)\n"},
    {"repeated_column", "O2,T,O2,p\n", "gasprops: line 1: column 'O2' appears twice\n"},
    {"no_pressure", "O2,T\n1,300\n", "gasprops: line 1: no column 'p' in the header\n"},
};

INSTANTIATE_TEST_SUITE_P(Cli, BatchInputErrors, testing::ValuesIn(kBatchInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Help, DocumentsCommandsRulesAndStatus) {
    const TRun result = runGasprops({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* text :
         {"Usage: gasprops state --mix MIX -T T [-p P] [OPTIONS]",
          "gasprops table --mix MIX -T RANGE [-p RANGE]", "gasprops batch FILE",
          "Command state:", "Command table:", "Command batch:", "--breakdown", "--jobs N",
          "with a point as the decimal separator", "default 101.325", "Exit status:\n  0 when every state",
          "--digits window", "250 K to 1773.15 K", "9-coefficient reference"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    for (const auto& species : kCatalogue)
        EXPECT_TRUE(result.out.find(std::string(species.name) + ",") != std::string::npos ||
                    result.out.find(std::string(species.name) + ";") != std::string::npos)
            << species.name;
    EXPECT_NE(result.out.find("ex_flow_mech [kJ/kmol]"), std::string::npos);
    // The prose names its numbers between braces until the constants fill them: none is left.
    EXPECT_EQ(result.out.find('{'), std::string::npos) << result.out.substr(result.out.find('{'), 40);
}

TEST(Help, EachCommandHasItsOwn) {
    for (const char* command : {"state", "table", "batch"}) {
        const TRun result = runGasprops({command, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out.find(std::string("Usage: gasprops ") + command) != std::string::npos)
            << result.out;
    }
    const TRun version = runGasprops({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("gasprops ")) << version.out;
}

} // namespace
