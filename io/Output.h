#pragma once

#include "io/Report.h"
#include "io/State.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// How the faces write one state. Every quantity is named by its key and written either with the
// window's own format (runtime::formatFixed with the width and decimals of kShownQuantities) or as
// the shortest text that reads back to the same double.

namespace io {

struct TOutputOptions {
    Format format = Format::Table;
    Digits digits = Digits::Shortest; // csv and json only: the table format always uses the window's
    bool breakdown = false;
};

// One quantity gasprops writes: its key, its unit, the window's format, and where its value is
// held (exactly one of the three members).
struct TColumn {
    std::string_view key;
    std::string_view unit;
    int width;
    int decimals;
    double TMixSummary::*summary = nullptr;
    double TPropertySet::*shown = nullptr;
    double TExergyParts::*part = nullptr;

    double of(const TStateValues& values) const;
    bool isState() const; // T or p, known even when the state fails
};

// The quantities of a state: the sum of the fractions and the molar mass, the window's 14 fields
// from T to k, then with `breakdown` the four exergy parts. Without `withState`, T and p are left
// out (a batch row carries them already).
std::vector<TColumn> outputColumns(bool withState, bool breakdown);

// The window's text of a value: formatFixed with the column's width and decimals, padding included.
std::string windowText(const TColumn& column, double value);

// A value as csv and json write it: the shortest text, or with Digits::Window the window's text
// without its padding.
void appendValue(std::string& out, const TColumn& column, double value, Digits digits);

// A state's quantities for a report, in the order of outputColumns(true, breakdown), each with the
// window's format.
std::vector<TEntry> stateEntries(const TStateValues& values, bool breakdown);

// One state, a quantity per line: "key  value unit" (table: each value as the window writes it,
// right-aligned), "quantity,value,unit" (csv) or one JSON object of keys and values.
void writeState(std::ostream& out, const TStateValues& values, const TOutputOptions& options);

// What every writer of rows shares: the error cell that ends a failed row (after two blanks in a
// table, a csv field, an "error" entry in json), the end of a row (its json entries written as one
// line, or a line break) written out, and the end of the rows (a json array closed).
void appendRowError(Format format, std::string& text, std::vector<TEntry>& jsonRow, std::string_view error);
void endRow(std::ostream& out, Format format, std::string& text, const std::vector<TEntry>& jsonRow,
            Digits digits);
void finishRows(std::ostream& out, Format format, std::size_t rows);

// States as rows, written a row at a time as they are computed, so a table of a million states
// takes no memory for them (the table, csv and json formats only): the input fields a row came
// with (a batch's, named by `inputNames`), the quantities, and an error column that carries the
// message of a failed state. A table has a line of keys and a line of units; csv a header row; json
// an array of objects. The quantities named in `givenKeys` are left out: the inputs carry them
// already (a batch's pair).
class RowWriter {
public:
    RowWriter(std::ostream& out, const TOutputOptions& options, std::vector<std::string> inputNames,
              bool withState, const std::vector<std::string_view>& givenKeys = {});
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // A computed state.
    void row(const std::vector<std::string>& inputs, const TStateValues& values);
    // A failed state: the inputs (and T and p, when the row shows them) with the error message.
    void failedRow(const std::vector<std::string>& inputs, const TStateValues& known, std::string_view error);
    // A failed state of which nothing is known, not even T and p (a pair with no solution).
    void failedRow(const std::vector<std::string>& inputs, std::string_view error);
    // Ends the output (closes the json array).
    void finish();

    // The line a batch row began on, written in json rows.
    void setLine(std::size_t line) { line_ = line; }

    // Rows written apart, a block at a time (on threads of their own), then joined in order: a writer
    // of this one's rows to `out`, with no header, and the joining of its text (of `rows` rows) after
    // the rows written here so far. The joined output is the one this writer would have written.
    RowWriter blockWriter(std::ostream& out) const { return RowWriter(out, *this); }
    void appendBlock(std::string_view text, std::size_t rows);
    std::size_t rows() const { return rows_; }

private:
    RowWriter(std::ostream& out, const RowWriter& layout);
    void failed(const std::vector<std::string>& inputs, const TStateValues* known, std::string_view error);
    void begin(const std::vector<std::string>& inputs);
    void end();
    // appendValue for column i, from the text of the last row when the value is the same double:
    // the composition's sum, molar mass, enthalpy of formation and chemical exergy repeat from row
    // to row, and so do T or p in a table.
    void appendColumnValue(std::size_t i, double value);

    // The last value written in a column and its text.
    struct TLastValue {
        std::uint64_t bits = 0;
        bool set = false;
        std::string text;
    };

    std::ostream& out_;
    TOutputOptions options_;
    std::vector<std::string> inputNames_;
    std::vector<TColumn> columns_;
    std::vector<std::size_t> widths_; // table: of the inputs, then of the columns
    std::string text_;                // the row being written
    std::vector<TEntry> jsonRow_;     // json: the row's entries, written at its end
    std::vector<TLastValue> lastValues_;
    std::size_t rows_ = 0;
    std::size_t line_ = 0;
};

} // namespace io
