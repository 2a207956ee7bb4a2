// Plant files: a complete file read back key by key, the streams each component type takes, and
// the message of each kind of malformed file.

#include "io/PlantFile.h"

#include "io/Inputs.h"
#include "io/PlantValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using process::PlantError;
using process::TComponentType;
using process::TFluid;

// Every key of a plant file once, the streams and components written out of name order.
constexpr std::string_view kComplete = R"(# A small plant
[ambient]
T = 288.15
p = 100

[plant]
net_power = 30000
fuel = ["10"]
product_net_power = false
product_gains = [["9", "8"], ["6p", "2"]]

[streams.10]
mix = "CH4"
T = 298.15
p = 1200
n = 0.1

[streams.2]
fluid = "gas"
mix = "N2=0.7748, O2=0.2059,CO2=0.0003,H2O=0.019"
T = 300
p = 101.3
m = 91.28

[streams."6p"]
mix = "air"

[streams.8]
fluid = "water"
T = 298.15
p = 2000
m = 14

[streams.9]
fluid = "water"
x = 1

[components.CC]
type = "combustion_chamber"
fuel = "10"
oxidant = "2"
outlet = "6p"
pressure_ratio = 0.95
heat_loss = 0.02

[components]
boiler = { type = "heat_exchanger", cold_inlet = "8", hot_inlet = "6p", cold_outlet = "9", hot_outlet = "7" }

[streams.7]
)";

// The numbers are compared exactly: the reader must give the same double as the C++ literal. The
// expected line numbers count from 1 at the "# A small plant" comment, since the raw string opens
// on that line, so adding or removing a line in kComplete shifts those below it.
TEST(PlantFile, EveryKeyLandsInTheDescription) {
    const auto plant = io::parsePlantText(kComplete, "small.toml");
    EXPECT_EQ(plant.ambientT, 288.15);
    EXPECT_EQ(plant.ambientP, 100.0);
    EXPECT_EQ(plant.netPower, 30000.0);
    EXPECT_EQ(plant.netPowerLine, 7);
    // The name is a string even though it looks like a number; the file quotes it for that reason.
    EXPECT_EQ(plant.exergy.fuelStreams, std::vector<std::string>{"10"});
    EXPECT_FALSE(plant.exergy.netPowerIsProduct);
    // This is an ASSERT because the lines below index both elements, and going on with a shorter
    // list would read past its end.
    ASSERT_EQ(plant.exergy.productGains.size(), 2u);
    // In each pair the first name is where the gain ends and the second where it starts: ["9",
    // "8"] is the gain from stream 8 to stream 9.
    EXPECT_EQ(plant.exergy.productGains[0].to, "9");
    EXPECT_EQ(plant.exergy.productGains[0].from, "8");
    EXPECT_EQ(plant.exergy.productGains[1].to, "6p");
    EXPECT_EQ(plant.exergy.productGains[1].from, "2");

    // In the file's order, not the names' order.
    ASSERT_EQ(plant.streams.size(), 6u);
    std::vector<std::string> names;
    for (const auto& stream : plant.streams)
        names.push_back(stream.name);
    // Stream 7 tells the two orders apart: it is last in the file, after the components, while
    // sorting by name would put it between 6p and 8. The checks below rely on this order when they
    // index the streams.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "2", "6p", "8", "9", "7"}));

    const auto& fuel = plant.streams[0];
    // The braces set all fractions to zero, so the comparison also fails if the reader leaves a
    // share on some other species.
    TComposition methane{};
    methane[species::CH4] = 1;
    // The table of stream 10 has no fluid key, so gas here is the default.
    EXPECT_EQ(fuel.fluid, TFluid::gas);
    EXPECT_EQ(fuel.composition, methane);
    EXPECT_EQ(fuel.T, 298.15);
    EXPECT_EQ(fuel.p, 1200.0);
    EXPECT_EQ(fuel.molarFlow, 0.1);
    // Only n is given for this stream, and the reader must not work out a mass flow from it: the
    // flow not written stays unset.
    EXPECT_FALSE(fuel.massFlow);
    // For a stream with a table of its own, the line is that of its header.
    EXPECT_EQ(fuel.line, 12);

    const auto& air = plant.streams[1];
    // The mix text has a space after one comma and none after the others, so equal fractions here
    // also show that spaces between pairs do not matter.
    TComposition humid{};
    humid[species::N2] = 0.7748;
    humid[species::O2] = 0.2059;
    humid[species::CO2] = 0.0003;
    humid[species::H2O] = 0.019;
    EXPECT_EQ(air.fluid, TFluid::gas);
    EXPECT_EQ(air.composition, humid);
    EXPECT_EQ(air.T, 300.0); // an integer is a number
    EXPECT_EQ(air.massFlow, 91.28);
    EXPECT_FALSE(air.molarFlow);
    // The quality belongs to water streams, so a gas stream has none.
    EXPECT_FALSE(air.quality);
    EXPECT_EQ(air.line, 18);

    // The bare word "air" stands for a whole mixture, and it must give the same fractions as
    // parseMix gives when called directly.
    EXPECT_EQ(plant.streams[2].composition, io::parseMix("air"));
    EXPECT_EQ(plant.streams[2].line, 25);

    const auto& feedwater = plant.streams[3];
    EXPECT_EQ(feedwater.fluid, TFluid::water);
    // A water stream has no mix, so its composition stays unset instead of becoming a mixture of
    // pure H2O.
    EXPECT_FALSE(feedwater.composition);
    EXPECT_EQ(feedwater.massFlow, 14.0);
    const auto& steam = plant.streams[4];
    // The file gives x = 1 as an integer and neither T nor p; the reader leaves those two unset
    // and does not fill them in from the quality.
    EXPECT_EQ(steam.quality, 1.0);
    EXPECT_FALSE(steam.T);
    EXPECT_FALSE(steam.p);

    // Stream 7 is a bare header with no keys. It is still a stream of the plant, with the default
    // fluid and everything else left unset.
    const auto& stack = plant.streams[5];
    EXPECT_EQ(stack.fluid, TFluid::gas);
    EXPECT_FALSE(stack.composition);
    EXPECT_EQ(stack.line, 49);

    ASSERT_EQ(plant.components.size(), 2u);
    const auto& chamber = plant.components[0];
    EXPECT_EQ(chamber.name, "CC");
    EXPECT_EQ(chamber.type, TComponentType::combustionChamber);
    // The order is the type's, oxidant before fuel, although the file writes the fuel first. Code
    // that takes inlets by position depends on it.
    EXPECT_EQ(chamber.inlets, (std::vector<std::string>{"2", "10"}));
    EXPECT_EQ(chamber.outlets, std::vector<std::string>{"6p"});
    // Only the numeric parameters are kept here. The type and the stream keys of the same table go
    // to their own members, so one of them turning up in this map would fail the comparison.
    EXPECT_EQ(chamber.parameters,
              (std::map<std::string, double, std::less<>>{{"heat_loss", 0.02}, {"pressure_ratio", 0.95}}));
    EXPECT_EQ(chamber.line, 38);
    const auto& boiler = plant.components[1];
    EXPECT_EQ(boiler.name, "boiler");
    // The hot side comes before the cold side in both lists, so inlets[0] and outlets[0] are the
    // two ends of one flow, 6p to 7, and index 1 is the other, 8 to 9. The file writes the cold
    // inlet first.
    EXPECT_EQ(boiler.inlets, (std::vector<std::string>{"6p", "8"}));
    EXPECT_EQ(boiler.outlets, (std::vector<std::string>{"7", "9"}));
    EXPECT_TRUE(boiler.parameters.empty());
    EXPECT_EQ(boiler.line, 47);
}

// The smallest file that is accepted: one stream without keys. Ambient conditions have default
// values, but the net power has none and stays unset, so that a plant without it can be told from
// one that asks for zero.
TEST(PlantFile, AFileOfOnlyStreamsTakesTheDefaults) {
    const auto plant = io::parsePlantText("[streams.1]\n", "streams.toml");
    EXPECT_EQ(plant.ambientT, 298.15);
    EXPECT_EQ(plant.ambientP, 101.325);
    EXPECT_FALSE(plant.netPower);
    EXPECT_TRUE(plant.exergy.netPowerIsProduct);
    EXPECT_EQ(plant.streams.size(), 1u);
    EXPECT_TRUE(plant.components.empty());
}

TEST(PlantFile, AFileWithoutStreamsIsRefused) {
    // The three texts are all valid TOML: nothing at all, only a comment, and a table that is not
    // streams. The refusal comes from the plant's own rule and not from the TOML parser.
    for (const std::string text : {"", "# nothing yet\n", "[ambient]\nT = 300\n"}) {
        try {
            io::parsePlantText(text, "empty.toml");
            ADD_FAILURE() << "no error for " << text;
        } catch (const PlantError& error) {
            // The fault lies in no particular line, so the message goes from the file name
            // straight to the detail, without a number in between.
            EXPECT_STREQ(error.what(), "empty.toml: the file holds no streams");
            EXPECT_EQ(error.detail(), "the file holds no streams");
            EXPECT_EQ(error.site().source, "empty.toml");
            // Zero marks a fault without a line; real lines count from 1.
            EXPECT_EQ(error.site().line, 0);
        }
    }
}

// Each type's stream keys, written in an order other than the description's, land in the
// type's order of inlets and outlets; every parameter the type takes is read into its parameters.
struct TTypeCase {
    // The name as the file writes it, checked against the enum value in expected.
    std::string_view type;
    std::string streamKeys; // TOML
    TComponentType expected;
    // The expected order is the type's for named keys, but the file's for a list: the mixer's
    // inlets = ['c', 'a', 'b'] must stay c, a, b and not be sorted.
    std::vector<std::string> inlets;
    std::vector<std::string> outlets;
};

// The condenser stands in the table twice because its cooling side is optional: without it there
// is one inlet and one outlet, with it two of each, the cooling water second.
TEST(PlantFile, EachTypeTakesItsStreamsInOrderAndItsParameters) {
    const std::vector<TTypeCase> cases = {
        {"compressor", "outlet = 'b'\ninlet = 'a'", TComponentType::compressor, {"a"}, {"b"}},
        {"gas_turbine", "outlet = 'b'\ninlet = 'a'", TComponentType::gasTurbine, {"a"}, {"b"}},
        {"pump", "outlet = 'b'\ninlet = 'a'", TComponentType::pump, {"a"}, {"b"}},
        {"steam_turbine", "outlet = 'b'\ninlet = 'a'", TComponentType::steamTurbine, {"a"}, {"b"}},
        {"mixer", "outlet = 'd'\ninlets = ['c', 'a', 'b']", TComponentType::mixer, {"c", "a", "b"}, {"d"}},
        {"splitter", "outlets = ['c', 'b']\ninlet = 'a'", TComponentType::splitter, {"a"}, {"c", "b"}},
        {"heat_exchanger",
         "cold_outlet = 'd'\ncold_inlet = 'c'\nhot_outlet = 'b'\nhot_inlet = 'a'",
         TComponentType::heatExchanger,
         {"a", "c"},
         {"b", "d"}},
        {"combustion_chamber",
         "outlet = 'c'\nfuel = 'b'\noxidant = 'a'",
         TComponentType::combustionChamber,
         {"a", "b"},
         {"c"}},
        {"condenser", "outlet = 'b'\ninlet = 'a'", TComponentType::condenser, {"a"}, {"b"}},
        {"condenser",
         "cooling_outlet = 'd'\ncooling_inlet = 'c'\noutlet = 'b'\ninlet = 'a'",
         TComponentType::condenser,
         {"a", "c"},
         {"b", "d"}},
        {"economizer",
         "water_outlet = 'd'\nwater_inlet = 'c'\ngas_outlet = 'b'\ngas_inlet = 'a'",
         TComponentType::economizer,
         {"a", "c"},
         {"b", "d"}},
        {"evaporator",
         "water_outlet = 'd'\nwater_inlet = 'c'\ngas_outlet = 'b'\ngas_inlet = 'a'",
         TComponentType::evaporator,
         {"a", "c"},
         {"b", "d"}},
        {"superheater",
         "water_outlet = 'd'\nwater_inlet = 'c'\ngas_outlet = 'b'\ngas_inlet = 'a'",
         TComponentType::superheater,
         {"a", "c"},
         {"b", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streamKeys);
        // All four streams are described in each case, whichever the type uses, because a
        // component naming a stream that is not described is refused. A compressor uses only a and
        // b, and c and d may stay unconnected. The [components.X] table comes last so that the
        // parameters can be appended to it.
        std::string text = "[streams]\na = {}\nb = {}\nc = {}\nd = {}\n[components.X]\ntype = '" +
                           std::string(c.type) + "'\n" + c.streamKeys + "\n";
        // Each parameter a different value, integers and floats.
        std::map<std::string, double, std::less<>> parameters;
        int count = 0;
        // The list comes from the program's own table of parameters, so a parameter added to a
        // type is tested here without a change to the cases.
        for (const auto& parameter : process::componentParameters(c.expected)) {
            ++count;
            // Odd counts are written as integers and even ones with a half: the first three
            // parameters get 1, 2.5 and 3. As each value differs, two parameters swapped by the
            // reader would show.
            const bool integer = count % 2 == 1;
            text += std::string(parameter.name) + " = " + std::to_string(count) + (integer ? "\n" : ".5\n");
            // Halves are exact in binary, so the sum equals the number read from the text and the
            // maps can be compared without a tolerance.
            parameters[std::string(parameter.name)] = count + (integer ? 0.0 : 0.5);
        }
        const auto plant = io::parsePlantText(text, "type.toml");
        // With no component the index below would be out of range, so this case stops here.
        ASSERT_EQ(plant.components.size(), 1u);
        const auto& component = plant.components[0];
        EXPECT_EQ(component.type, c.expected);
        EXPECT_EQ(component.inlets, c.inlets);
        EXPECT_EQ(component.outlets, c.outlets);
        // Comparing the maps whole catches a parameter that was dropped as well as one that was
        // made up.
        EXPECT_EQ(component.parameters, parameters);
    }
}

// A malformed text and the complete message it must give, with file name, line, part of the plant
// and detail.
struct TMalformed {
    // Printed when the case fails, to tell which one it was.
    std::string_view what;
    std::string text;
    std::string message;
};

TEST(PlantFile, MalformedFilesAreNamedByLineTableAndKey) {
    const std::string streams12 = "[streams.1]\n[streams.2]\n";
    const std::string compressor12 = "[components.AC]\ntype = 'compressor'\ninlet = '1'\noutlet = '2'\n";
    const std::vector<TMalformed> cases = {
        {"TOML syntax", "[streams.1]\nT = 1\n[components.AC\n",
         "bad.toml:3: Error while parsing table header: expected ']', saw '\\n' (column 15)"},
        {"TOML key given twice", "[streams.1]\nT = 1\nT = 2\n",
         "bad.toml:3: Error while parsing key-value pair: cannot redefine existing integer 'T' (column 5)"},
        {"unknown table", "[ambient]\n[pumps]\n",
         "bad.toml:2: unknown table 'pumps' (the tables of a plant file: ambient, plant, streams, "
         "components, economics, optimise)"},
        {"unknown top-level key", "title = 'CGAM'\n",
         "bad.toml:1: unknown key 'title' (the tables of a plant file: ambient, plant, streams, components, "
         "economics, optimise)"},
        {"streams not a table", "streams = ['1']\n", "bad.toml:1: streams must be a table"},
        {"economics not a table", "economics = 0.1\n", "bad.toml:1: economics must be a table"},
        {"economics unknown key", "[economics]\ncrf = 0.1\nrate = 0.05\n",
         "bad.toml:3: [economics]: unknown key 'rate' (the keys of [economics]: crf, interest, life, "
         "maintenance, hours, currency)"},
        {"economics not a number", "[economics]\nhours = '8000'\n",
         "bad.toml:2: [economics]: hours must be a number"},
        {"currency not a text", "[economics]\ncurrency = 1\n",
         "bad.toml:2: [economics]: currency must be a string"},
        {"stream cost not a number", "[streams.f]\ncost_lhv = 'cheap'\n",
         "bad.toml:2: stream 'f': cost_lhv must be a number"},
        {"purchase cost not a number", "[components.AC]\ntype = 'compressor'\nZ = '1e6'\n",
         "bad.toml:3: component 'AC': Z must be a number"},
        {"cost function not a text", "[components.AC]\ntype = 'compressor'\ncost_function = 3\n",
         "bad.toml:3: component 'AC': cost_function must be a formula in a string"},
        {"ambient not a table", "ambient = 298.15\n", "bad.toml:1: ambient must be a table"},
        {"ambient unknown key", "[ambient]\nT = 298.15\nP = 101.3\n",
         "bad.toml:3: [ambient]: unknown key 'P' (the keys of [ambient]: T, p)"},
        {"ambient not a number", "[ambient]\nT = '298.15'\n", "bad.toml:2: [ambient]: T must be a number"},
        {"ambient infinite", "[ambient]\np = -inf\n", "bad.toml:2: [ambient]: p must be a finite number"},
        {"plant unknown key", "[plant]\nfuels = ['1']\n",
         "bad.toml:2: [plant]: unknown key 'fuels' (the keys of [plant]: net_power, fuel, product_net_power, "
         "product_gains)"},
        {"net power not a number", "[plant]\nnet_power = true\n",
         "bad.toml:2: [plant]: net_power must be a number"},
        {"net power NaN", "[plant]\nnet_power = nan\n",
         "bad.toml:2: [plant]: net_power must be a finite number"},
        {"fuel not a list", "[plant]\nfuel = '10'\n",
         "bad.toml:2: [plant]: fuel must be a list of stream names"},
        {"fuel holds a number", "[plant]\nfuel = [\n  '1',\n  10,\n]\n" + streams12,
         "bad.toml:4: [plant]: fuel must be a list of stream names"},
        {"product_net_power not a boolean", "[plant]\nproduct_net_power = 'yes'\n",
         "bad.toml:2: [plant]: product_net_power must be true or false"},
        {"product gain not a pair", streams12 + "[plant]\nproduct_gains = [['2', '1'], ['2']]\n",
         "bad.toml:4: [plant]: product_gains must be a list of [to, from] pairs of stream names"},
        {"product gains a flat pair", streams12 + "[plant]\nproduct_gains = ['2', '1']\n",
         "bad.toml:4: [plant]: product_gains must be a list of [to, from] pairs of stream names"},
        {"fuel stream not described", "[plant]\nfuel = ['1',\n        '10']\n" + streams12,
         "bad.toml:3: [plant] fuel: the stream '10' is not described in [streams]"},
        {"product gain stream not described", streams12 + "[plant]\nproduct_gains = [['2', '0']]\n",
         "bad.toml:4: [plant] product_gains: the stream '0' is not described in [streams]"},
        {"stream not a table", "[streams]\n1 = 298.15\n", "bad.toml:2: stream '1' must be a table"},
        {"stream unknown key", "# the air\n[streams.7]\nTemp = 298.15\n",
         "bad.toml:3: stream '7': unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x, cost, "
         "cost_lhv)"},
        {"stream quoted name", "[streams.\"6p\"]\nT = '300 K'\n",
         "bad.toml:2: stream '6p': T must be a number"},
        {"stream infinite", "[streams.1]\nm = inf\n", "bad.toml:2: stream '1': m must be a finite number"},
        {"stream fluid unknown", "[streams.1]\nfluid = 'steam'\n",
         "bad.toml:2: stream '1': fluid must be \"gas\" or \"water\""},
        {"stream fluid not a string", "[streams.1]\nfluid = 1\n",
         "bad.toml:2: stream '1': fluid must be \"gas\" or \"water\""},
        {"mix on water", "[streams.1]\nmix = 'H2O'\nfluid = 'water'\n",
         "bad.toml:2: stream '1': mix is for gas streams only"},
        {"x on gas", "[streams.1]\nx = 1\n", "bad.toml:2: stream '1': x is for water streams only"},
        {"m and n", "[streams.1]\nn = 1\nT = 300\nm = 28\n",
         "bad.toml:4: stream '1': both m and n given (give one flow)"},
        {"mix not a string", "[streams.1]\nmix = { N2 = 1 }\n",
         "bad.toml:2: stream '1': mix must be a string"},
        {"mix unknown species", "[streams.1]\nmix = 'N2=0.79,Argon=0.21'\n",
         "bad.toml:2: stream '1': unknown species 'Argon' in mix (the species are " + io::speciesList() +
             ")"},
        {"mix bare unknown species", "[streams.1]\nmix = 'methane'\n",
         "bad.toml:2: stream '1': unknown species 'methane' in mix (the species are " + io::speciesList() +
             ")"},
        {"mix malformed fraction", "[streams.1]\nmix = 'N2=0,79'\n",
         "bad.toml:2: stream '1': malformed pair '79' in mix (expected SPECIES=FRACTION)"},
        {"mix fraction not a number", "[streams.1]\nmix = 'N2=x'\n",
         "bad.toml:2: stream '1': mix: 'x' is not a valid floating point value"},
        {"component not a table", "[components]\nAC = 'compressor'\n",
         "bad.toml:2: component 'AC' must be a table"},
        {"component without type", streams12 + "[components.AC]\ninlet = '1'\noutlet = '2'\n",
         "bad.toml:3: component 'AC': missing key 'type'"},
        {"type not a string", "[components.AC]\ntype = 1\n",
         "bad.toml:2: component 'AC': type must be a string"},
        {"type unknown", "[components.AC]\ninlet = '1'\ntype = 'compresor'\n",
         "bad.toml:3: component 'AC': type 'compresor' is not a component type (compressor, gas_turbine, "
         "mixer, "
         "splitter, heat_exchanger, combustion_chamber, pump, steam_turbine, condenser, economizer, "
         "evaporator, "
         "superheater)"},
        {"component unknown key", streams12 + compressor12 + "eta = 0.86\n",
         "bad.toml:7: component 'AC': unknown key 'eta' (the keys of a compressor: type, inlet, outlet, "
         "pressure_ratio, outlet_pressure, efficiency, power, Z, cost_function)"},
        {"another type's key", "[components.E]\ntype = 'economizer'\npinch = 10\n",
         "bad.toml:3: component 'E': unknown key 'pinch' (the keys of an economizer: type, gas_inlet, "
         "water_inlet, gas_outlet, water_outlet, gas_pressure_ratio, water_pressure_ratio, duty, approach, "
         "Z, cost_function)"},
        {"parameter not a number", streams12 + compressor12 + "efficiency = '86 %'\n",
         "bad.toml:7: component 'AC': efficiency must be a number"},
        {"parameter infinite", streams12 + compressor12 + "power = +inf\n",
         "bad.toml:7: component 'AC': power must be a finite number"},
        {"stream key not a name",
         streams12 + "[components.AC]\ntype = 'compressor'\ninlet = 1\noutlet = '2'\n",
         "bad.toml:5: component 'AC': inlet must be a stream name"},
        {"stream list not a list", streams12 + "[components.M]\ntype = 'mixer'\ninlets = '1'\noutlet = '2'\n",
         "bad.toml:5: component 'M': inlets must be a list of stream names"},
        {"stream list too short",
         streams12 + "[components.S]\ntype = 'splitter'\ninlet = '1'\noutlets = ['2']\n",
         "bad.toml:6: component 'S': outlets must list at least 2 streams"},
        {"stream key missing", streams12 + "[components.AC]\ntype = 'compressor'\ninlet = '1'\n",
         "bad.toml:3: component 'AC': missing key 'outlet'"},
        {"condenser cooling side half given",
         streams12 + "[streams.3]\n[components.C]\ntype = 'condenser'\ninlet = '1'\noutlet = '2'\n"
                     "cooling_outlet = '3'\n",
         "bad.toml:8: component 'C': cooling_outlet given without cooling_inlet"},
        {"stream not described",
         streams12 + "[components.GT]\ntype = 'gas_turbine'\ninlet = '1'\noutlet = '55'\n",
         "bad.toml:6: component 'GT': the stream '55' is not described in [streams]"},
        {"stream in a list not described",
         streams12 + "[components.M]\ntype = 'mixer'\ninlets = ['1',\n  '3']\noutlet = '2'\n",
         "bad.toml:6: component 'M': the stream '3' is not described in [streams]"},
        {"stream leaves two components",
         streams12 + "[streams.3]\n" + compressor12 +
             "[components.B]\ntype = 'pump'\ninlet = '3'\noutlet = '2'\n",
         "bad.toml:11: component 'B': the stream '2' is already the outlet of component 'AC'"},
        {"stream enters two components",
         streams12 + "[streams.3]\n" + compressor12 +
             "[components.B]\ntype = 'pump'\ninlet = '1'\noutlet = '3'\n",
         "bad.toml:10: component 'B': the stream '1' is already the inlet of component 'AC'"},
        {"stream enters one component twice",
         streams12 + "[streams.3]\n[components.M]\ntype = 'mixer'\ninlets = ['1', '2', '1']\noutlet = '3'\n",
         "bad.toml:6: component 'M': the stream '1' is already the inlet of component 'M'"},
    };
    for (const auto& c : cases) {
        try {
            io::parsePlantText(c.text, "bad.toml");
            // Not a fatal failure, so the remaining cases still run and one run shows all that
            // fail.
            ADD_FAILURE() << c.what << ": no error; expected: " << c.message;
        } catch (const PlantError& error) {
            // The text is compared whole, so rewording a message, or adding a key or a component
            // type to the lists it quotes, means changing the cases here too.
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
            // The message is its site's place, then the detail.
            const std::string place = "bad.toml:" + std::to_string(error.site().line) + ": ";
            // The source is the name given to parsePlantText, kept apart from the line so that a
            // caller need not cut it out of the message.
            EXPECT_EQ(error.site().source, "bad.toml") << c.what;
            EXPECT_EQ(c.message.substr(0, place.size()), place) << c.what;
            // Between the place and the detail stands the part of the plant, such as "component
            // 'AC': ", so the detail is checked at the end of the message and not right after the
            // place.
            EXPECT_TRUE(c.message.ends_with(error.detail())) << c.what;
        }
    }
}

// A malformed text and the fields its error must carry, for callers that point at the fault
// instead of printing the message.
struct TSiteCase {
    std::string text;
    process::TPlantSite::Kind kind;
    // Empty for [ambient] and [plant], which are single tables and have no name of their own.
    std::string name;
    // The key at fault, also when it is the one missing. It is empty when the text is not valid
    // TOML, as no key was reached.
    std::string key;
    int line;
    // The message without file, line and part of the plant, since the other members already hold
    // these.
    std::string detail;
};

// A fault's site names the part of the plant, its key and line apart from the words around them.
TEST(PlantFile, FaultsCarryTheirSite) {
    using Kind = process::TPlantSite::Kind;
    const std::string streams12 = "[streams.1]\n[streams.2]\n";
    const std::vector<TSiteCase> cases = {
        {"[streams.7]\nTemp = 1\n", Kind::stream, "7", "Temp", 2,
         "unknown key 'Temp' (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)"},
        {"[ambient]\np = 'high'\n", Kind::ambient, "", "p", 2, "p must be a number"},
        {"[plant]\nfuel = ['9']\n" + streams12, Kind::plant, "", "fuel", 2,
         "the stream '9' is not described in [streams]"},
        {streams12 + "[components.AC]\ntype = 'compressor'\ninlet = '1'\n", Kind::component, "AC", "outlet",
         3, "missing key 'outlet'"},
        {streams12 + "[components.AC]\ntype = 'compressor'\ninlet = '1'\noutlet = '3'\n", Kind::component,
         "AC", "outlet", 6, "the stream '3' is not described in [streams]"},
        {"[streams.1]\nT = 1\nT = 2\n", Kind::plant, "", "", 3,
         "Error while parsing key-value pair: cannot redefine existing integer 'T' (column 5)"},
    };
    for (const auto& c : cases) {
        try {
            io::parsePlantText(c.text, "site.toml");
            ADD_FAILURE() << c.text << ": no error";
        } catch (const PlantError& error) {
            // A fault in the TOML itself belongs to no table, and is given the kind plant with an
            // empty name and key.
            EXPECT_EQ(error.site().kind, c.kind) << c.text;
            EXPECT_EQ(error.site().name, c.name) << c.text;
            EXPECT_EQ(error.site().key, c.key) << c.text;
            EXPECT_EQ(error.site().line, c.line) << c.text;
            EXPECT_EQ(error.site().source, "site.toml") << c.text;
            EXPECT_EQ(error.detail(), c.detail) << c.text;
        }
    }
}

// A value of the wrong type is a PlantTypeError, which a face may raise as its type error; a
// value of the right type but out of place is not.
TEST(PlantFile, AWrongTypeIsAPlantTypeError) {
    // Gives true for a PlantTypeError and false for another PlantError. The handler for
    // PlantTypeError has to come first: it is also a PlantError, so in the other order the general
    // handler would take both and the answer would be false each time.
    const auto typeFault = [](const std::string& text) {
        try {
            io::parsePlantText(text, "type.toml");
        } catch (const io::PlantTypeError&) {
            return true;
        } catch (const PlantError&) {
            return false;
        }
        // A text that parses is a mistake in the test itself. Without this failure the false
        // returned below would let an EXPECT_FALSE pass with no error raised.
        ADD_FAILURE() << text << ": no error";
        return false;
    };
    // The three wrong types are a string for a number, a number for a table and a string for a
    // list.
    EXPECT_TRUE(typeFault("[streams.1]\nT = '300'\n"));
    EXPECT_TRUE(typeFault("[streams]\n1 = 300\n"));
    EXPECT_TRUE(typeFault("[plant]\nfuel = '1'\n[streams.1]\n"));
    // TOML's inf is a float, so the type is right and only the value is refused.
    EXPECT_FALSE(typeFault("[streams.1]\nT = inf\n"));
    // Here the key is unknown, and the type of its value does not matter.
    EXPECT_FALSE(typeFault("[streams.1]\nTemp = 300\n"));
}

// The fuzzer's seeds *.toml, among them docs/plant-file.md's example, are plant files (inputs
// kept there because they once found a fault are named otherwise).
TEST(PlantFile, ReadsTheSeedFilesByPath) {
    // Counted so that the test cannot pass on a folder without plant files, where the loop would
    // check nothing.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLANT_FILE_SEEDS)) {
        if (entry.path().extension() != ".toml")
            continue;
        SCOPED_TRACE(entry.path().string());
        // An error thrown here fails the test, and the trace above names the seed that caused it.
        const auto plant = io::readPlantFile(entry.path());
        EXPECT_FALSE(plant.streams.empty());
        EXPECT_FALSE(plant.components.empty());
        ++files;
    }
    // A lower bound and not an exact count, so seeds can be added without changing the test.
    EXPECT_GE(files, 3);
}

TEST(PlantFile, TheManualsExampleIsAPlantFile) {
    std::ifstream in(PLANT_FILE_MANUAL);
    std::stringstream manual;
    // If the manual cannot be opened, the text stays empty and the search for the opening fence
    // below fails the test.
    manual << in.rdbuf();
    const std::string text = manual.str();
    const auto begin = text.find("```toml\n");
    // Fatal, because the offsets below are computed from begin, and npos + 8 would wrap round to a
    // small number.
    ASSERT_NE(begin, std::string::npos);
    // The opening fence with its line break is 8 characters, three backticks, "toml" and the
    // break. The search starts after them, as it would otherwise find the opening fence again.
    // Only the first such block of the manual is read.
    const auto end = text.find("```", begin + 8);
    ASSERT_NE(end, std::string::npos);
    const auto plant =
        io::parsePlantText(std::string_view(text).substr(begin + 8, end - begin - 8), "example");
    // These counts belong to the example in the manual and change with it.
    EXPECT_EQ(plant.streams.size(), 10u);
    EXPECT_EQ(plant.components.size(), 5u);
}

// The path is relative and must come back in the message as it was given, not made absolute. There
// is no line number, as no text was read.
TEST(PlantFile, AFileThatCannotBeReadIsNamedAsGiven) {
    try {
        io::readPlantFile(std::filesystem::path("no_such_dir") / "plant.toml");
        ADD_FAILURE() << "no error for a missing file";
    } catch (const PlantError& error) {
        // The reason at the end is the system's own text for a missing file.
        EXPECT_EQ(std::string(error.what()),
                  "no_such_dir/plant.toml: cannot be read: No such file or directory");
    }
}

} // namespace
