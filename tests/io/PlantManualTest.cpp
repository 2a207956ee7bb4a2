// docs/plant-file.md's two tables of component types, held against the types' models: each type's
// ports (their keys in order, which take a list) and fluids, and each type's parameters with
// their unit, meaning, range and default, row by row.
#include "process/PlantDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::string>;

// Strips spaces only, from both ends, and gives an empty string for a cell of nothing but spaces.
// The tests rely on that: a blank cell means "same types as above" or "no default".
std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The cells of a table row "| a | b |".
Cells cellsOf(const std::string& line) {
    Cells cells;
    // Dropping the leading bar keeps an empty cell from appearing in front. The closing bar adds
    // none either, as getline finds nothing after it: "| a | b |" gives exactly two cells, while a
    // blank cell between two bars still counts.
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');)
        cells.push_back(trimmed(cell));
    return cells;
}

// The names written in backquotes: "`inlet` (steam); optionally `cooling_inlet`" -> inlet, cooling_inlet.
std::vector<std::string> quotedNames(const std::string& cell) {
    std::vector<std::string> names;
    for (auto open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const auto close = cell.find('`', open + 1);
        names.push_back(cell.substr(open + 1, close - open - 1));
        // Going on past the closing backquote keeps it from being taken as the opening one of the
        // next name.
        open = close + 1;
    }
    return names;
}

// The rows of the manual's table whose header begins with `header`.
std::vector<Cells> tableRows(const std::string& header) {
    std::ifstream in(PLANT_FILE_MANUAL);
    std::vector<Cells> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // The header is matched as a prefix, and the separator row under it is consumed here so
        // that it never counts as data. The first later line without a leading bar ends the table.
        // A manual that can't be opened, or a changed header, gives no rows, which is why both
        // tests first assert that there are some.
        if (line.rfind(header, 0) == 0) {
            inTable = true;
            std::getline(in, line); // |:---|...
            continue;
        }
        if (inTable && line.rfind("|", 0) != 0)
            break;
        if (inTable)
            rows.push_back(cellsOf(line));
    }
    return rows;
}

// Keeps the order of info.ports, so comparing the result with a cell's names checks their order as
// well as their presence.
std::vector<std::string> portKeys(const process::TComponentTypeInfo& info, process::TPortSide side) {
    std::vector<std::string> keys;
    for (const auto& port : info.ports)
        if (port.side == side)
            keys.emplace_back(port.key);
    return keys;
}

TEST(PlantManual, ThePortsTableIsTheModels) {
    const auto rows = tableRows("| `type` | Streams in | Streams out |");
    ASSERT_FALSE(rows.empty());
    std::map<std::string, int> rowsOfType;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u) << row[0];
        // One row may describe several types. Each name in its first cell is held against its own
        // model, and all share the row's fluids and ports.
        for (const auto& name : quotedNames(row[0])) {
            SCOPED_TRACE(name);
            ++rowsOfType[name];
            const auto type = process::componentTypeOf(name);
            ASSERT_TRUE(type) << "not a component type";
            const auto& info = process::componentInfo(*type);
            // The parenthesis is left unclosed in the search, so the manual may add words after
            // the fluids.
            EXPECT_NE(row[0].find("(" + std::string(info.fluids)), std::string::npos) << row[0];
            // Every backquoted word in these cells is read as a port key, so the cells can't quote
            // anything else.
            EXPECT_EQ(quotedNames(row[1]), portKeys(info, process::TPortSide::inlet));
            EXPECT_EQ(quotedNames(row[2]), portKeys(info, process::TPortSide::outlet));
            for (const auto& port : info.ports) {
                const auto& cell = row[port.side == process::TPortSide::inlet ? 1 : 2];
                const bool saysList =
                    cell.find("`" + std::string(port.key) + "`: a list of 2 or more") != std::string::npos;
                // Equality checks both directions: a list port must be described as one, and a
                // port that is no list must not be. The optional ports below are held the same
                // way, with two accepted wordings.
                EXPECT_EQ(saysList, port.list) << port.key;
                const bool saysOptional =
                    cell.find("optionally `" + std::string(port.key) + "`") != std::string::npos ||
                    cell.find("`" + std::string(port.key) + "` with ") != std::string::npos;
                EXPECT_EQ(saysOptional, port.optional) << port.key;
            }
        }
    }
    // Indexing the map gives 0 for a type that no row named, so a missing type fails here just as
    // one listed twice does.
    for (const auto* info : process::componentTypes())
        EXPECT_EQ(rowsOfType[std::string(info->name)], 1) << info->name;
}

// A parameter as a row of the table writes it.
struct TParameterRow {
    std::string key, unit, means, range;
    std::optional<double> fallback;
    // Defaults are compared as exact doubles, so the manual must write enough digits to read back
    // as the model's value.
    bool operator==(const TParameterRow&) const = default;
};

// Lets a failed comparison print readable rows. std::to_string shows six decimals, so two unequal
// defaults can look alike in the message.
std::ostream& operator<<(std::ostream& out, const TParameterRow& row) {
    return out << "| `" << row.key << "` | " << row.unit << " | " << row.means << " | " << row.range << " | "
               << (row.fallback ? std::to_string(*row.fallback) : "") << " |";
}

TEST(PlantManual, TheParametersTableIsTheModels) {
    const auto rows = tableRows("| `type` | Key | Unit | Meaning | Range | Default |");
    ASSERT_FALSE(rows.empty());
    std::map<std::string, std::vector<TParameterRow>> written;
    // Declared outside the loop because a blank first cell leaves it unchanged, carrying the types
    // down to the following rows.
    std::vector<std::string> types; // of the row, or of the rows above when left blank
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u) << row[1];
        if (!row[0].empty())
            types = quotedNames(row[0]);
        const auto keys = quotedNames(row[1]);
        ASSERT_EQ(keys.size(), 1u) << row[1];
        // An empty cell means no default, which differs from a default of 0. std::stod reads the
        // leading number, ignores text after it and throws if there is none.
        const std::optional<double> fallback =
            row[5].empty() ? std::nullopt : std::optional(std::stod(row[5]));
        for (const auto& type : types)
            written[type].push_back({keys[0], row[2], row[3], row[4], fallback});
    }
    for (const auto* info : process::componentTypes()) {
        std::vector<TParameterRow> expected;
        for (const auto& p : info->parameters)
            expected.push_back({std::string(p.name), std::string(p.unit), std::string(p.means),
                                std::string(process::rangeText(p.range)), p.fallback});
        // Vectors are compared, so the order of the rows counts. A type without parameters passes
        // when it has no rows, since indexing then yields an empty vector.
        EXPECT_EQ(written[std::string(info->name)], expected) << info->name;
        // Checked types are removed, so whatever remains after the loop was listed under a name
        // the models don't know.
        written.erase(std::string(info->name));
    }
    for (const auto& [type, parameters] : written)
        ADD_FAILURE() << "the table lists " << type << ", not a component type";
}

} // namespace
