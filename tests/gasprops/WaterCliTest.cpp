// gasprops water and gasprops water-table as a user runs them: every pair once against published
// values of IAPWS-IF97, the keys and the values a state has none of in each format, the rows of a
// table, and the errors with the library's messages and their exit status.

#include "RunProgram.h"
#include "tests/support/SignificantDigits.h"

#include "gasprops/Water.h"
#include "io/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A value of the state and the significant digits it is known to.
struct Expected {
    const char* key;
    double value;
    int digits;
};

struct PairCase {
    const char* name;
    std::vector<std::string> arguments; // after "water"
    int region;
    const char* phase;
    std::vector<Expected> values;
};

void PrintTo(const PairCase& pair, std::ostream* out) { *out << pair.name; }

// The references. "Table N" is a verification table of IAPWS R7-97(2012), printed to 9 digits:
// Table 5 region 1, Table 15 region 2, Table 42 region 5, Table 35 p_sat(T), Table 36 T_sat(p).
// An inverse pair is given a state of those tables and must find its T (or T and p) again, to the
// digits the rounding of the table's 9-digit h or s leaves: 300 K from h = 115.331273 at 3 MPa is
// off by dh/cp = 5e-7/4.17 K, within the 9th digit; from h = 2549.91145 at 3.5 kPa by 2.6e-6 K,
// within the 7th. Values marked "iapws" come from python3-iapws 1.5 (an independent IF97), its
// saturated states from its forward equations at its own T_sat; cv and ex_flow are not tabulated
// (ex_flow = (h - h0) - 298.15 K·(s - s0), h0 and s0 of region 1 at 298.15 K and 101.325 kPa).
const PairCase kPairCases[] = {
    {"T_p_region1",
     {"-T", "300", "-p", "3000"},
     1,
     "liquid",
     {{"T", 300, 9},
      {"p", 3000, 9},
      {"v", 0.100215168e-2, 9}, // Table 5
      {"h", 0.115331273e3, 9},
      {"u", 0.112324818e3, 9},
      {"s", 0.392294792, 9},
      {"cp", 0.417301218e1, 9},
      {"w", 0.150773921e4, 9},
      {"cv", 4.12120160, 9},        // iapws
      {"ex_flow", 2.92921344, 9}}}, // iapws
    {"T_p_region2_supercritical",
     {"-T", "700", "-p", "30000"},
     2,
     "supercritical",
     {{"v", 0.542946619e-2, 9}, // Table 15
      {"h", 0.263149474e4, 9},
      {"u", 0.246861076e4, 9},
      {"s", 0.517540298e1, 9},
      {"cp", 0.103505092e2, 9},
      {"w", 0.480386523e3, 9},
      {"cv", 2.97553837, 9},        // iapws
      {"ex_flow", 1093.00898, 9}}}, // iapws
    {"T_p_region5",
     {"-T", "1500", "-p", "500"},
     5,
     "vapour",
     {{"v", 0.138455090e1, 9}, // Table 42
      {"h", 0.521976855e4, 9},
      {"u", 0.452749310e4, 9},
      {"s", 0.965408875e1, 9},
      {"cp", 0.261609445e1, 9},
      {"w", 0.917068690e3, 9},
      {"ex_flow", 2345.96262, 9}}}, // iapws
    {"p_h_liquid",
     {"-p", "3000", "--h", "115.331273"}, // Table 5, 300 K
     1,
     "liquid",
     {{"T", 300, 9}, {"p", 3000, 9}, {"v", 0.100215168e-2, 8}, {"s", 0.392294792, 8}}},
    {"p_h_vapour",
     {"-p", "3.5", "--h", "2549.91145"}, // Table 15, 300 K
     2,
     "vapour",
     {{"T", 300, 7}, {"v", 0.394913866e2, 7}, {"s", 0.852238967e1, 7}}},
    {"p_h_two_phase",
     {"-p", "1000", "--h", "1500"},
     4,
     "two-phase",
     {{"T", 0.453035632e3, 9}, // Table 36
      {"x", 0.366016544, 9}}}, // iapws: (h - h')/(h'' - h')
    {"p_s_liquid",
     {"-p", "3000", "--s", "0.392294792"}, // Table 5, 300 K: ds/(cp/T) = 4e-8 K
     1,
     "liquid",
     {{"T", 300, 9}, {"h", 0.115331273e3, 8}}},
    {"p_s_two_phase",
     {"-p", "10", "--s", "7"},
     4,
     "two-phase",
     {{"T", 318.957548, 9},    // iapws T_sat(10 kPa)
      {"x", 0.846807595, 9}}}, // iapws
    {"p_x_saturated_liquid",
     {"-p", "100", "-x", "0"},
     4,
     "two-phase",
     {{"T", 0.372755919e3, 9}, // Table 36
      {"x", 0, 9},
      {"v", 0.00104314784, 9}, // iapws
      {"h", 417.436486, 9},
      {"cp", 4.21614943, 9},
      {"w", 1545.45195, 9}}},
    {"p_x_saturated_vapour",
     {"-p", "10000", "-x", "1"},
     4,
     "two-phase",
     {{"T", 0.584149488e3, 9}, // Table 36
      {"v", 0.0180335752, 9},  // iapws
      {"h", 2725.47257, 9},
      {"cp", 7.14722669, 9},
      {"w", 472.437908, 9}}},
    {"T_x_saturated_vapour",
     {"-T", "300", "-x", "1"},
     4,
     "two-phase",
     {{"p", 3.53658941, 9},   // Table 35
      {"v", 39.0820583, 9},   // iapws
      {"h", 2549.89301, 9}}}, // iapws
    {"T_x_wet",
     {"-T", "500", "-x", "0.5"},
     4,
     "two-phase",
     {{"p", 2638.89776, 9},   // Table 35
      {"v", 0.0384870249, 9}, // iapws
      {"h", 1889.02735, 9}}},
    {"h_s_vapour",
     {"--h", "2549.91145", "--s", "8.52238967"}, // Table 15, 300 K and 3.5 kPa
     2,
     "vapour",
     {{"T", 300, 7}, {"p", 3.5, 7}}},
    {"h_s_two_phase",
     {"--h", "2217.4392692416777", "--s", "7"}, // iapws: x = 0.846807595 at 10 kPa
     4,
     "two-phase",
     {{"T", 318.957548, 9}, {"p", 10, 8}, {"x", 0.846807595, 8}}},
};

std::vector<std::string> water(const std::vector<std::string>& arguments,
                               std::initializer_list<std::string> more = {}) {
    std::vector<std::string> all = {"water"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return with(all, more);
}

class WaterPairs : public testing::TestWithParam<PairCase> {};

// Each pair through the program, its json read back: the region, the phase and the values.
TEST_P(WaterPairs, StateMatchesTheReference) {
    const TRun run = runGasprops(water(GetParam().arguments, {"--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state.at("region"), GetParam().region);
    EXPECT_EQ(state.at("phase"), GetParam().phase);
    // A quality for a saturated state only.
    EXPECT_EQ(state.at("x").is_null(), GetParam().region != 4);
    for (const Expected& expected : GetParam().values)
        EXPECT_TRUE(roundsTo(state.at(expected.key).get<double>(), expected.value, expected.digits))
            << expected.key;
}

INSTANTIATE_TEST_SUITE_P(Water, WaterPairs, testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

const std::vector<std::string> kKeys = {"T", "p", "region", "phase", "x", "v",      "u",
                                        "h", "s", "cp",     "cv",    "w", "ex_flow"};

// json: the keys in their order, the region an integer, the phase a string, and null where the
// state has no value: x of a single-phase state, cp, cv and w inside the dome.
TEST(WaterFormats, JsonKeysAndNulls) {
    const TRun single = runGasprops({"water", "-T", "300", "-p", "3000", "--format", "json"});
    ASSERT_EQ(single.status, 0) << single.err;
    const auto liquid = nlohmann::json::parse(single.out);
    const auto ordered = nlohmann::ordered_json::parse(single.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_EQ(keys, kKeys);
    EXPECT_TRUE(liquid.at("region").is_number_integer());
    EXPECT_TRUE(liquid.at("x").is_null());
    for (const char* key : {"cp", "cv", "w"})
        EXPECT_TRUE(liquid.at(key).is_number()) << key;

    const TRun wet = runGasprops({"water", "-p", "1000", "-x", "0.5", "--format", "json"});
    ASSERT_EQ(wet.status, 0) << wet.err;
    const auto twoPhase = nlohmann::json::parse(wet.out);
    EXPECT_EQ(twoPhase.at("x"), 0.5);
    for (const char* key : {"cp", "cv", "w"})
        EXPECT_TRUE(twoPhase.at(key).is_null()) << key;
}

// csv: a line per quantity with the same shortest texts as json, the region's digit, the phase's
// name, and an empty field for a value the state has none of.
TEST(WaterFormats, CsvHoldsTheJsonValues) {
    const std::vector<std::string> wet = {"water", "-p", "1000", "-x", "0.5"};
    const auto json = nlohmann::json::parse(runGasprops(with(wet, {"--format", "json"})).out);
    const TRun csv = runGasprops(with(wet, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto records = csvRecords(csv.out);
    ASSERT_EQ(records.size(), kKeys.size() + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"quantity", "value", "unit"}));
    const std::vector<std::string> units = {"K",     "kPa",    "",       "",       "",    "m3/kg", "kJ/kg",
                                            "kJ/kg", "kJ/kgK", "kJ/kgK", "kJ/kgK", "m/s", "kJ/kg"};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const auto& record = records[i + 1];
        ASSERT_EQ(record.size(), 3u);
        EXPECT_EQ(record[0], kKeys[i]);
        EXPECT_EQ(record[2], units[i]) << kKeys[i];
        const auto& value = json.at(kKeys[i]);
        if (value.is_null())
            EXPECT_EQ(record[1], "") << kKeys[i];
        else if (value.is_string())
            EXPECT_EQ(record[1], value.get<std::string>());
        else if (value.is_number_integer())
            EXPECT_EQ(record[1], std::to_string(value.get<int>()));
        else
            EXPECT_EQ(record[1], io::shortestText(value.get<double>())) << kKeys[i];
    }
}

// The table: the keys in one column, the values ending in one column with fixed decimals, "-" for
// a value the state has none of.
TEST(WaterFormats, TableLines) {
    const TRun run = runGasprops({"water", "-p", "1000", "-x", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto output = lines(run.out);
    ASSERT_EQ(output.size(), kKeys.size());
    EXPECT_EQ(output[0], "T              453.04 K");
    EXPECT_EQ(output[1], "p            1000.000 kPa");
    EXPECT_EQ(output[2], "region              4");
    EXPECT_EQ(output[3], "phase       two-phase");
    EXPECT_EQ(output[4], "x              0.5000");
    EXPECT_EQ(output[9], "cp                  - kJ/kgK");
    EXPECT_EQ(output[11], "w                   - m/s");
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        EXPECT_TRUE(output[i].starts_with(kKeys[i] + " ")) << output[i];
}

// At the critical point cp and w are left out in every format, a row of water-table's too; a
// tenth of a kelvin above it they are written.
TEST(WaterFormats, AtTheCriticalPointCpAndWAreLeftOut) {
    for (const auto& [T, leftOut] : {std::pair{"647.096", true}, std::pair{"647.1", false}}) {
        const std::vector<std::string> state = {"water", "-T", T, "-p", "22064"};
        const auto json = nlohmann::json::parse(runGasprops(with(state, {"--format", "json"})).out);
        const auto csv = csvRecords(runGasprops(with(state, {"--format", "csv"})).out);
        const auto table = lines(runGasprops(state).out);
        const auto row =
            csvRecords(runGasprops({"water-table", "-T", T, "-p", "22064", "--format", "csv"}).out);
        ASSERT_EQ(csv.size(), kKeys.size() + 1) << T;
        ASSERT_EQ(table.size(), kKeys.size()) << T;
        ASSERT_EQ(row.size(), 2u) << T;
        for (const std::size_t i : {std::size_t{9}, std::size_t{10}, std::size_t{11}}) { // cp, cv, w
            const bool none = leftOut && kKeys[i] != "cv";
            EXPECT_EQ(json.at(kKeys[i]).is_null(), none) << kKeys[i] << " at " << T;
            EXPECT_EQ(csv[i + 1][1].empty(), none) << kKeys[i] << " at " << T;
            EXPECT_EQ(row[1][i].empty(), none) << kKeys[i] << " at " << T;
            EXPECT_EQ(table[i].find(" - ") != std::string::npos, none) << table[i];
        }
    }
}

// water-table: for each pressure the temperatures in turn, each row the state gasprops water
// writes; a state outside the range keeps its row with T, p and the message, and the others go on.
TEST(WaterTable, RowsAreTheStatesOfWater) {
    const TRun run =
        runGasprops({"water-table", "-T", "200:700:250", "-p", "3.5:30000:29996.5", "--format", "csv"});
    EXPECT_EQ(run.status, 1);
    const std::string outside =
        "The temperature T = 200 K lies outside the range of IF97: 273.15 K to 2273.15 K";
    EXPECT_EQ(run.err, "gasprops: T = 200 K, p = 3.5 kPa: " + outside +
                           "\ngasprops: T = 200 K, p = 30000 kPa: " + outside + "\n");
    const auto records = csvRecords(run.out);
    ASSERT_EQ(records.size(), 7u);
    std::vector<std::string> header = kKeys;
    header.emplace_back("error");
    EXPECT_EQ(records[0], header);
    const char* const states[][2] = {{"200", "3.5"},   {"450", "3.5"},   {"700", "3.5"},
                                     {"200", "30000"}, {"450", "30000"}, {"700", "30000"}};
    for (std::size_t row = 0; row < 6; ++row) {
        const auto& record = records[row + 1];
        ASSERT_EQ(record.size(), header.size());
        EXPECT_EQ(record[0], states[row][0]);
        EXPECT_EQ(record[1], states[row][1]);
        if (row % 3 == 0) {
            for (std::size_t i = 2; i + 1 < record.size(); ++i)
                EXPECT_EQ(record[i], "") << header[i];
            EXPECT_EQ(record.back(), outside);
            continue;
        }
        const TRun single =
            runGasprops({"water", "-T", states[row][0], "-p", states[row][1], "--format", "csv"});
        const auto expected = csvRecords(single.out);
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            EXPECT_EQ(record[i], expected[i + 1][1]) << header[i] << " in row " << row;
        EXPECT_EQ(record.back(), "");
    }
}

TEST(WaterTable, TableAndJsonRows) {
    const TRun table = runGasprops({"water-table", "-T", "200:300:100", "-p", "100"});
    EXPECT_EQ(table.status, 1);
    const auto output = lines(table.out);
    ASSERT_EQ(output.size(), 4u);
    EXPECT_TRUE(output[0].starts_with("           T            p       region         phase            x"))
        << output[0];
    EXPECT_TRUE(output[1].starts_with(
        "           K          kPa                                                m3/kg"))
        << output[1];
    EXPECT_EQ(output[2],
              "      200.00      100.000  The temperature T = 200 K lies outside the range of IF97: "
              "273.15 K to 2273.15 K");
    EXPECT_TRUE(output[3].starts_with("      300.00      100.000            1        liquid            -"))
        << output[3];

    const TRun json = runGasprops({"water-table", "-T", "200:300:100", "-p", "100", "--format", "json"});
    const auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              nlohmann::json::parse(R"({"T": 200, "p": 100, "error": "The temperature T = 200 K lies )"
                                    R"(outside the range of IF97: 273.15 K to 2273.15 K"})"));
    EXPECT_EQ(rows[1], nlohmann::json::parse(
                           runGasprops({"water", "-T", "300", "-p", "100", "--format", "json"}).out));
}

// The commands are functions on streams: in-process they write what the program writes.
TEST(WaterInProcess, SameTextsAsTheProgram) {
    std::ostringstream out, err;
    gasprops::TWaterArguments arguments;
    arguments.p = "10";
    arguments.s = "7";
    EXPECT_EQ(gasprops::runWater(arguments, {.format = io::Format::Csv}, out, err), 0);
    EXPECT_EQ(out.str(), runGasprops({"water", "-p", "10", "--s", "7", "--format", "csv"}).out);
    EXPECT_EQ(err.str(), "");

    std::ostringstream tableOut, tableErr;
    EXPECT_EQ(gasprops::runWaterTable("250:350:50", "101.325", {}, tableOut, tableErr), 1);
    const TRun table = runGasprops({"water-table", "-T", "250:350:50"});
    EXPECT_EQ(tableOut.str(), table.out);
    EXPECT_EQ(tableErr.str(), table.err);
}

// Errors: the library's message (or the number rules', or the pair's usage) on standard error,
// nothing on standard output, and the status.
class WaterErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(WaterErrors, MessageAndExitStatus) {
    expectFailed(runGasprops(GetParam().arguments), GetParam().err, GetParam().status);
}

const std::string kPairs = "water needs one pair: -T T -p P, -p P --h H, -p P --s S, -p P -x X, -T T -x X or "
                           "--h H --s S; given: ";

const ErrorCase kWaterErrorCases[] = {
    {"temperature_below_the_range",
     {"water", "-T", "273.14", "-p", "100"},
     "gasprops: The temperature T = 273.14 K lies outside the range of IF97: 273.15 K to 2273.15 K\n",
     1},
    {"temperature_above_the_range",
     {"water", "-T", "2300", "-p", "100"},
     "gasprops: The temperature T = 2300 K lies outside the range of IF97: 273.15 K to 2273.15 K\n",
     1},
    {"pressure_above_the_range",
     {"water", "-T", "300", "-p", "100001"},
     "gasprops: The pressure p = 100001 kPa at T = 300 K lies outside the range of IF97: "
     "0.001 kPa to "
     "100000 kPa up to 1073.15 K\n",
     1},
    {"pressure_above_the_range_of_region_5",
     {"water", "-T", "1500", "-p", "60000"},
     "gasprops: The pressure p = 60000 kPa at T = 1500 K lies outside the range of IF97: "
     "0.001 kPa to "
     "50000 kPa above 1073.15 K\n",
     1},
    {"pressure_zero",
     {"water", "-p", "0", "--h", "100"},
     "gasprops: The pressure p = 0 kPa lies outside the range of IF97: 0.001 kPa to 100000 "
     "kPa\n",
     1},
    {"enthalpy_above_the_isobar",
     {"water", "-p", "100000", "--h", "5000"},
     "gasprops: The enthalpy h = 5000 kJ/kg at p = 100000 kPa lies outside the range of IF97: "
     "95.38596865976702 to 3715.188943537671 kJ/kg at that pressure\n",
     1},
    {"quality_above_1",
     {"water", "-p", "100", "-x", "1.5"},
     "gasprops: The quality x = 1.5 lies outside the range of IF97: 0 to 1\n",
     1},
    {"saturated_above_the_critical_pressure",
     {"water", "-p", "30000", "-x", "0.5"},
     "gasprops: The pressure p = 30000 kPa of a saturated state lies outside the range of IF97: "
     "0.6112126774443448 "
     "kPa (273.15 K) to 22064 kPa (the critical point)\n",
     1},
    {"saturated_above_the_critical_temperature",
     {"water", "-T", "700", "-x", "0"},
     "gasprops: The temperature T = 700 K of a saturated state lies outside the range of IF97: 273.15 K to "
     "647.096 K (the critical point)\n",
     1},
    {"no_state_of_h_and_s",
     {"water", "--h", "-100", "--s", "5"},
     "gasprops: No state of water within the range of IF97 (273.15 K to 2273.15 K, up to 100000 kPa) has h = "
     "-100 kJ/kg and s = 5 kJ/(kg·K)\n",
     1},
    {"not_a_number",
     {"water", "-T", "3OO", "-p", "100"},
     "gasprops: '3OO' is not a valid floating point value\n",
     1},
    {"read_in_the_pairs_order",
     {"water", "-x", "abc", "-T", "xyz"},
     "gasprops: 'xyz' is not a valid floating point value\n",
     1},
    {"beyond_a_double", {"water", "-p", "1e400", "-x", "0"}, "gasprops: Floating point overflow\n", 1},
    {"no_pair", {"water"}, "gasprops: " + kPairs + "none\n" + kRunHelp, 2},
    {"partial_pair", {"water", "-T", "300"}, "gasprops: " + kPairs + "-T\n" + kRunHelp, 2},
    {"three_quantities",
     {"water", "-T", "300", "-p", "100", "--h", "100"},
     "gasprops: " + kPairs + "-T, -p, --h\n" + kRunHelp,
     2},
    {"not_a_pair", {"water", "--h", "100", "-x", "0.5"}, "gasprops: " + kPairs + "--h, -x\n" + kRunHelp, 2},
    {"pair_before_numbers", {"water", "-T", "abc"}, "gasprops: " + kPairs + "-T\n" + kRunHelp, 2},
    {"option_twice",
     {"water", "-T", "300", "--temperature", "400", "-p", "100"},
     "gasprops: --temperature: At Most 1 required but received 2\n" + kRunHelp,
     2},
    {"no_mixture_option",
     {"water", "--mix", "air", "-T", "300", "-p", "100"},
     "gasprops: The following arguments were not expected: air --mix\n" + kRunHelp,
     2},
    {"table_malformed_range",
     {"water-table", "-T", "300:400"},
     "gasprops: malformed range '300:400' for -T (expected VALUE or START:STOP:STEP)\n" + kRunHelp,
     2},
    {"table_number",
     {"water-table", "-T", "300", "-p", "1O0"},
     "gasprops: '1O0' is not a valid floating point value\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Water, WaterErrors, testing::ValuesIn(kWaterErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaterHelp, DocumentsTheCommandsAndEveryPair) {
    const TRun help = runGasprops({"--help"});
    EXPECT_EQ(help.status, 0);
    // The paragraphs as words, whatever the lines they are broken into.
    std::string words;
    std::istringstream in(help.out);
    for (std::string word; in >> word;)
        (words += word) += ' ';
    for (const char* text :
         {"gasprops water PAIR [--format FORMAT]", "gasprops water-table -T RANGE [-p RANGE]",
          "Command water:", "Command water-table:", "Water and steam:", "-x,--quality X",
          "Example: gasprops water -T 300 -p 3000", "Example: gasprops water -p 3000 --h",
          "Example: gasprops water -p 10 --s 7", "Example: gasprops water -p 101.325 -x 1",
          "Example: gasprops water -T 373.15 -x 0.5", "Example: gasprops water --h 3000 --s 6.5",
          "ex_flow [kJ/kg]"})
        EXPECT_NE(words.find(text), std::string::npos) << text;
    for (const char* command : {"water", "water-table"}) {
        const TRun run = runGasprops({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(std::string("Usage: gasprops ") + command), std::string::npos) << run.out;
    }
}

} // namespace
