#pragma once

#include "io/Pairs.h"
#include "io/Text.h"
#include "mixture/TgmistE.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What gasprops reads: a composition from "SPECIES=FRACTION,...", a value or a range of values,
// and the records of a CSV file. Numbers follow the calculator's rules with a point as the
// decimal separator (runtime::parseNumber): a text it rejects ends with runtime::ConvertError or
// runtime::FloatError, the calculator's own errors.

namespace io {

// A command line that cannot be understood (a malformed pair, an unknown or repeated species, a
// malformed range): exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A data file that cannot be read as a batch (no header, an unknown or repeated column): the
// batch fails as a whole.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Composition index of a species formula as the window writes it ("N2atm", "CO2", ...).
std::optional<std::size_t> speciesIndex(std::string_view name);

// "N2atm, O2, CO2, ..." in the composition order, for messages.
std::string speciesList();

// The window's opening composition, which --mix air stands for.
inline constexpr std::string_view kAir = "N2atm=0.7901,O2=0.2099";

// A composition from "SPECIES=FRACTION,SPECIES=FRACTION,...", "air" or a bare species name
// ("CH4": that species alone). Blanks around a name are ignored; a fraction is read by the number rules
// (blanks around it accepted). Species not named are 0. The whole text is checked for its pairs and names
// first (UsageError naming the pair or the species), then each fraction is read in the order written.
// `option` names the option in messages.
TComposition parseMix(std::string_view text, std::string_view option = "--mix");

// The values of "VALUE" or "START:STOP:STEP" (START <= STOP, STEP > 0): START + i·STEP up to STOP,
// with STOP itself when it is met to within rounding. `option` names the option in messages.
std::vector<double> parseRange(std::string_view text, std::string_view option);

// At most this many values in one range, so a typing slip cannot flood a terminal.
inline constexpr std::size_t kMaxRangeValues = 1000000;

// Records of a CSV file: fields separated by commas, a field in double quotes may hold commas,
// line breaks and doubled quotes. CR LF line ends and a UTF-8 byte-order mark at the start are
// accepted; blank lines are skipped.
class CsvReader {
public:
    // `linesBefore`: the lines of the file before `in` begins, when `in` is a block of it (CsvBlocks).
    explicit CsvReader(std::istream& in, std::size_t linesBefore = 0) : in_(in), lineCount_(linesBefore) {}
    // The next record's fields into `fields`; false at the end of the input.
    bool next(std::vector<std::string>& fields);
    // Line number (from 1) on which the last record began.
    std::size_t line() const { return recordLine_; }
    // Lines read so far, the last record's included.
    std::size_t linesRead() const { return lineCount_; }

private:
    std::istream& in_;
    std::string text_;
    std::size_t lineCount_;
    std::size_t recordLine_ = 0;
};

// The rest of a CSV input in blocks of whole records, for the blocks to be read apart, each by a
// CsvReader of its own: a block is the input's text from where the last one ended to the first end
// of a record after `blockBytes` bytes (or to the end of the input). A record ends at a line break
// outside quotes, where the quotes since the block began are even in number, as CsvReader reads
// them.
class CsvBlocks {
public:
    // `linesBefore`: the lines already read from `in` (the header's, CsvReader::linesRead).
    CsvBlocks(std::istream& in, std::size_t blockBytes, std::size_t linesBefore)
        : in_(in), blockBytes_(blockBytes), linesBefore_(linesBefore) {}

    struct TBlock {
        std::string text;
        std::size_t linesBefore = 0; // the lines of the input before the block
    };
    // The next block; false at the end of the input.
    bool next(TBlock& block);

private:
    std::istream& in_;
    std::size_t blockBytes_;
    std::size_t linesBefore_;
    std::string line_;
};

// The columns of a batch file named in its header row.
struct TBatchLayout {
    std::vector<std::size_t> speciesColumn; // column of each species named, in column order
    std::vector<std::size_t> speciesIndex;  // its composition index
    std::size_t tColumn = 0;
    std::size_t pColumn = 0;
    // A pair in place of T: its two columns, in the pair's order.
    std::optional<TPair> pair;
    std::size_t firstColumn = 0;
    std::size_t secondColumn = 0;
};

// Reads a header row: each field a species name, T, or a key of a pair (h, h_total, s, u, p, v;
// blanks around a name ignored), each at most once; T with p, or exactly one pair. InputError
// naming the field otherwise.
TBatchLayout parseBatchHeader(const std::vector<std::string>& header);

} // namespace io
