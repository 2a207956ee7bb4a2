#include "io/Report.h"

#include "io/Text.h"
#include "runtime/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace io {

namespace {

using Json = nlohmann::ordered_json;

// A quantity of a flattened list: "inlet.T" for the member T of the group inlet.
struct TFlat {
    std::string key;
    const TEntry* entry;
};

void flatten(const std::vector<TEntry>& entries, const std::string& prefix, std::vector<TFlat>& out) {
    for (const TEntry& entry : entries) {
        if (entry.members.empty())
            out.push_back({prefix + entry.key, &entry});
        else
            flatten(entry.members, prefix + entry.key + ".", out);
    }
}

std::vector<TFlat> flattened(const std::vector<TEntry>& entries) {
    std::vector<TFlat> flat;
    flatten(entries, "", flat);
    return flat;
}

const double* numberOf(const TEntry& entry) { return std::get_if<double>(&entry.value); }
bool isNone(const TEntry& entry) {
    return entry.members.empty() && std::holds_alternative<std::monostate>(entry.value);
}
bool isText(const TEntry& entry) { return std::holds_alternative<std::string>(entry.value); }
bool isScalar(const TEntry& entry) {
    return entry.members.empty() && !std::holds_alternative<std::vector<std::string>>(entry.value);
}

// The window's text of a number, padding included; or in scientific notation, unpadded.
std::string fixedText(double value, const TNumberFormat& format) {
    if (!format.scientific)
        return runtime::formatFixed(value, format.width, format.decimals, kSeparator);
    char buffer[32]; // "-1.7976931348623157e+308" at the most digits a residual is given
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      std::min(format.decimals, 16));
    return std::string(buffer, result.ptr);
}

std::string trimmedLeft(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A value as the table format writes it: the number's window text, the text, "-" for none; a
// list's texts joined by commas.
std::string tableText(const TEntry& entry) {
    if (const double* number = numberOf(entry))
        return fixedText(*number, entry.format);
    if (const auto* text = std::get_if<std::string>(&entry.value))
        return *text;
    if (const auto* list = std::get_if<std::vector<std::string>>(&entry.value)) {
        std::string joined;
        for (const auto& item : *list)
            (joined += joined.empty() ? "" : ",") += item;
        return joined;
    }
    return "-";
}

// A number as csv writes it and json with Digits::Window: the shortest text, or the window's
// without its padding.
std::string digitsText(double value, const TNumberFormat& format, Digits digits) {
    if (digits == Digits::Shortest || format.scientific)
        return shortestText(value);
    return trimmedLeft(fixedText(value, format));
}

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool left) {
    if (!left && text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
    if (left && text.size() < width)
        out.append(width - text.size(), ' ');
}

void trimLineEnd(std::string& line) { line.erase(line.find_last_not_of(' ') + 1); }

// The columns of a table the text formats show, each with the units its values have, first met
// first: one unit is the column's, several are written with each value.
struct TShownColumn {
    std::size_t index;
    bool text; // texts (or none), no numbers: left-aligned
    std::vector<std::string> units;
    std::size_t unitWidth; // the longest unit

    bool perValue() const { return units.size() > 1; }
    std::string_view unit() const { return units.size() == 1 ? units.front() : std::string_view(); }
};

void addUnit(std::vector<std::string>& units, const std::string& unit) {
    if (std::ranges::find(units, unit) == units.end())
        units.push_back(unit);
}

std::vector<TShownColumn> shownColumns(const TTable& table) {
    std::vector<TShownColumn> shown;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        bool scalar = true;
        bool anyText = false;
        bool anyNumber = false;
        std::vector<std::string> units;
        std::size_t unitWidth = 0;
        for (const auto& row : table.rows) {
            const TEntry& cell = row[c];
            scalar = scalar && isScalar(cell);
            anyText = anyText || isText(cell);
            if (isNone(cell))
                continue;
            anyNumber = anyNumber || numberOf(cell) != nullptr;
            addUnit(units, cell.unit);
            unitWidth = std::max(unitWidth, cell.unit.size());
        }
        // A column with no value (a plant's heat where nothing passes any) still heads its unit.
        if (units.empty() && table.columns[c].units.size() == 1)
            units = table.columns[c].units;
        if (scalar)
            shown.push_back({c, anyText && !anyNumber, std::move(units), unitWidth});
    }
    return shown;
}

// A cell's text where its column writes each value with its unit: the number, a blank and the unit
// padded to the column's longest, so the numbers stay aligned.
std::string cellText(const TEntry& cell, const TShownColumn& column, std::string text) {
    if (!column.perValue() || isNone(cell))
        return text;
    text += ' ';
    appendPadded(text, cell.unit, column.unitWidth, true);
    return text;
}

// --- table ---

void appendQuantityLines(std::string& out, const std::vector<TEntry>& quantities, bool alignToWidestText) {
    const auto flat = flattened(quantities);
    std::size_t keyWidth = 0;
    std::size_t valueWidth = 0;
    for (const TFlat& q : flat) {
        keyWidth = std::max(keyWidth, q.key.size());
        valueWidth =
            std::max(valueWidth, alignToWidestText ? tableText(*q.entry).size()
                                                   : static_cast<std::size_t>(q.entry->format.width));
    }
    for (const TFlat& q : flat) {
        out += q.key;
        out.append(keyWidth - q.key.size() + 1, ' ');
        appendPadded(out, tableText(*q.entry), valueWidth, false);
        if (!q.entry->unit.empty())
            (out += ' ') += q.entry->unit;
        out += '\n';
    }
}

void appendTableColumns(std::string& out, const TTable& table) {
    const auto columns = shownColumns(table);
    std::vector<std::vector<std::string>> texts(table.rows.size());
    std::vector<std::size_t> widths;
    for (const TShownColumn& column : columns) {
        std::size_t width = std::max(table.columns[column.index].key.size(), column.unit().size());
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TEntry& cell = table.rows[r][column.index];
            texts[r].push_back(cellText(cell, column, tableText(cell)));
            width = std::max(width, texts[r].back().size());
        }
        widths.push_back(width);
    }
    const auto appendLine = [&](auto textOf) {
        std::string line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line += ' ';
            appendPadded(line, textOf(i), widths[i], columns[i].text);
        }
        trimLineEnd(line);
        (out += line) += '\n';
    };
    appendLine([&](std::size_t i) -> std::string_view { return table.columns[columns[i].index].key; });
    appendLine([&](std::size_t i) -> std::string_view { return columns[i].unit(); });
    for (const auto& row : texts)
        appendLine([&](std::size_t i) -> std::string_view { return row[i]; });
}

std::string tableFormat(const TReport& report) {
    std::string out;
    for (const TReportPart& part : report.parts) {
        if (&part != &report.parts.front())
            out += '\n';
        if (!part.title.empty())
            (out += part.title) += '\n';
        if (part.isTable)
            appendTableColumns(out, part.table);
        else
            appendQuantityLines(out, part.quantities, report.alignToWidestText);
    }
    return out;
}

// --- csv ---

void appendCsvValue(std::string& out, const TEntry& entry, Digits digits) {
    if (const double* number = numberOf(entry))
        out += digitsText(*number, entry.format, digits);
    else if (const auto* text = std::get_if<std::string>(&entry.value))
        appendCsvField(out, *text);
}

// A csv column of a table: a shown column, or the part of one that holds the values of one of its
// units (a plant's h: kJ/kmol for its gas streams, kJ/kg for its water), the column's declared
// units first so that the header is the same whatever the rows.
struct TCsvColumn {
    std::size_t index;
    std::string unit;
    bool split; // a cell of another unit is left empty
};

std::vector<TCsvColumn> csvColumns(const TTable& table) {
    std::vector<TCsvColumn> columns;
    for (const TShownColumn& shown : shownColumns(table)) {
        std::vector<std::string> units = table.columns[shown.index].units;
        for (const std::string& unit : shown.units)
            addUnit(units, unit);
        if (units.size() <= 1)
            columns.push_back({shown.index, units.empty() ? std::string() : units.front(), false});
        else
            for (const std::string& unit : units)
                columns.push_back({shown.index, unit, true});
    }
    return columns;
}

// A table as one csv table: a header of keys, each with its column's unit in brackets ("T [K]"),
// then a record per row, so that every column holds values of one unit.
void appendCsvTable(std::string& out, const TTable& table, Digits digits) {
    const auto columns = csvColumns(table);
    for (const TCsvColumn& column : columns) {
        if (&column != &columns.front())
            out += ',';
        std::string header = table.columns[column.index].key;
        if (!column.unit.empty())
            header += " [" + column.unit + ']';
        appendCsvField(out, header);
    }
    out += '\n';
    for (const auto& row : table.rows) {
        for (const TCsvColumn& column : columns) {
            if (&column != &columns.front())
                out += ',';
            const TEntry& cell = row[column.index];
            if (!column.split || cell.unit == column.unit)
                appendCsvValue(out, cell, digits);
        }
        out += '\n';
    }
}

std::string csvFormat(const TReport& report, Digits digits) {
    std::string out;
    const TReportPart* last = nullptr;
    for (const TReportPart& part : report.parts) {
        // Quantities after quantities go on in the same block, their keys named by their part's.
        const bool goesOn = last != nullptr && !last->isTable && !part.isTable;
        if (last != nullptr && !goesOn)
            out += '\n';
        last = &part;
        if (part.isTable) {
            appendCsvTable(out, part.table, digits);
            continue;
        }
        if (!goesOn)
            out += "quantity,value,unit\n";
        const std::string prefix = part.key.empty() ? "" : part.key + ".";
        for (const TFlat& q : flattened(part.quantities)) {
            appendCsvField(out, prefix + q.key);
            out += ',';
            appendCsvValue(out, *q.entry, digits);
            out += ',';
            appendCsvField(out, q.entry->unit);
            out += '\n';
        }
    }
    return out;
}

// --- json ---

Json jsonValue(const TEntry& entry, Digits digits);

Json jsonObject(const std::vector<TEntry>& entries, Digits digits) {
    Json object = Json::object();
    for (const TEntry& entry : entries)
        object[entry.key] = jsonValue(entry, digits);
    return object;
}

// A whole number that a double holds exactly and json writes without a point or an exponent
// (100000 where the shortest text is "1e+05").
bool isCount(double value, const TNumberFormat& format) {
    constexpr double kExact = 9007199254740992.0; // 2^53
    return format.decimals == 0 && !format.scientific && std::trunc(value) == value &&
           std::fabs(value) < kExact && !(value == 0 && std::signbit(value));
}

Json jsonValue(const TEntry& entry, Digits digits) {
    if (!entry.members.empty())
        return jsonObject(entry.members, digits);
    if (const double* number = numberOf(entry)) {
        if (isCount(*number, entry.format))
            return static_cast<std::int64_t>(*number);
        if (digits == Digits::Window && !entry.format.scientific)
            return digitsText(*number, entry.format, digits);
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&entry.value))
        return *text;
    if (const auto* list = std::get_if<std::vector<std::string>>(&entry.value))
        return *list;
    return nullptr;
}

Json jsonDocument(const TReport& report, Digits digits) {
    Json document = Json::object();
    for (const TReportPart& part : report.parts) {
        Json object = Json::object();
        if (part.isTable) {
            const TTable& table = part.table;
            for (const auto& row : table.rows) {
                Json item = Json::object();
                for (std::size_t c = 1; c < table.columns.size(); ++c)
                    if (!isNone(row[c]))
                        item[table.columns[c].key] = jsonValue(row[c], digits);
                object[tableText(row.front())] = std::move(item);
            }
        } else {
            object = jsonObject(part.quantities, digits);
        }
        // A dotted key ("costs.plant") places the part in the object of its first part.
        const std::size_t dot = part.key.find('.');
        if (part.key.empty())
            document.update(object);
        else if (dot != std::string::npos)
            document[part.key.substr(0, dot)][part.key.substr(dot + 1)] = std::move(object);
        else
            document[part.key] = std::move(object);
    }
    return document;
}

// The document's text: objects a member per line, indented two blanks a level; arrays of texts or
// numbers on one line. Strings are the library's own; numbers are written as the shortest text that
// reads back to the same double (std::to_chars), which the library's own number format is not
// ("300.0", "0.0001" where std::to_chars writes "300", "1e-04").
// With `inlined`, objects too are written on one line: {"key": value, ...}.
void appendJson(std::string& out, const Json& value, std::size_t indent, bool inlined = false) {
    switch (value.type()) {
    case Json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (inlined) {
                out += first ? "" : ", ";
            } else {
                out += first ? "\n" : ",\n";
                out.append(indent + 2, ' ');
            }
            first = false;
            appendJsonString(out, key);
            out += ": ";
            appendJson(out, member, indent + 2, inlined);
        }
        if (!inlined) {
            out += '\n';
            out.append(indent, ' ');
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += ", ";
            appendJson(out, value[i], indent, true);
        }
        out += ']';
        return;
    }
    case Json::value_t::number_float:
        appendShortest(out, value.get<double>());
        return;
    default:
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}

// --- markdown ---

std::string markdownCell(std::string text) {
    std::string escaped;
    for (const char ch : text) {
        if (ch == '|')
            escaped += '\\';
        escaped += ch == '\n' ? ' ' : ch;
    }
    return escaped;
}

std::string markdownText(const TEntry& entry) { return markdownCell(trimmedLeft(tableText(entry))); }

std::string markdownFormat(const TReport& report) {
    std::string out;
    for (const TReportPart& part : report.parts) {
        if (&part != &report.parts.front())
            out += '\n';
        if (!part.title.empty())
            ((out += "## ") += part.title) += "\n\n";
        if (!part.isTable) {
            out += "| quantity | value | unit |\n|:---|---:|:---|\n";
            for (const TFlat& q : flattened(part.quantities))
                out += "| " + markdownCell(q.key) + " | " + markdownText(*q.entry) + " | " +
                       markdownCell(q.entry->unit) + " |\n";
            continue;
        }
        const auto columns = shownColumns(part.table);
        std::string header = "|";
        std::string rule = "|";
        for (const TShownColumn& column : columns) {
            header += ' ' + markdownCell(part.table.columns[column.index].key);
            if (!column.unit().empty())
                header += " [" + markdownCell(std::string(column.unit())) + ']';
            header += " |";
            rule += column.text ? ":---|" : "---:|";
        }
        ((out += header) += '\n' + rule) += '\n';
        for (const auto& row : part.table.rows) {
            out += '|';
            for (const TShownColumn& column : columns) {
                const TEntry& cell = row[column.index];
                std::string text = markdownText(cell);
                if (column.perValue() && !isNone(cell) && !cell.unit.empty())
                    text += ' ' + markdownCell(cell.unit);
                ((out += ' ') += text) += " |";
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace

std::string jsonText(const TReport& report, Digits digits) {
    std::string text;
    appendJson(text, jsonDocument(report, digits), 0);
    return text + '\n';
}

void appendJsonLine(std::string& out, const std::vector<TEntry>& entries, Digits digits) {
    appendJson(out, jsonObject(entries, digits), 0, true);
}

void writeReport(std::ostream& out, const TReport& report, Format format, Digits digits) {
    switch (format) {
    case Format::Table:
        out << tableFormat(report);
        return;
    case Format::Csv:
        out << csvFormat(report, digits);
        return;
    case Format::Json:
        out << jsonText(report, digits);
        return;
    case Format::Markdown:
        out << markdownFormat(report);
        return;
    }
}

} // namespace io
