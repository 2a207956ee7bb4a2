/*
 * Writes computed states, either one state as a report or many as rows of a table, CSV or JSON.
 * outputColumns makes the one list of columns that heading, rows and failed rows all follow, and
 * each column fetches its own value from a TStateValues. A RowWriter writes the heading when
 * constructed; each row is then gathered by begin, filled, and sent out by end, and finish closes
 * the output after the last one. Rows can also be formatted by writers copied from a layout and
 * joined, in order, through appendBlock.
 */
#include "io/Output.h"

#include "io/Text.h"
#include "presentation/ShownQuantities.h"
#include "runtime/NumberText.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace io {

namespace {

// The result of the search is used untested, so `value` must be a member listed in
// kShownQuantities.
const TShownQuantity& shownQuantity(double TPropertySet::*value) {
    return *std::find_if(kShownQuantities.begin(), kShownQuantities.end(),
                         [value](const TShownQuantity& q) { return q.value == value; });
}

// A part of an exergy is written as the exergy it is part of.
TColumn partColumn(std::string_view key, double TPropertySet::*whole, double TExergyParts::*part) {
    const TShownQuantity& q = shownQuantity(whole);
    return {.key = key, .unit = q.unit, .width = q.width, .decimals = q.decimals, .part = part};
}

// Pads on the left, so texts line up on the right. A text wider than the column is written whole;
// the test also keeps the unsigned subtraction from wrapping.
void appendPadded(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
}

TEntry columnEntry(const TColumn& column, double value) {
    return {.key = std::string(column.key),
            .unit = std::string(column.unit),
            .value = value,
            .format = {column.width, column.decimals}};
}

} // namespace

// A column carries one of three member pointers. `part` is the last resort and is not tested, so a
// column with neither `summary` nor `shown` must have it set.
double TColumn::of(const TStateValues& values) const {
    if (summary)
        return values.summary.*summary;
    if (shown)
        return values.props.*shown;
    return values.parts.*part;
}

// For summary and part columns `shown` is null, which equals neither member, so they are not state
// columns.
bool TColumn::isState() const { return shown == &TPropertySet::T || shown == &TPropertySet::p; }

// The order here is the order of the output: sum and M, the shown quantities, then the parts of
// the exergies if asked for. Without `withState` T and p are left out.
std::vector<TColumn> outputColumns(bool withState, bool breakdown) {
    std::vector<TColumn> columns = {
        {.key = "sum",
         .unit = "",
         .width = kSummaryWidth,
         .decimals = kSummaryDecimals,
         .summary = &TMixSummary::sum},
        {.key = "M",
         .unit = "kg/kmol",
         .width = kSummaryWidth,
         .decimals = kSummaryDecimals,
         .summary = &TMixSummary::molarMass},
    };
    for (const TShownQuantity& q : kShownQuantities) {
        TColumn column{
            .key = q.key, .unit = q.unit, .width = q.width, .decimals = q.decimals, .shown = q.value};
        if (withState || !column.isState())
            columns.push_back(column);
    }
    if (breakdown) {
        columns.push_back(
            partColumn("ex_chem_species", &TPropertySet::chemicalExergy, &TExergyParts::species));
        columns.push_back(partColumn("ex_chem_mixing", &TPropertySet::chemicalExergy, &TExergyParts::mixing));
        columns.push_back(partColumn("ex_flow_thermal", &TPropertySet::flowExergy, &TExergyParts::thermal));
        columns.push_back(partColumn("ex_flow_mech", &TPropertySet::flowExergy, &TExergyParts::mechanical));
    }
    return columns;
}

std::string windowText(const TColumn& column, double value) {
    return runtime::formatFixed(value, column.width, column.decimals, kSeparator);
}

void appendValue(std::string& out, const TColumn& column, double value, Digits digits) {
    if (digits == Digits::Shortest) {
        appendShortest(out, value);
        return;
    }
    const std::string text = windowText(column, value);
    // A value outside a table needs no alignment, so the blanks in front of the number are
    // skipped.
    out.append(text, text.find_first_not_of(' '));
}

// A single state has no input columns beside it, so T and p are always included.
std::vector<TEntry> stateEntries(const TStateValues& values, bool breakdown) {
    std::vector<TEntry> entries;
    for (const TColumn& column : outputColumns(true, breakdown))
        entries.push_back(columnEntry(column, column.of(values)));
    return entries;
}

void writeState(std::ostream& out, const TStateValues& values, const TOutputOptions& options) {
    writeReport(out, {.parts = {{.quantities = stateEntries(values, options.breakdown)}}}, options.format,
                options.digits);
}

RowWriter::RowWriter(std::ostream& out, const TOutputOptions& options, std::vector<std::string> inputNames,
                     bool withState, const std::vector<std::string_view>& givenKeys)
    : out_(out), options_(options), inputNames_(std::move(inputNames)),
      columns_(outputColumns(withState, options.breakdown)) {
    // Thrown before anything is written to `out`. The Markdown cases in the switches below only
    // stand beside Table to cover the whole enumeration.
    if (options_.format == Format::Markdown)
        throw std::logic_error("rows are written as a table, csv or json");
    // A quantity given as an input already has its input column. Removed here, before the widths
    // are taken, it is gone from the heading and from each row alike.
    std::erase_if(columns_,
                  [&](const TColumn& column) { return std::ranges::count(givenKeys, column.key) > 0; });
    switch (options_.format) {
    case Format::Table:
    case Format::Markdown: { // refused by the constructor
        // An input column is as wide as its name, at least 10; a quantity's as its window field,
        // its key or its unit, whichever is widest.
        for (const auto& name : inputNames_)
            widths_.push_back(std::max<std::size_t>(name.size(), 10));
        // The widths of the inputs come first, then those of the columns: column i is at
        // widths_[inputNames_.size() + i] wherever rows are padded.
        for (const TColumn& column : columns_)
            widths_.push_back(
                std::max({static_cast<std::size_t>(column.width), column.key.size(), column.unit.size()}));
        // The second heading line, built in step with the first so that each unit stands under its
        // key; inputs have none.
        std::string units;
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            const bool input = i < inputNames_.size();
            const std::string_view key =
                input ? std::string_view(inputNames_[i]) : columns_[i - inputNames_.size()].key;
            const std::string_view unit = input ? std::string_view() : columns_[i - inputNames_.size()].unit;
            if (i > 0) {
                text_ += ' ';
                units += ' ';
            }
            appendPadded(text_, key, widths_[i]);
            appendPadded(units, unit, widths_[i]);
        }
        // Removes the trailing blanks. If there is no unit at all, find_last_not_of gives npos,
        // npos + 1 is 0 and the whole line is emptied.
        units.erase(units.find_last_not_of(' ') + 1);
        (text_ += '\n') += units;
        text_ += '\n';
        break;
    }
    case Format::Csv:
        for (const auto& name : inputNames_) {
            appendCsvField(text_, name);
            text_ += ',';
        }
        for (const TColumn& column : columns_)
            (text_ += column.key) += ',';
        // The error column is last and each column before it ends with a comma, so a row without
        // an error ends in an empty field.
        text_ += "error\n";
        break;
    case Format::Json:
        text_ += '['; // text_ is empty here (GCC 12 warns of an overlap, wrongly, for text_ = "[")
        break;
    }
    out_ << text_;
}

// Takes over the names, columns and widths but writes no heading: what this writer puts into `out`
// is meant to follow the heading of `layout`. The remembered texts of the last values are not
// shared, so the two writers can work apart.
RowWriter::RowWriter(std::ostream& out, const RowWriter& layout)
    : out_(out), options_(layout.options_), inputNames_(layout.inputNames_), columns_(layout.columns_),
      widths_(layout.widths_) {}

// `rows` must be the number of rows in `text`: it decides on the comma here and on the closing
// bracket in finish.
void RowWriter::appendBlock(std::string_view text, std::size_t rows) {
    // A block's writer writes its first json row as the first of all: the comma after the rows before
    // it is written here.
    if (options_.format == Format::Json && rows_ > 0 && rows > 0)
        out_ << ',';
    out_ << text;
    rows_ += rows;
}

void RowWriter::begin(const std::vector<std::string>& inputs) {
    text_.clear();
    // Inputs missing at the end of a short record become empty texts; surplus ones are ignored, as
    // the loops go by inputNames_.
    const auto input = [&inputs](std::size_t i) {
        return i < inputs.size() ? std::string_view(inputs[i]) : "";
    };
    switch (options_.format) {
    case Format::Table:
    case Format::Markdown: // refused by the constructor
        for (std::size_t i = 0; i < inputNames_.size(); ++i) {
            if (i > 0)
                text_ += ' ';
            appendPadded(text_, input(i), widths_[i]);
        }
        break;
    case Format::Csv:
        for (std::size_t i = 0; i < inputNames_.size(); ++i) {
            appendCsvField(text_, input(i));
            text_ += ',';
        }
        break;
    case Format::Json:
        // The separator is written ahead of a row, not after it, because only then is it known
        // that another row comes.
        text_ += rows_ == 0 ? "\n  " : ",\n  ";
        jsonRow_.clear();
        // A line number of 0 means there is none to show.
        if (line_ != 0)
            jsonRow_.push_back({.key = "line", .value = static_cast<double>(line_), .format = {0, 0}});
        if (!inputNames_.empty()) {
            TEntry& group = jsonRow_.emplace_back(TEntry{.key = "input"});
            // Inputs are passed on as text, just as given, so one that is no number can still be
            // shown.
            for (std::size_t i = 0; i < inputNames_.size(); ++i)
                group.members.push_back({.key = inputNames_[i], .value = std::string(input(i))});
        }
        break;
    }
}

void RowWriter::end() {
    // Counted only after the row is written; begin relies on rows_ being 0 for the first one.
    endRow(out_, options_.format, text_, jsonRow_, options_.digits);
    ++rows_;
}

void RowWriter::row(const std::vector<std::string>& inputs, const TStateValues& values) {
    begin(inputs);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TColumn& column = columns_[i];
        const double value = column.of(values);
        switch (options_.format) {
        case Format::Table:
        case Format::Markdown: // refused by the constructor
            // A blank goes between columns only, so the first one of a row without inputs gets
            // none.
            if (i > 0 || !inputNames_.empty())
                text_ += ' ';
            appendPadded(text_, windowText(column, value), widths_[inputNames_.size() + i]);
            break;
        case Format::Csv:
            appendColumnValue(i, value);
            text_ += ',';
            break;
        case Format::Json:
            jsonRow_.push_back(columnEntry(column, value));
            break;
        }
    }
    end();
}

// Remembers the text last made for each column, so a value that repeats from row to row, such as a
// constant pressure, is formatted once and then copied.
void RowWriter::appendColumnValue(std::size_t i, double value) {
    if (lastValues_.size() != columns_.size())
        lastValues_.resize(columns_.size());
    TLastValue& last = lastValues_[i];
    // Compared by bits, not by ==: 0.0 and -0.0 are equal but may be written differently, while a
    // NaN never equals itself and would be formatted anew each time.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // `set` keeps an entry not yet filled from matching by its initial bits.
    if (!last.set || last.bits != bits) {
        last.text.clear();
        appendValue(last.text, columns_[i], value, options_.digits);
        last.bits = bits;
        last.set = true;
    }
    text_ += last.text;
}

// Only T and p are taken from `known`; its other values may be left uncomputed.
void RowWriter::failedRow(const std::vector<std::string>& inputs, const TStateValues& known,
                          std::string_view error) {
    failed(inputs, &known, error);
}

void RowWriter::failedRow(const std::vector<std::string>& inputs, std::string_view error) {
    failed(inputs, nullptr, error);
}

void RowWriter::failed(const std::vector<std::string>& inputs, const TStateValues* known,
                       std::string_view error) {
    begin(inputs);
    // The table shows the message right after the last column it can fill.
    std::size_t shownColumns = 0;
    // Ends as one past the last state column: if that is column 3, the result is 4. It stays 0
    // when nothing is known or T and p are not among the columns, and the message then follows the
    // inputs.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (known != nullptr && columns_[i].isState())
            shownColumns = i + 1;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TColumn& column = columns_[i];
        const bool isKnown = known != nullptr && column.isState();
        switch (options_.format) {
        case Format::Table:
        case Format::Markdown: // refused by the constructor
            if (i >= shownColumns)
                break;
            if (i > 0 || !inputNames_.empty())
                text_ += ' ';
            // Columns before the last state column that have no value are filled with blanks, to
            // keep T and p under their headings.
            appendPadded(text_, isKnown ? windowText(column, column.of(*known)) : "",
                         widths_[inputNames_.size() + i]);
            break;
        case Format::Csv:
            if (isKnown)
                appendValue(text_, column, column.of(*known), options_.digits);
            // The comma is written for unknown values as well, so that the message lands in the
            // error column.
            text_ += ',';
            break;
        case Format::Json:
            // JSON needs no place held: a quantity that is not known is left out of the row.
            if (isKnown)
                jsonRow_.push_back(columnEntry(column, column.of(*known)));
            break;
        }
    }
    // Must come before end, which sends the row out.
    appendRowError(options_.format, text_, jsonRow_, error);
    end();
}

void RowWriter::finish() { finishRows(out_, options_.format, rows_); }

void appendRowError(Format format, std::string& text, std::vector<TEntry>& jsonRow, std::string_view error) {
    switch (format) {
    case Format::Table:
    case Format::Markdown: // no writer of rows takes it
        (text += "  ") += error;
        break;
    case Format::Csv:
        // A message may hold commas, so it goes through the same field writer as the inputs.
        appendCsvField(text, error);
        break;
    case Format::Json:
        jsonRow.push_back({.key = "error", .value = std::string(error)});
        break;
    }
}

// `text` already holds the row in a table or CSV and needs just its line break; for JSON it holds
// the separator from begin, and the entries of `jsonRow` are added to it.
void endRow(std::ostream& out, Format format, std::string& text, const std::vector<TEntry>& jsonRow,
            Digits digits) {
    if (format == Format::Json)
        appendJsonLine(text, jsonRow, digits);
    else
        text += '\n';
    out << text;
}

void finishRows(std::ostream& out, Format format, std::size_t rows) {
    // With no rows the bracket closes on the same line, giving "[]"; otherwise it goes on a line
    // of its own after the last row.
    if (format == Format::Json)
        out << (rows == 0 ? "]\n" : "\n]\n");
    out.flush();
}

} // namespace io
