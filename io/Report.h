#pragma once

#include <ostream>
#include <string>
#include <variant>
#include <vector>

// A command's result as one report, and one writer per format. A report is named quantities with
// their units (a state's sixteen, a machine's with its inlet and outlet as groups) and tables (a
// plant's streams and components); the commands build reports and never format anything.

namespace io {

enum class Format { Table, Csv, Json, Markdown };
enum class Digits { Shortest, Window };

// How the table and markdown formats write a number: the window's "%<width>.<decimals>f"
// (runtime::formatFixed), or `scientific` with `decimals` digits after the point ("1.28e-12",
// right-aligned in `width`), for residuals that no fixed number of decimals shows.
struct TNumberFormat {
    int width = 12;
    int decimals = 4;
    bool scientific = false;
};

// A value: a number (with no decimals and a whole value, an integer in json: a count, a line), a text, a list
// of texts (json only: a component's inlets), or none where the quantity does not apply ("-" in a table, an
// empty field in csv, null in json).
using TValue = std::variant<std::monostate, double, std::string, std::vector<std::string>>;

// A named quantity, or a group of them in place of a value: the table and csv formats write a
// group's members as "group.key", json as an object.
struct TEntry {
    std::string key{};
    std::string unit{};
    TValue value{};
    TNumberFormat format{};
    std::vector<TEntry> members{}; // a group's
};

// A column of a table: its key, and the units its values may have, from which csv names its
// columns whatever the rows hold (a column per unit where there are several: the plant's h,
// kJ/kmol and kJ/kg, though the plant has no water); none for texts and pure numbers.
struct TTableColumn {
    std::string key;
    std::vector<std::string> units{};
};

// A table: a row per item, its first cell the item's name (json: the key of the item's object).
// Each cell carries its own unit and format, so a column may hold values of different units
// (a plant's h: kJ/kmol for a gas, kJ/kg for water); the table and markdown formats then write
// each value with its unit, and csv splits the column into one per unit. Cells that are lists or
// groups appear in json only, and so do the columns made of them; a cell whose value is none is
// left out of its json object.
struct TTable {
    std::vector<TTableColumn> columns{};     // the name's first ("stream")
    std::vector<std::vector<TEntry>> rows{}; // a cell per column; the cells' keys are unused
};

// A part of a report: quantities or a table. In json, a part with a key is an object of that key
// (a dotted key "costs.plant": the member "plant" of the object "costs"), and one without has its
// quantities at the top level; in the table and markdown formats the title
// heads the part, and parts are separated by a blank line.
struct TReportPart {
    std::string key{};
    std::string title{};
    std::vector<TEntry> quantities{};
    TTable table{};
    bool isTable = false;
};

struct TReport {
    std::vector<TReportPart> parts{};
    // The table format's values end in one column: as wide as the widest field (a value too long
    // for its field then sticks out), or with `alignToWidestText` as the widest text.
    bool alignToWidestText = false;
};

// The writers. Table: "key value unit" lines with the window's formats, tables in aligned columns
// under a line of keys and a line of units. Csv: "quantity,value,unit" rows (a part's key before
// its quantities' keys: "plant.ex_F"), tables with a header row of keys and units ("T [K]"; a
// column of several units as a column per unit, "h [kJ/kmol]" and "h [kJ/kg]", each empty in the
// rows of the other), each table and each run of quantities after a blank line: a report for a
// spreadsheet holds one of them. Json: one object, two blanks of indent per level, numbers as
// the shortest text that reads back to the same double (with Digits::Window the window's text as a
// string). Markdown: a table per part under a "## title" heading. Csv and json take `digits`; the
// table and markdown formats always write the window's formats.
void writeReport(std::ostream& out, const TReport& report, Format format, Digits digits = Digits::Shortest);

// The report's json document, as the json writer writes it.
std::string jsonText(const TReport& report, Digits digits = Digits::Shortest);

// One json object on one line, {"key": value, ...}, its entries as the json writer writes them
// (groups as objects, none as null): a row of a table written as it is computed.
void appendJsonLine(std::string& out, const std::vector<TEntry>& entries, Digits digits);

} // namespace io
