// A parameter changed in a plant file's text: only the value written over, or one line added to
// the component's table; the comments and every other line as they were; the file read back gives
// the value exactly.

#include "io/PlantEdit.h"

#include "io/PlantFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using io::withComponentParameter;

// One edit with the whole text it must give. The component is not a member: the loop picks it from
// the text.
struct TEditCase {
    const char* what;
    std::string text;
    const char* key;
    double value;
    std::string expected;
};

// A key already in the table has its number replaced in place. A key not there is added in the
// form its table is written in: a new line after the last key of a table with a header, or inside
// the braces of an inline one.
TEST(PlantEdit, OnlyTheValueOrOneLineChanges) {
    const TEditCase cases[] = {
        {"a value with a comment after it", "[components.AC]\nefficiency = 0.86 # isentropic\n", "efficiency",
         0.9, "[components.AC]\nefficiency = 0.9 # isentropic\n"},
        {"an integer becomes a fraction", "[components.AC]\npressure_ratio=10\n", "pressure_ratio", 12.5,
         "[components.AC]\npressure_ratio=12.5\n"},
        {"a key quoted, text before it with accents", "# é à\n[components.\"ç\"]\n\"efficiency\" = 1e-1\n",
         "efficiency", 0.5, "# é à\n[components.\"ç\"]\n\"efficiency\" = 0.5\n"},
        {"a key not given goes after the table's last key",
         "[components.AC]\ntype = \"compressor\" # c\n\n[components.GT]\nefficiency = 0.8\n", "efficiency",
         0.86,
         "[components.AC]\ntype = \"compressor\" # c\nefficiency = 0.86\n\n[components.GT]\nefficiency = "
         "0.8\n"},
        {"a last table without a line break at its end", "[components.AC]\ntype = \"compressor\"",
         "efficiency", 0.86, "[components.AC]\ntype = \"compressor\"\nefficiency = 0.86\n"},
        {"an inline table's value", "[components]\nAC = { type = \"compressor\", efficiency = 0.8 } # c\n",
         "efficiency", 0.9, "[components]\nAC = { type = \"compressor\", efficiency = 0.9 } # c\n"},
        {"an inline table's new key after its last value", "[components]\nAC = { type = \"compressor\" }\n",
         "efficiency", 0.9, "[components]\nAC = { type = \"compressor\", efficiency = 0.9 }\n"},
        {"an empty inline table", "[components]\nAC = {}\n", "efficiency", 0.9,
         "[components]\nAC = { efficiency = 0.9 }\n"},
        {"a dotted key's value", "[components]\nAC.type = \"compressor\"\nAC.efficiency = 0.8\n",
         "efficiency", 0.9, "[components]\nAC.type = \"compressor\"\nAC.efficiency = 0.9\n"},
    };
    for (const TEditCase& c : cases) {
        // The search includes the quotes TOML needs around the name, but the name passed on is
        // bare, so the edit has to match the key as parsed and not as spelled in the header.
        const std::string component = c.text.find("\"ç\"") != std::string::npos ? "ç" : "AC";
        // The full text is compared, so a lost comment, a moved space or a changed line break
        // fails as surely as a wrong number.
        EXPECT_EQ(withComponentParameter(c.text, component, c.key, c.value), c.expected) << c.what;
    }
}

TEST(PlantEdit, TheCgamReadsBackWithTheNewValue) {
    std::ifstream in(ZANDRIL_EXAMPLES_DIR "/cgam.toml");
    std::stringstream text;
    text << in.rdbuf();
    // The value is 11.333..., so text cut to six digits, 11.3333, would read back as a different
    // double and fail the exact comparison below.
    const double ratio = 1.0 / 3.0 + 11; // a value no short text writes
    const std::string edited = withComponentParameter(text.str(), "AC", "pressure_ratio", ratio);
    const process::TPlantDescription plant = io::parsePlantText(edited, "cgam.toml");
    // The parameter is looked up by index, which holds only while AC is the first component in
    // cgam.toml.
    EXPECT_EQ(plant.components[0].name, "AC");
    EXPECT_EQ(plant.components[0].parameters.at("pressure_ratio"), ratio);
    // Every line but the one changed is the file's own.
    std::istringstream before(text.str()), after(edited);
    int changed = 0;
    // Lines are compared in pairs, so a line put in between would shift those after it and push
    // the count above one.
    for (std::string a, b; std::getline(before, a) && std::getline(after, b);)
        changed += a != b;
    EXPECT_EQ(changed, 1);
}

TEST(PlantEdit, WhatCannotBeChangedAloneIsNamed) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"[components.GT]\nefficiency = 0.8\n",
         "component 'AC', efficiency: the file has no table of the component"},
        {"[components]\nAC.type = \"compressor\"\n", "the component's keys are dotted (AC.type)"},
        {"[components.AC]\nefficiency = \"high\"\n", "its value (line 2) is not one number"},
        {"[components.AC\n", "the file is not TOML (line 1)"},
    };
    for (const auto& c : cases) {
        try {
            // The result is dropped because the call has to throw; reaching the next line is the
            // failure.
            withComponentParameter(c.text, "AC", "efficiency", 0.9);
            ADD_FAILURE() << c.text;
        } catch (const process::PlantError& e) {
            // Each expected message is a fragment, so it is searched for within the whole error
            // text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
