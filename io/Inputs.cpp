/*
 * Turns command-line text and CSV input into checked values. Mixes and ranges are split into views
 * of the text, checked as a whole and only then converted by runtime::parseNumber, whose own
 * errors pass through. For a batch, CsvBlocks cuts the stream where a record ends and counts the
 * line breaks it hands out, so that a CsvReader given a block and its linesBefore numbers lines as
 * in the whole input. A header record then goes through parseBatchHeader, which settles which
 * column feeds which value.
 */
#include "io/Inputs.h"

#include "runtime/NumberText.h"

#include <algorithm>
#include <cmath>

namespace io {

namespace {

// Blanks are spaces only, as in the calculator's number rule.
std::string_view trimBlanks(std::string_view text) {
    // The result is a view into `text` and lives no longer than it; a tab counts as text and
    // stays.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One part more than there are delimiters: "a,,b" gives three, the middle one empty, and an empty
// text gives one empty part. The parts are views into `text`.
std::vector<std::string_view> split(std::string_view text, char delimiter) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(delimiter, start);
        // With no delimiter left, `end` is npos, which substr takes as "to the end of the text".
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

// The match is exact, upper and lower case included.
std::optional<std::size_t> speciesIndex(std::string_view name) {
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (kCatalogue[i].name == name)
            return i;
    return std::nullopt;
}

std::string speciesList() {
    std::string list;
    for (const auto& species : kCatalogue)
        list += (list.empty() ? "" : ", ") + std::string(species.name);
    return list;
}

TComposition parseMix(std::string_view text, std::string_view option) {
    const std::string in = " in " + std::string(option);
    if (text == "air")
        text = kAir;
    // A bare species name ("CH4") is that species alone.
    std::string alone;
    // A text of blanks only is left alone, so that the loop below reports it as typed instead of
    // with "=1" added.
    if (text.find_first_of("=,") == std::string_view::npos &&
        text.find_first_not_of(' ') != std::string_view::npos) {
        // `alone` is declared outside this block because `text`, and later the views in `pairs`,
        // point into it.
        alone = std::string(text) + "=1";
        text = alone;
    }
    struct Pair {
        std::size_t index;
        std::string_view fraction;
    };
    std::vector<Pair> pairs;
    std::array<bool, kSpeciesCount> named{};
    for (const auto item : split(text, ',')) {
        // Without '=' the name is the whole item and the test below rejects it. A trailing comma,
        // as in "O2=1,", leaves an empty last item and ends the same way.
        const auto equals = item.find('=');
        const auto name = trimBlanks(item.substr(0, equals));
        if (equals == std::string_view::npos || name.empty())
            throw UsageError("malformed pair " + quoted(item) + in + " (expected SPECIES=FRACTION)");
        const auto index = speciesIndex(name);
        if (!index)
            throw UsageError("unknown species " + quoted(name) + in + " (the species are " + speciesList() +
                             ")");
        if (named[*index])
            throw UsageError("species " + quoted(name) + " given twice" + in);
        named[*index] = true;
        pairs.push_back({*index, item.substr(equals + 1)});
    }
    // Starts as all zeros, which is what the species not named keep; the fractions are stored as
    // read, not scaled to a sum.
    TComposition c{};
    for (const auto& pair : pairs)
        c[pair.index] = runtime::parseNumber(pair.fraction, kSeparator);
    return c;
}

std::vector<double> parseRange(std::string_view text, std::string_view option) {
    const auto parts = split(text, ':');
    if (parts.size() != 1 && parts.size() != 3)
        throw UsageError("malformed range " + quoted(text) + " for " + std::string(option) +
                         " (expected VALUE or START:STOP:STEP)");
    const double start = runtime::parseNumber(parts[0], kSeparator);
    if (parts.size() == 1)
        return {start};
    const double stop = runtime::parseNumber(parts[1], kSeparator);
    const double step = runtime::parseNumber(parts[2], kSeparator);
    // The comparisons are negated so that a NaN, for which each comparison is false, is refused
    // too.
    if (!(step > 0) || !(start <= stop))
        throw UsageError("range " + quoted(text) + " for " + std::string(option) +
                         " needs START <= STOP and STEP > 0");
    // A count a hair below a whole number is the whole number: 0:1:0.1 has 11 values.
    const double steps = std::floor((stop - start) / step + 1e-9);
    // `steps` is one less than the number of values, hence < and not <=. Negated, the test also
    // stops an infinite or NaN quotient before the cast below, which is undefined for them.
    if (!(steps < static_cast<double>(kMaxRangeValues)))
        throw UsageError("range " + quoted(text) + " for " + std::string(option) + " gives more than " +
                         std::to_string(kMaxRangeValues) + " values");
    const auto count = static_cast<std::size_t>(steps) + 1;
    std::vector<double> values;
    values.reserve(count);
    // Multiplying by the index keeps rounding errors from adding up, as they would if STEP were
    // added again and again.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(start + static_cast<double>(i) * step);
    // The last value is STOP as typed when the steps meet it to within rounding.
    if (std::fabs(values.back() - stop) <= 1e-9 * step)
        values.back() = stop;
    return values;
}

bool CsvReader::next(std::vector<std::string>& fields) {
    std::string& line = text_; // its buffer is kept from record to record
    // Skip blank lines; a record begins on the first line with any text.
    do {
        // Only the end of the input before a record has begun gives false; `fields` is then empty.
        if (!std::getline(in_, line)) {
            fields.clear();
            return false;
        }
        ++lineCount_;
        // The mark is removed before the blank test, so a first line holding nothing else is
        // skipped. A reader begun with linesBefore above 0 never looks for it.
        if (lineCount_ == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        // getline removes only the line feed; the CR of a CR LF end must go before the blank test.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    } while (line.empty());
    recordLine_ = lineCount_;

    // The fields are written over those of the last record, keeping their buffers.
    std::size_t count = 1;
    // The field being filled is looked up at each use, since raising `count` moves on to the next
    // one and emplace_back may move the strings.
    const auto field = [&]() -> std::string& {
        if (fields.size() < count)
            fields.emplace_back();
        return fields[count - 1];
    };
    field().clear();
    // Kept outside the loop over lines, so an open quote carries on into the next line.
    bool inQuotes = false;
    for (;;) {
        std::size_t i = 0;
        while (i < line.size()) {
            if (inQuotes) {
                std::size_t quote = i;
                while (quote < line.size() && line[quote] != '"')
                    ++quote;
                field().append(line, i, quote - i);
                i = quote;
                if (i == line.size())
                    break;
                if (i + 1 < line.size() && line[i + 1] == '"')
                    field() += '"';
                else
                    inQuotes = false;
                // In "a""b" the doubled quote moves on by 2 and leaves one quote in the field; the
                // closing quote moves on by 1.
                i += 2 - (inQuotes ? 0 : 1); // past "" or past the closing quote
                continue;
            }
            std::size_t special = i;
            while (special < line.size() && line[special] != ',' && line[special] != '"')
                ++special;
            field().append(line, i, special - i);
            i = special;
            if (i == line.size())
                break;
            // A quote opens a quoted stretch anywhere in a field, not just at its start: ab"c,d"e
            // is the one field abc,de.
            if (line[i] == '"') {
                inQuotes = true;
            } else {
                ++count;
                field().clear();
            }
            ++i;
        }
        // A quoted field goes on over the line break; an unclosed quote at the end of the input
        // ends the field there.
        if (!inQuotes || !std::getline(in_, line))
            break;
        ++lineCount_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Puts back the break that getline took; a CR LF inside quotes becomes a plain line feed.
        field() += '\n';
    }
    // Drops the fields left over from a longer record before this one.
    fields.resize(count);
    return true;
}

bool CsvBlocks::next(TBlock& block) {
    block.linesBefore = linesBefore_;
    std::string& text = block.text;
    // At least one byte is asked for: a read of none would look like the end of the input.
    text.resize(std::max<std::size_t>(blockBytes_, 1));
    in_.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in_.gcount()));
    if (text.empty())
        return false;
    // On to the end of a record: the end of a line, with the quotes even in number.
    bool inQuotes = std::ranges::count(text, '"') % 2 != 0;
    bool atLineEnd = text.back() == '\n';
    // The state is tested before getline, so a block that already ends with a record takes no
    // further line.
    while ((inQuotes || !atLineEnd) && std::getline(in_, line_)) {
        text += line_;
        atLineEnd = !in_.eof(); // the line break was read
        if (atLineEnd)
            text += '\n';
        // An odd number of quotes in the line flips the state; a doubled quote adds two and
        // changes nothing.
        inQuotes ^= std::ranges::count(line_, '"') % 2 != 0;
    }
    // A last line without a break is not counted, but no block follows it.
    linesBefore_ += static_cast<std::size_t>(std::ranges::count(text, '\n'));
    return true;
}

TBatchLayout parseBatchHeader(const std::vector<std::string>& header) {
    TBatchLayout layout;
    bool haveT = false;
    std::array<bool, kSpeciesCount> named{};
    std::array<bool, kPairKeys.size()> keyNamed{};
    std::array<std::size_t, kPairKeys.size()> keyColumn{};
    const auto claim = [](bool& seen, std::string_view name) {
        if (seen)
            throw InputError("column " + quoted(name) + " appears twice");
        seen = true;
    };
    for (std::size_t column = 0; column < header.size(); ++column) {
        const auto name = trimBlanks(header[column]);
        const auto key = std::ranges::find(kPairKeys, name);
        if (name == "T") {
            claim(haveT, name);
            layout.tColumn = column;
        } else if (key != kPairKeys.end()) {
            // The same index serves kPairKeys, keyNamed and keyColumn; a keyColumn entry means
            // something only where keyNamed is set.
            const auto k = static_cast<std::size_t>(key - kPairKeys.begin());
            claim(keyNamed[k], name);
            keyColumn[k] = column;
        } else if (const auto index = speciesIndex(name)) {
            claim(named[*index], name);
            // The two vectors grow together: entry i of one belongs to entry i of the other.
            layout.speciesColumn.push_back(column);
            layout.speciesIndex.push_back(*index);
        } else {
            throw InputError("unknown column " + quoted(name) +
                             " (expected species names, T and p, or a pair of h, h_total, s, u, p and v)");
        }
    }
    // Collected in the order of kPairKeys, whatever the order of the columns.
    std::vector<std::string_view> keys;
    for (std::size_t k = 0; k < kPairKeys.size(); ++k)
        if (keyNamed[k])
            keys.push_back(kPairKeys[k]);
    // `key` must be one of kPairKeys and named in the header.
    const auto columnOf = [&](std::string_view key) {
        return keyColumn[static_cast<std::size_t>(std::ranges::find(kPairKeys, key) - kPairKeys.begin())];
    };
    const bool haveP = std::ranges::count(keys, "p") == 1;
    // A header with no key, or with p alone, is taken as T and p with something left out, so
    // "CO2,p" is told that T is missing. A lone h goes on to the pair check.
    if (haveT || keys.empty() || (keys.size() == 1 && haveP)) {
        if (!haveT)
            throw InputError("no column 'T' in the header");
        if (!haveP)
            throw InputError("no column 'p' in the header");
        for (const auto key : keys)
            if (key != "p")
                throw InputError("column " + quoted(key) +
                                 " beside 'T': give T and p, or a pair in place of T");
        layout.pColumn = columnOf("p");
        return layout;
    }
    layout.pair = pairOf(keys);
    if (!layout.pair) {
        std::string names;
        for (const auto key : keys)
            names += (names.empty() ? "" : ", ") + quoted(key);
        throw InputError(
            (keys.size() == 1 ? "the column " + names + " alone makes" : "the columns " + names + " make") +
            " no pair (expected h, h_total or s with p, u with v, or h with s)");
    }
    // Looked up by the pair's own keys, so the header may name the two columns in either order.
    layout.firstColumn = columnOf(layout.pair->first);
    layout.secondColumn = columnOf(layout.pair->second);
    return layout;
}

} // namespace io
