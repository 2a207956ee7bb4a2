// gasprops plant as a user runs it: the example plants solved in every format, the json's keys, and
// each kind of faulty plant file with its message and exit status.

#include "RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kExamples = ZANDRIL_EXAMPLES_DIR;

// A gas turbine of 5 MW net: every quantity fixed once. The faulty plants below are made from it.
constexpr std::string_view kGasTurbine = R"([plant]
net_power = 5000
fuel = ["fuel"]

[streams.air]
mix = "air"
T = 298.15
p = 101.325

[streams.compressed]
[streams.hot]
T = 1350

[streams.exhaust]
p = 101.325

[streams.fuel]
mix = "CH4"
T = 298.15
p = 2000

[components.compressor]
type = "compressor"
inlet = "air"
outlet = "compressed"
pressure_ratio = 10
efficiency = 0.85

[components.combustor]
type = "combustion_chamber"
oxidant = "compressed"
fuel = "fuel"
outlet = "hot"
pressure_ratio = 0.96

[components.turbine]
type = "gas_turbine"
inlet = "hot"
outlet = "exhaust"
efficiency = 0.88
)";

// The same with a recuperator between the turbine's exhaust and the compressed air, given by the
// stack's temperature.
constexpr std::string_view kRecuperated = R"([plant]
net_power = 5000
fuel = ["fuel"]

[streams.air]
mix = "air"
T = 298.15
p = 101.325

[streams.compressed]
[streams.preheated]
[streams.hot]
T = 1350

[streams.exhaust]
[streams.stack]
T = 600
p = 101.325

[streams.fuel]
mix = "CH4"
T = 298.15
p = 2000

[components.compressor]
type = "compressor"
inlet = "air"
outlet = "compressed"
pressure_ratio = 8
efficiency = 0.85

[components.recuperator]
type = "heat_exchanger"
hot_inlet = "exhaust"
hot_outlet = "stack"
cold_inlet = "compressed"
cold_outlet = "preheated"

[components.combustor]
type = "combustion_chamber"
oxidant = "preheated"
fuel = "fuel"
outlet = "hot"

[components.turbine]
type = "gas_turbine"
inlet = "hot"
outlet = "exhaust"
efficiency = 0.88
)";

// `text` with `from` replaced by `to`; `from` must be there.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    const auto at = result.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no '" + std::string(from) + "' to replace");
    return result.replace(at, from.size(), to);
}

// A plant file in a directory of its own, removed with it.
class PlantFile {
public:
    explicit PlantFile(std::string_view text) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plant-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        directory_ = pattern;
        std::ofstream(path(), std::ios::binary) << text;
    }
    PlantFile(const PlantFile&) = delete;
    PlantFile& operator=(const PlantFile&) = delete;
    ~PlantFile() { std::filesystem::remove_all(directory_); }
    std::string path() const { return directory_ + "/plant.toml"; }

private:
    std::string directory_;
};

nlohmann::json solvedJson(const std::string& file) {
    const TRun run = runGasprops({"plant", file, "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::json::parse(run.out);
}

// A csv table of the report: its header and its records.
struct TCsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The index of the column `key`, which must be there.
    std::size_t column(std::string_view key) const {
        const auto at = std::ranges::find(header, key);
        if (at == header.end())
            throw std::logic_error("no column '" + std::string(key) + "'");
        return static_cast<std::size_t>(at - header.begin());
    }
    // The number in the column `key` of the row whose first field is `name`.
    double number(std::string_view name, std::string_view key) const {
        const auto row = std::ranges::find(rows, name, [](const auto& r) { return r.front(); });
        if (row == rows.end())
            throw std::logic_error("no row '" + std::string(name) + "'");
        return std::stod(row->at(column(key)));
    }
};

// `gasprops plant FILE --format csv`, with `--table TABLE` unless `table` is empty.
TCsvTable csvTable(const std::string& file, const std::string& table) {
    std::vector<std::string> arguments = {"plant", file, "--format", "csv"};
    if (!table.empty())
        arguments.insert(arguments.end(), {"--table", table});
    const TRun run = runGasprops(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto records = csvRecords(run.out);
    if (records.empty())
        return {};
    for (const auto& record : records)
        EXPECT_EQ(record.size(), records.front().size()) << "one table: " << run.out;
    return {records.front(), {records.begin() + 1, records.end()}};
}

std::set<std::string> keysOf(const nlohmann::json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Every stream, component, fuel, plant and solver key as the manual names them, and nothing else.
void expectPlantKeys(const nlohmann::json& plant) {
    EXPECT_EQ(keysOf(plant), (std::set<std::string>{"streams", "components", "fuels", "plant", "solver"}));
    const std::set<std::string> streamKeys = {"fluid", "T", "p",       "m",       "n",       "h",
                                              "s",     "H", "H_total", "ex_flow", "ex_chem", "ex_total"};
    for (const auto& [name, stream] : plant["streams"].items()) {
        std::set<std::string> expected = streamKeys;
        if (stream["fluid"] == "gas") {
            expected.insert("composition");
            for (const auto& [species, fraction] : stream["composition"].items())
                EXPECT_NE(fraction.get<double>(), 0) << name << ": " << species;
        } else {
            EXPECT_EQ(stream["fluid"], "water") << name;
            if (stream.contains("x"))
                expected.insert("x");
        }
        EXPECT_EQ(keysOf(stream), expected) << name;
    }
    for (const auto& [name, component] : plant["components"].items()) {
        std::set<std::string> expected = {"type", "inlets",  "outlets", "ex_F",    "ex_P",
                                          "ex_D", "epsilon", "y_D",     "y_D_star"};
        EXPECT_NE(component.contains("power"), component.contains("heat")) << name;
        expected.insert(component.contains("power") ? "power" : "heat");
        EXPECT_EQ(keysOf(component), expected) << name;
    }
    for (const auto& [name, fuel] : plant["fuels"].items())
        EXPECT_EQ(keysOf(fuel), (std::set<std::string>{"LHV", "heat_input"})) << name;
    EXPECT_EQ(keysOf(plant["plant"]),
              (std::set<std::string>{"ex_F", "ex_P", "ex_D", "ex_L", "epsilon", "net_power", "heat_input",
                                     "first_law_efficiency", "energy_residual", "exergy_residual"}));
    EXPECT_EQ(keysOf(plant["solver"]), (std::set<std::string>{"iterations", "residual"}));
}

TEST(Plant, CgamSolves) {
    const nlohmann::json cgam = solvedJson(kExamples + "/cgam.toml");
    expectPlantKeys(cgam);
    // The steam leaves saturated at 20 bar: 485.53 K as published (Bejan, Tsatsaronis and Moran,
    // 1996), to the 0.01 K the study prints.
    EXPECT_NEAR(cgam["streams"]["9"]["T"].get<double>(), 485.53, 0.01);
    EXPECT_EQ(cgam["streams"]["9"]["fluid"], "water");
    EXPECT_NEAR(cgam["streams"]["1"]["composition"]["N2"].get<double>(), 0.7748, 1e-15);
    EXPECT_EQ(cgam["components"]["GT"]["inlets"], nlohmann::json::array({"4"}));
    EXPECT_EQ(cgam["components"]["EV"]["outlets"], nlohmann::json::array({"6p", "9"}));
    EXPECT_NEAR(cgam["plant"]["net_power"].get<double>(), 30000, 1e-6);
    // The solver closes every balance to 1e-9 of its flows.
    EXPECT_LT(std::fabs(cgam["plant"]["energy_residual"].get<double>()), 1e-9);
    EXPECT_LT(std::fabs(cgam["plant"]["exergy_residual"].get<double>()), 1e-9);
    EXPECT_GT(cgam["solver"]["iterations"].get<int>(), 0);
}

// gasprops optimise: the optimum, then the plant's report there, whose cost is the optimum's; no
// progress lines when standard error is not a terminal (here a pipe); a plant without [optimise]
// refused with status 1.
TEST(Plant, OptimiseWritesTheOptimumThenThePlant) {
    const TRun run = runGasprops({"optimise", kExamples + "/cgam-optimum.toml", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json json = nlohmann::json::parse(run.out);
    for (const char* key : {"optimum", "variables", "constraints", "streams", "components", "plant", "costs"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["optimum"]["value"].get<double>(), json["costs"]["plant"]["C_products"].get<double>());
    EXPECT_EQ(json["variables"].size(), 5U);
    EXPECT_EQ(json["optimum"]["reason"], "tolerance");

    const TRun table = runGasprops({"optimise", kExamples + "/cgam-optimum.toml"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.out.starts_with("Optimum\nobjective ")) << table.out;

    const TRun none = runGasprops({"optimise", kExamples + "/cgam.toml"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("The plant has no [optimise]"), std::string::npos) << none.err;
}

// Each example in every format; the json's keys hold whatever the plant (x for the wet steam of a
// turbine's exhaust).
TEST(Plant, EveryExampleInEveryFormat) {
    for (const char* example : {"cgam.toml", "cgam-preheater-effectiveness.toml", "combined-cycle.toml",
                                "regenerative-gas-turbine.toml", "steam-boiler-rankine.toml"}) {
        SCOPED_TRACE(example);
        const std::string file = kExamples + "/" + example;
        const nlohmann::json json = solvedJson(file);
        expectPlantKeys(json);
        const std::size_t streams = json["streams"].size();
        const std::size_t components = json["components"].size();

        const TRun table = runGasprops({"plant", file});
        ASSERT_EQ(table.status, 0) << table.err;
        EXPECT_TRUE(table.out.starts_with("Streams\nstream ")) << table.out;
        // A title, the keys and the units above each table.
        const auto tableLines = lines(table.out);
        ASSERT_GT(tableLines.size(), 3 + streams);
        EXPECT_EQ(tableLines[3 + streams], "");
        EXPECT_EQ(tableLines[4 + streams], "Components");
        EXPECT_TRUE(tableLines[5 + streams].starts_with("component ")) << tableLines[5 + streams];

        // Csv: one table a run, a header and a record per row; the streams by default.
        const TCsvTable streamsCsv = csvTable(file, "");
        EXPECT_EQ(streamsCsv.rows.size(), streams);
        EXPECT_EQ(streamsCsv.header.front(), "stream");
        EXPECT_EQ(csvTable(file, "streams").header, streamsCsv.header);
        const TCsvTable componentsCsv = csvTable(file, "components");
        EXPECT_EQ(componentsCsv.rows.size(), components);
        EXPECT_EQ(componentsCsv.header.front(), "component");
        const TCsvTable fuelsCsv = csvTable(file, "fuels");
        EXPECT_EQ(fuelsCsv.header, (std::vector<std::string>{"fuel", "LHV [kJ/kmol]", "heat_input [kW]"}));
        EXPECT_EQ(fuelsCsv.rows.size(), json["fuels"].size());
        const TCsvTable plantCsv = csvTable(file, "plant");
        EXPECT_EQ(plantCsv.header, (std::vector<std::string>{"quantity", "value", "unit"}));
        EXPECT_EQ(plantCsv.rows.size(), 10 + 2);
        EXPECT_EQ(plantCsv.rows.back()[0], "solver.residual");

        const TRun markdown = runGasprops({"plant", file, "--format", "markdown"});
        ASSERT_EQ(markdown.status, 0) << markdown.err;
        EXPECT_TRUE(markdown.out.starts_with("## Streams\n\n| stream | fluid | T [K] | p [kPa] |"))
            << markdown.out;
    }
    const nlohmann::json rankine = solvedJson(kExamples + "/steam-boiler-rankine.toml");
    EXPECT_GT(rankine["streams"]["exhaust steam"]["x"].get<double>(), 0.85);
    EXPECT_LT(rankine["streams"]["exhaust steam"]["x"].get<double>(), 1);
}

// Csv: each column holds values of one unit, named in its header; a gas's h and s (per kmol) and
// water's (per kg) each have columns of their own, empty in the other fluid's rows, and a plant
// with no water has the same columns. The values are the json's, to the bit.
TEST(Plant, CsvColumnsHoldOneUnitEach) {
    const std::string file = kExamples + "/cgam.toml";
    const TCsvTable table = csvTable(file, "streams");
    const std::vector<std::string> header = {
        "stream",       "fluid",        "T [K]",        "p [kPa]",      "m [kg/s]", "n [kmol/s]",
        "h [kJ/kmol]",  "h [kJ/kg]",    "s [kJ/kmolK]", "s [kJ/kgK]",   "x",        "H [kW]",
        "H_total [kW]", "ex_flow [kW]", "ex_chem [kW]", "ex_total [kW]"};
    EXPECT_EQ(table.header, header);
    const nlohmann::json json = solvedJson(file);
    std::set<std::string> fluids;
    for (const auto& row : table.rows) {
        const std::string& fluid = row[table.column("fluid")];
        fluids.insert(fluid);
        const bool gas = fluid == "gas";
        const auto& stream = json["streams"][row.front()];
        for (const auto& [key, perKmol, perKg] :
             {std::tuple{"h", "h [kJ/kmol]", "h [kJ/kg]"}, std::tuple{"s", "s [kJ/kmolK]", "s [kJ/kgK]"}}) {
            const std::string& own = row[table.column(gas ? perKmol : perKg)];
            EXPECT_EQ(row[table.column(gas ? perKg : perKmol)], "") << row.front() << " " << key;
            EXPECT_EQ(std::stod(own), stream[key].get<double>()) << row.front() << " " << key;
        }
        EXPECT_EQ(table.number(row.front(), "H_total [kW]"), stream["H_total"].get<double>()) << row.front();
    }
    EXPECT_EQ(fluids, (std::set<std::string>{"gas", "water"}));

    const PlantFile gasOnly(kGasTurbine);
    EXPECT_EQ(csvTable(gasOnly.path(), "streams").header, header);
}

// A chamber balances from the table: the total enthalpy (formation included) its oxidant and fuel
// bring is what its products carry away and the heat it loses, which is the share of the fuel's
// heat input the file gives.
TEST(Plant, ChambersBalanceFromTheTable) {
    struct Chamber {
        const char* example;
        const char* name;
        double heatLoss; // of the fuel's n·LHV, as the file gives it
    };
    for (const Chamber& chamber :
         {Chamber{"cgam.toml", "CC", 0.02}, Chamber{"combined-cycle.toml", "combustor", 0.01},
          Chamber{"regenerative-gas-turbine.toml", "combustor", 0.01},
          Chamber{"steam-boiler-rankine.toml", "burner", 0.01}}) {
        SCOPED_TRACE(chamber.example);
        const std::string file = kExamples + "/" + chamber.example;
        const TCsvTable streams = csvTable(file, "streams");
        const TCsvTable components = csvTable(file, "components");
        const TCsvTable fuels = csvTable(file, "fuels");
        ASSERT_EQ(fuels.rows.size(), 1);
        const double heatInput = fuels.number(fuels.rows.front().front(), "heat_input [kW]");
        // The streams of the chamber: the json lists them, the csv does not.
        const nlohmann::json json = solvedJson(file);
        const nlohmann::json& component = json["components"][chamber.name];
        ASSERT_EQ(component["type"], "combustion_chamber");
        double in = 0;
        double out = 0;
        for (const auto& inlet : component["inlets"])
            in += streams.number(inlet.get<std::string>(), "H_total [kW]");
        for (const auto& outlet : component["outlets"])
            out += streams.number(outlet.get<std::string>(), "H_total [kW]");
        const double lost = components.number(chamber.name, "heat [kW]");
        EXPECT_NEAR(in, out + lost, 1e-9 * heatInput);
        EXPECT_NEAR(lost, chamber.heatLoss * heatInput, 1e-9 * heatInput);
    }
}

// The first-law efficiency is the net power the file asks over the heat its fuel brings by the
// published lower heating values of the fuel's species.
TEST(Plant, FirstLawEfficiencyFromPublishedHeatingValues) {
    // At 25 °C [kJ/kmol], from the enthalpies of formation of the NIST Chemistry WebBook (CO2
    // -393.51, H2O gas -241.826, CH4 -74.87, C2H6 -84.0, C3H8 -104.7 kJ/mol).
    const std::map<std::string, double> lowerHeatingValue = {
        {"CH4", 802.3e3}, {"C2H6", 1428.5e3}, {"C3H8", 2043.1e3}, {"CO2", 0}, {"N2", 0}};
    struct Case {
        const char* example;
        const char* fuel;
        double netPower; // [kW], as the file gives it
    };
    for (const Case& c :
         {Case{"cgam.toml", "10", 30000}, Case{"combined-cycle.toml", "natural gas", 100000}}) {
        SCOPED_TRACE(c.example);
        const nlohmann::json json = solvedJson(kExamples + "/" + c.example);
        const nlohmann::json& fuel = json["streams"][c.fuel];
        double lhv = 0;
        for (const auto& [species, fraction] : fuel["composition"].items())
            lhv += fraction.get<double>() * lowerHeatingValue.at(species);
        const double heatInput = fuel["n"].get<double>() * lhv;
        EXPECT_NEAR(json["fuels"][c.fuel]["LHV"].get<double>(), lhv, 1e-3 * lhv);
        EXPECT_NEAR(json["fuels"][c.fuel]["heat_input"].get<double>(), heatInput, 1e-3 * heatInput);
        EXPECT_EQ(json["plant"]["heat_input"], json["fuels"][c.fuel]["heat_input"]);
        const double efficiency = c.netPower / heatInput;
        EXPECT_NEAR(json["plant"]["first_law_efficiency"].get<double>(), efficiency, 1e-3 * efficiency);
    }
}

// A plant that burns nothing has no heat input and no first-law efficiency, and its fuel table no
// row.
TEST(Plant, NoFuelBurnt) {
    const PlantFile file(R"([plant]
fuel = ["hot"]

[streams.hot]
mix = "air"
T = 1200
p = 1000
m = 1

[streams.exhaust]
p = 101.325

[components.turbine]
type = "gas_turbine"
inlet = "hot"
outlet = "exhaust"
efficiency = 0.88
)");
    const nlohmann::json json = solvedJson(file.path());
    expectPlantKeys(json);
    EXPECT_EQ(json["fuels"], nlohmann::json::object());
    EXPECT_EQ(json["plant"]["heat_input"], 0);
    EXPECT_TRUE(json["plant"]["first_law_efficiency"].is_null());
    const TCsvTable fuels = csvTable(file.path(), "fuels");
    EXPECT_EQ(fuels.header, (std::vector<std::string>{"fuel", "LHV [kJ/kmol]", "heat_input [kW]"}));
    EXPECT_TRUE(fuels.rows.empty());
}

// --table writes one part alone in every format.
TEST(Plant, OneTableInEveryFormat) {
    const std::string file = kExamples + "/cgam.toml";
    const TRun plant = runGasprops({"plant", file, "--table", "plant"});
    ASSERT_EQ(plant.status, 0) << plant.err;
    EXPECT_TRUE(plant.out.starts_with("Plant\nex_F ")) << plant.out;
    EXPECT_NE(plant.out.find("\nSolver\n"), std::string::npos) << plant.out;
    EXPECT_EQ(plant.out.find("Streams"), std::string::npos) << plant.out;
    const TRun fuels = runGasprops({"plant", file, "--format", "json", "--table", "fuels"});
    ASSERT_EQ(fuels.status, 0) << fuels.err;
    EXPECT_EQ(keysOf(nlohmann::json::parse(fuels.out)), std::set<std::string>{"fuels"});
    const TRun components = runGasprops({"plant", file, "--format", "markdown", "--table", "components"});
    ASSERT_EQ(components.status, 0) << components.err;
    EXPECT_TRUE(components.out.starts_with("## Components\n\n| component | type |")) << components.out;
    EXPECT_EQ(components.out.find("##", 1), std::string::npos) << components.out;
}

// The plant read from standard input is the plant of the file.
TEST(Plant, StandardInput) {
    const PlantFile file(kGasTurbine);
    const TRun fromFile = runGasprops({"plant", file.path(), "--format", "csv"});
    const TRun fromInput = runGasprops({"plant", "-", "--format", "csv"}, kGasTurbine);
    ASSERT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);
    EXPECT_EQ(fromInput.err, "");
    const TRun faulty = runGasprops({"plant", "-"}, replaced(kGasTurbine, "[streams.hot]", "[streams.hot"));
    expectFailed(faulty,
                 "gasprops: <stdin>:11: Error while parsing table header: expected ']', saw '\\n' (column "
                 "13)\n",
                 1);
}

// A faulty plant: the file's text, the exit status and the start of the message on standard
// error, "{file}" standing for the file's path.
struct PlantCase {
    const char* name;
    std::string text;
    int status;
    std::string err;
};

void PrintTo(const PlantCase& plant, std::ostream* out) { *out << plant.name; }

class PlantErrors : public testing::TestWithParam<PlantCase> {};

TEST_P(PlantErrors, MessageAndExitStatus) {
    const PlantCase& plant = GetParam();
    const PlantFile file(plant.text);
    const TRun run = runGasprops({"plant", file.path()});
    std::string expected = plant.err;
    if (const auto at = expected.find("{file}"); at != std::string::npos)
        expected.replace(at, 6, file.path());
    EXPECT_TRUE(run.err.starts_with(expected)) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.status, plant.status);
    EXPECT_EQ(run.out, "");
}

// A stream no component touches is left out of the plant, and said; the plant is solved.
TEST(PlantCli, AStrayStreamIsAWarning) {
    const PlantFile file(std::string(kGasTurbine) + "\n[streams.spare]\n");
    const TRun run = runGasprops({"plant", file.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "gasprops: warning: stream spare (line 42): no component takes it in or gives it out; it is "
              "left out of the plant\n");
    EXPECT_EQ(run.out.find("spare"), std::string::npos);
}

// The steam boiler and Rankine cycle of the examples, as a fixture for the water side's faults.
std::string rankine() {
    std::ifstream in(kExamples + "/steam-boiler-rankine.toml");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const PlantCase kPlantCases[] = {
    // What a new user meets, each named by its component or stream and quantity.
    {"SteamTurbineRatioAboveOne",
     replaced(rankine(), "min_quality = 0.85", "min_quality = 0.85\npressure_ratio = 1.5"), 1,
     "gasprops: steam_turbine turbine (line 90): pressure_ratio is 1.5; a turbine lowers the pressure, so it "
     "must be below 1\n"},
    {"SteamTurbineOutletAbove",
     replaced(replaced(rankine(), "p = 10 # kPa", ""), "[streams.\"exhaust steam\"]\n",
              "[streams.\"exhaust steam\"]\np = 9000\n"),
     1,
     "gasprops: steam_turbine turbine (line 91): its outlet pressure 9000 kPa does not lie below its inlet's "
     "8000 kPa; a turbine lowers the pressure\n"},
    {"ZeroWaterFlow", replaced(rankine(), "m = 20 # kg/s", "m = 0"), 1,
     "gasprops: stream condensate (line 35): m is 0; the flow must be positive\n"},
    {"NegativeGasFlow", replaced(kGasTurbine, "mix = \"air\"\n", "mix = \"air\"\nm = -5\n"), 1,
     "gasprops: stream air (line 5): m is -5; the flow must be positive\n"},
    {"EconomizerApproachUnreachable", replaced(rankine(), "approach = 10", "approach = 300"), 1,
     "gasprops: economizer economizer (line 82): its approach 300 K puts the water outlet at 268.159"},
    {"EvaporatorPinchUnreachable",
     replaced(replaced(rankine(), "T = 420 # K", ""), "type = \"evaporator\"",
              "type = \"evaporator\"\npinch = 1000"),
     1, "gasprops: evaporator evaporator (line 68): its pinch 1000 K puts the gas outlet at 1568.159"},
    {"QualityAboveTheCriticalPressure", replaced(rankine(), "p = 8000", "p = 25000"), 1,
     "gasprops: stream saturated steam (line 48): x is given, but its pressure comes to 25000 kPa, at or "
     "above the critical pressure 22064 kPa, where no saturated state exists\n"},
    {"QualityGivenWithTheCriticalPressure", replaced(rankine(), "x = 1", "x = 1\np = 23000"), 1,
     "gasprops: stream saturated steam (line 48): p is 23000; no saturated state exists at or above the "
     "critical pressure 22064 kPa, so x cannot be given\n"},
    // The condensate's T or x among the first offered, the gases' species flows as their m or n.
    {"CondensateUnderSpecified", replaced(rankine(), "x = 0  # saturated liquid", ""), 1,
     "gasprops: The plant is under-specified by 1: give one more of these, or a component parameter that "
     "fixes "
     "it: pump pump (line 102): power; stream feedwater (line 41): T or x; economizer economizer (line 82): "
     "duty; "
     "stream condensate (line 35): T or x; stream stack (line 30): m or n;"},
    // A water stream's flow is offered by the keys that give it, as a gas's is.
    {"WaterFlowUnderSpecified", replaced(rankine(), "m = 20 # kg/s", ""), 1,
     "gasprops: The plant is under-specified by 1: give one more of these, or a component parameter that "
     "fixes it: economizer economizer (line 82): duty; stream stack (line 30): m or n; stream feedwater "
     "(line "
     "41): T or x, m or n;"},
    {"UnderSpecifiedFlow", replaced(kGasTurbine, "net_power = 5000\n", ""), 1,
     "gasprops: The plant is under-specified by 1"},
    {"OutletPressureGivenTwice",
     replaced(kGasTurbine, "efficiency = 0.88\n", "efficiency = 0.88\noutlet_pressure = 101.325\n"), 1,
     "gasprops: The plant is over-specified by 1: these fix the same quantities, remove one of them: stream "
     "exhaust: p given (line 14), gas_turbine turbine: outlet pressure given (line 36)\n"},
    // What a user sets inside the plant comes before the inlets' states and, last, the shares of
    // their compositions, which are rarely what was given twice.
    {"ExhaustTemperatureGivenTwice",
     replaced(kGasTurbine, "[streams.exhaust]\n", "[streams.exhaust]\nT = 750\n"), 1,
     "gasprops: The plant is over-specified by 1: these fix the same quantities, remove one of them: the "
     "plant: "
     "net power given (line 2), stream hot: T given (line 11), stream exhaust: p given (line 14), stream "
     "exhaust: T given (line 14), compressor compressor: pressure_ratio given (line 23), compressor "
     "compressor: "
     "isentropic efficiency given (line 23), combustion_chamber combustor: pressure_ratio given (line 30), "
     "gas_turbine turbine: isentropic efficiency given (line 37), stream air: p given (line 5), stream air: "
     "T "
     "given (line 5), and 10 more\n"},
    {"PinchCrossed", replaced(kRecuperated, "T = 600\n", "T = 400\n"), 1,
     "gasprops: heat_exchanger recuperator (line 32): the pinch is crossed: the hot outlet at 400 K lies "
     "below the cold inlet at "},
    {"TurbineOutletAboveInlet",
     replaced(replaced(kGasTurbine, "[streams.exhaust]\np = 101.325\n", "[streams.exhaust]\n"),
              "efficiency = 0.88\n", "efficiency = 0.88\noutlet_pressure = 5000\n"),
     1, "gasprops: gas_turbine turbine (line 35): its outlet pressure "},
    // Nothing to solve: the reader says so, before any exergy fuel is missed.
    {"Empty", "", 1, "gasprops: {file}: the file holds no streams\n"},
    {"SyntaxError", replaced(kGasTurbine, "[streams.compressed]", "[streams.compressed"), 1,
     "gasprops: {file}:10: Error while parsing table header: expected ']', saw '\\n' (column 20)\n"},
    {"UnknownComponentType", replaced(kGasTurbine, "type = \"compressor\"", "type = \"compresor\""), 1,
     "gasprops: {file}:23: component 'compressor': type 'compresor' is not a component type (compressor, "
     "gas_turbine, mixer, splitter, heat_exchanger, combustion_chamber, pump, steam_turbine, condenser, "
     "economizer, evaporator, superheater)\n"},
};

INSTANTIATE_TEST_SUITE_P(Cli, PlantErrors, testing::ValuesIn(kPlantCases),
                         [](const testing::TestParamInfo<PlantCase>& info) { return info.param.name; });

// A file that cannot be opened, and command lines that cannot be understood.
TEST(Plant, FileAndUsageErrors) {
    expectFailed(runGasprops({"plant", "no-such-plant.toml"}),
                 "gasprops: no-such-plant.toml: cannot be read: No such file or directory\n", 1);
    expectFailed(runGasprops({"plant"}), "gasprops: FILE is required\n" + kRunHelp, 2);
    expectFailed(runGasprops({"plant", kExamples + "/cgam.toml", "--format", "xml"}),
                 "gasprops: --format: xml not in {table,csv,json,markdown}\n" + kRunHelp, 2);
    expectFailed(runGasprops({"plant", kExamples + "/cgam.toml", "--table", "exergy"}),
                 "gasprops: --table: exergy not in "
                 "{streams,components,fuels,plant,stream_costs,component_costs,product_costs,plant_costs}\n" +
                     kRunHelp,
                 2);
}

} // namespace
