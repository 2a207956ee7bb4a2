// What gasprops reads: compositions, ranges and CSV records.

#include "io/Inputs.h"

#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using io::CsvReader;
using io::InputError;
using io::parseBatchHeader;
using io::parseMix;
using io::parseRange;
using io::UsageError;

template <class Error, class Call> void expectError(Call call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error; expected: " << message;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(ParseMix, AirIsTheWindowsOpeningComposition) {
    TComposition air{};
    air[species::N2atm] = 0.7901;
    air[species::O2] = 0.2099;
    EXPECT_EQ(parseMix("air"), air);
    EXPECT_EQ(parseMix("O2=0.2099,N2atm=0.7901"), air);
}

// Every formula names its own composition index.
TEST(ParseMix, EachSpeciesByItsFormula) {
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        TComposition expected{};
        expected[i] = 0.5;
        EXPECT_EQ(parseMix(std::string(kCatalogue[i].name) + "=0.5"), expected) << kCatalogue[i].name;
        // A bare formula is that species alone.
        expected[i] = 1;
        EXPECT_EQ(parseMix(" " + std::string(kCatalogue[i].name) + " "), expected) << kCatalogue[i].name;
    }
}

// Blanks around a name are dropped; the fraction's text goes to the number rule as typed, so its
// blanks, sign, lone point and exponent are the window's.
TEST(ParseMix, FractionsFollowTheNumberRule) {
    const TComposition c = parseMix(" CO2 = 0.25 ,H2O=+.5, CO=.,CH4=25E-2,N2=-1,SO2=2.5e");
    EXPECT_EQ(c[species::CO2], 0.25);
    EXPECT_EQ(c[species::H2O], 0.5);
    EXPECT_EQ(c[species::CO], 0.0);
    EXPECT_EQ(c[species::CH4], 0.25);
    EXPECT_EQ(c[species::N2], -1.0);
    EXPECT_EQ(c[species::SO2], 2.5);
}

TEST(ParseMix, NumberErrorsAreTheWindows) {
    // The message quotes the fraction's whole text, blanks included, as the window quotes a field.
    expectError<runtime::ConvertError>([] { parseMix("N2atm=0.79,O2= 0 .21"); },
                                       "' 0 .21' is not a valid floating point value");
    expectError<runtime::FloatError>([] { parseMix("O2=1e309"); }, "Floating point overflow");
}

TEST(ParseRange, ValuesFromStartByStepUpToStop) {
    EXPECT_EQ(parseRange("101.325", "-p"), std::vector<double>{101.325});
    const auto temperatures = parseRange("300:1800:50", "-T");
    ASSERT_EQ(temperatures.size(), 31u);
    EXPECT_EQ(temperatures.front(), 300);
    EXPECT_EQ(temperatures[7], 650);
    EXPECT_EQ(temperatures.back(), 1800);
    // STOP not met by a whole step: the last value is the last step below it.
    EXPECT_EQ(parseRange("300:1000:300", "-T"), (std::vector<double>{300, 600, 900}));
    // Ten steps of 0.1 end a hair off 1; the count and the last value are still those typed.
    const auto fine = parseRange("0:1:0.1", "-p");
    ASSERT_EQ(fine.size(), 11u);
    EXPECT_EQ(fine.back(), 1.0);
    EXPECT_EQ(parseRange("5:5:1", "-T"), std::vector<double>{5});
}

TEST(ParseRange, Errors) {
    expectError<UsageError>([] { parseRange("300:1800", "-T"); },
                            "malformed range '300:1800' for -T (expected VALUE or START:STOP:STEP)");
    expectError<UsageError>([] { parseRange("1:2:3:4", "-p"); },
                            "malformed range '1:2:3:4' for -p (expected VALUE or START:STOP:STEP)");
    expectError<UsageError>([] { parseRange("1800:300:50", "-T"); },
                            "range '1800:300:50' for -T needs START <= STOP and STEP > 0");
    expectError<UsageError>([] { parseRange("300:1800:0", "-T"); },
                            "range '300:1800:0' for -T needs START <= STOP and STEP > 0");
    expectError<UsageError>([] { parseRange("300:1800:-50", "-T"); },
                            "range '300:1800:-50' for -T needs START <= STOP and STEP > 0");
    expectError<UsageError>([] { parseRange("0:1e9:1", "-T"); },
                            "range '0:1e9:1' for -T gives more than 1000000 values");
    expectError<runtime::ConvertError>([] { parseRange("300::50", "-T"); },
                                       "'' is not a valid floating point value");
}

std::vector<std::vector<std::string>> records(const std::string& text,
                                              std::vector<std::size_t>* lines = nullptr) {
    std::istringstream in(text);
    CsvReader reader(in);
    std::vector<std::vector<std::string>> result;
    for (std::vector<std::string> fields; reader.next(fields);) {
        result.push_back(fields);
        if (lines != nullptr)
            lines->push_back(reader.line());
    }
    return result;
}

TEST(CsvReader, FieldsQuotesAndLineBreaks) {
    std::vector<std::size_t> lines;
    const auto result = records("\xEF\xBB\xBFO2,T\r\n"
                                "\r\n"
                                " 1 ,\"a,b\"\r\n"
                                "\"say \"\"hi\"\"\",\"two\r\nlines\"\n"
                                ",\n"
                                "last",
                                &lines);
    ASSERT_EQ(result.size(), 5u);
    EXPECT_EQ(result[0], (std::vector<std::string>{"O2", "T"}));
    EXPECT_EQ(result[1], (std::vector<std::string>{" 1 ", "a,b"}));
    EXPECT_EQ(result[2], (std::vector<std::string>{"say \"hi\"", "two\nlines"}));
    EXPECT_EQ(result[3], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(result[4], (std::vector<std::string>{"last"}));
    // The blank line 2 is skipped; the quoted line break makes record 3 span lines 4 and 5.
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 3, 4, 6, 7}));
}

// The records of a header and the blocks after it, each block read by a CsvReader of its own, are
// those one CsvReader reads from the whole, on the same lines, whatever the size of the blocks: quoted
// line breaks, doubled quotes at a line's end, a quote in mid-field, blank lines and an unclosed quote
// at the end of the input included.
TEST(CsvBlocks, SameRecordsAsOneReaderAtEverySize) {
    const std::string text = "\xEF\xBB\xBF\"O2\nx\",T\r\n"
                             "\r\n"
                             " 1 ,\"a,b\"\r\n"
                             "\"say \"\"hi\"\"\",\"two\r\nlines\"\n"
                             "\n"
                             "\"ends \"\"\n\",mid\"dle\n"
                             "still\",quoted\n"
                             ",\n"
                             "\"open\n"
                             "to the end";
    std::vector<std::size_t> wholeLines;
    const auto whole = records(text, &wholeLines);
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_EQ(whole[3], (std::vector<std::string>{"ends \"\n", "middle\nstill", "quoted"}));
    for (std::size_t blockBytes = 1; blockBytes <= text.size() + 1; ++blockBytes) {
        std::istringstream in(text);
        CsvReader headerReader(in);
        std::vector<std::vector<std::string>> read(1);
        ASSERT_TRUE(headerReader.next(read[0]));
        std::vector<std::size_t> lines = {headerReader.line()};
        io::CsvBlocks blocks(in, blockBytes, headerReader.linesRead());
        std::string joined;
        for (io::CsvBlocks::TBlock block; blocks.next(block);) {
            joined += block.text;
            std::istringstream blockIn(block.text);
            CsvReader reader(blockIn, block.linesBefore);
            for (std::vector<std::string> fields; reader.next(fields);) {
                read.push_back(fields);
                lines.push_back(reader.line());
            }
        }
        EXPECT_EQ(read, whole) << blockBytes << " bytes";
        EXPECT_EQ(lines, wholeLines) << blockBytes << " bytes";
        EXPECT_EQ(joined, text.substr(text.find("\r\n") + 2)) << blockBytes << " bytes";
    }
}

TEST(BatchHeader, ColumnsByName) {
    const auto layout = parseBatchHeader({"T", " CO2", "p", "N2atm "});
    EXPECT_EQ(layout.tColumn, 0u);
    EXPECT_EQ(layout.pColumn, 2u);
    EXPECT_EQ(layout.speciesColumn, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(layout.speciesIndex, (std::vector<std::size_t>{species::CO2, species::N2atm}));
}

TEST(BatchHeader, Errors) {
    using Header = std::vector<std::string>;
    expectError<InputError>(
        [] {
            parseBatchHeader(Header{"O2", "t", "p"});
        },
        "unknown column 't' (expected species names, T and p, or a pair of h, h_total, s, u, p and v)");
    expectError<InputError>([] { parseBatchHeader(Header{"T", "p", "T"}); }, "column 'T' appears twice");
    expectError<InputError>(
        [] {
            parseBatchHeader(Header{"CO", "T", "p", " CO"});
        },
        "column 'CO' appears twice");
    expectError<InputError>([] { parseBatchHeader(Header{"O2", "p"}); }, "no column 'T' in the header");
    expectError<InputError>([] { parseBatchHeader(Header{"O2", "T"}); }, "no column 'p' in the header");
}

} // namespace
