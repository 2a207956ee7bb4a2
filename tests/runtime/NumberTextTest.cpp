#include "runtime/NumberText.h"

#include "runtime/FloatFaults.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using runtime::ConvertError;
using runtime::FloatError;
using runtime::formatFixed;
using runtime::parseNumber;

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string notValid(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

// A regional decimal separator and a mark that is not it (the other common separator).
struct Separators {
    const char* name;
    std::string separator;
    std::string other;
};

void PrintTo(const Separators& separators, std::ostream* out) { *out << separators.name; }

// The tables below are written with a point for the separator under test and a comma for the
// other mark; each test spells its rows with the separators of its parameter.
class UnderSeparator : public testing::TestWithParam<Separators> {
protected:
    void SetUp() override { runtime::clearFloatFaults(); }

    std::string spell(const std::string& row) const {
        std::string text;
        for (const char c : row)
            text += c == '.' ? GetParam().separator : c == ',' ? GetParam().other : std::string(1, c);
        return text;
    }
    double parse(const std::string& row) const { return parseNumber(spell(row), GetParam().separator); }
};

INSTANTIATE_TEST_SUITE_P(Runtime, UnderSeparator,
                         testing::Values(Separators{"Point", ".", ","}, Separators{"Comma", ",", "."},
                                         // U+066B, the Arabic decimal separator: two bytes in UTF-8.
                                         Separators{"ArabicSeparator", "\u066B", ","}),
                         [](const testing::TestParamInfo<Separators>& info) {
                             return std::string(info.param.name);
                         });

struct Accepted {
    std::string row;
    double value;
};

// Expected values are the C++ literals of the same decimal, which the compiler rounds correctly.
const std::vector<Accepted> kAccepted = {
    {" 0.25 ", 0.25},
    {"+.25", 0.25},
    {"2.5e-1", 0.25},
    {"25E-2", 0.25},
    {"   -0.25", -0.25},
    {"5.", 5.0},
    {"3e2", 300.0},
    {".", 0.0}, // a lone separator reads 0
    {"+.", 0.0},
    {"-.", -0.0},
    {".e5", 0.0},
    {"1e", 1.0}, // an E without digits is the exponent 0
    {"1E+", 1.0},
    {"1e-", 1.0},
    {"-0", -0.0},
    {"007.50", 7.5},
    {"1e-320", 1e-320}, // subnormal
    {"1e-400", 0.0},    // below the smallest subnormal
    {"-1e-400", -0.0},
    {"0e99999999999999999999", 0.0},
    {"1e-99999999999999999999", 0.0},
    {"1.7976931348623158e308", kLargest}, // within half a unit of the largest double
    {"2.2250738585072011e-308", 2.2250738585072011e-308},
    {"9007199254740993", 9007199254740992.0}, // 2^53 + 1: a tie, to the even neighbour
    {"9007199254740993.00000000000000000000001", 9007199254740994.0}, // just past the tie
    {"0." + std::string(400, '0') + "1e400", 0.1},
    {"1" + std::string(400, '0') + "e-400", 1.0},
};

TEST_P(UnderSeparator, AcceptedTextsReadTheirValue) {
    for (const auto& [row, expected] : kAccepted) {
        SCOPED_TRACE(spell(row));
        const double value = parse(row);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(std::signbit(value), std::signbit(expected));
        // Underflow and inexact conversions leave no trace in the status flags.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

const std::vector<std::string> kRejected = {
    "0 .25", // inner blank
    "0,25",  // the other separator
    "1,000", // digit grouping
    "1,000.5", "abc",
    "\t1", // only spaces are blanks
    "1\t",     "1\n",
    "\u00A01", // no-break space
    "",        "   ",       "+",
    "-",
    "e5", // no mantissa
    "E",       "+e5",       ".25.",
    "1..5",    "--1",       "+-1",
    "1e--2",   "1e2.5",     "1 e5",
    "1e 5",    "1d5",       "0x10",
    "inf",     "-INF",      "nan",
    "1_000",
    "\u0661", // ARABIC-INDIC DIGIT ONE
    "1e5000", // beyond the extended range
    "-1e5000", "1.19e4932", "1e99999999999999999999",
};

TEST_P(UnderSeparator, RejectedTextsAreNamedWhole) {
    for (const std::string& row : kRejected) {
        const std::string text = spell(row);
        SCOPED_TRACE(text);
        try {
            parseNumber(text, GetParam().separator);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.what(), notValid(text));
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

// Beyond the largest double but within the extended range: an overflow of the calculation.
TEST_P(UnderSeparator, ValuesBeyondTheLargestDoubleOverflow) {
    for (const std::string row : {"1e309", "-2e308", "1.7976931348623159e308", "  1.1e4932 ", "-1.18e4932"}) {
        SCOPED_TRACE(row);
        try {
            parse(row);
            ADD_FAILURE() << "no overflow";
        } catch (const FloatError& error) {
            EXPECT_EQ(error.fault(), runtime::FloatFault::Overflow);
            EXPECT_STREQ(error.what(), "Floating point overflow");
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

TEST(ParseNumber, MessageQuotesTheTextAsTyped) {
    const struct {
        const char* text;
        const char* separator;
        const char* message;
    } cases[] = {
        {" 0.7901", ",", "' 0.7901' is not a valid floating point value"},
        {"", ".", "'' is not a valid floating point value"},
        {"\t1", ".", "'\t1' is not a valid floating point value"},
        {" 1e5000 ", ".", "' 1e5000 ' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseNumber(c.text, c.separator);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The message is one C string: a NUL in the text shows as the symbol for null, and the whole text
// is still named.
TEST(ParseNumber, MessageNamesATextWithANul) {
    try {
        parseNumber(std::string("0e\0\0"
                                "1",
                                5),
                    ".");
        ADD_FAILURE() << "accepted";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'0e\u2400\u24001' is not a valid floating point value");
    }
}

// Only the whole separator counts: its first byte alone is not a separator.
TEST(ParseNumber, PartOfAMultibyteSeparatorIsRejected) {
    EXPECT_EQ(parseNumber("0\u066B25", "\u066B"), 0.25);
    EXPECT_THROW(parseNumber("0\xD9", "\u066B"), ConvertError);
    EXPECT_THROW(parseNumber("0\xD9"
                             "25",
                             "\u066B"),
                 ConvertError);
}

// A fault raised before the conversion is the caller's to report: the conversion keeps it.
TEST(ParseNumber, KeepsTheCallersFlags) {
    runtime::clearFloatFaults();
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_EQ(parseNumber("1e-320", "."), 1e-320);
    EXPECT_THROW(parseNumber("1e5000", "."), ConvertError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    runtime::clearFloatFaults();
}

struct Formatted {
    double value;
    int width;
    int decimals;
    std::string row;
};

// The value is first taken to 18 significant digits (in the comments), and that digit string is
// rounded half away from zero; "%.Nf" of the C library rounds the exact binary value instead.
const std::vector<Formatted> kFormatted = {
    {0.25, 12, 1, "         0.3"}, // C library: 0.2
    {0.125, 9, 3, "    0.125"},
    {0.125, 12, 2, "        0.13"},
    {-0.125, 12, 2, "       -0.13"},
    {0.5, 9, 0, "        1"},
    {2.5, 9, 0, "        3"},
    {-2.5, 9, 0, "       -3"},
    {2.675, 12, 2, "        2.67"},  // 2.67499999999999982
    {1.0005, 12, 3, "       1.000"}, // 1.00049999999999994
    {1000.005, 12, 2,
     "     1000.01"},                // 1000.00500000000000, exact 1000.004999999999995...; C library: 1000.00
    {298.15, 12, 2, "      298.15"}, // 298.149999999999977
    {298.15, 12, 1, "       298.1"},
    {101.325, 12, 3, "     101.325"},
    {0.05, 12, 1, "         0.1"}, // 5.00000000000000028e-2
    {-0.05, 12, 1, "        -0.1"},
    {0.0005, 9, 3, "    0.001"},
    {-8.3142, 9, 3, "   -8.314"},
    {0.999, 12, 2, "        1.00"},
    {9.9996, 9, 3, "   10.000"}, // the carry adds a digit
    {-9.9996, 9, 3, "  -10.000"},
    {0.0, 9, 3, "    0.000"},
    {-0.0, 12, 1, "         0.0"}, // no minus sign on a zero
    {-0.01, 12, 1, "         0.0"},
    {-0.049, 12, 2, "       -0.05"},
    {-0.0049, 12, 2, "        0.00"},
    {-1e-300, 12, 2, "        0.00"},
    {5e-324, 9, 3, "    0.000"},
    {12345.678, 9, 3, "12345.678"},
    {123456.789, 9, 3, "123456.789"}, // never cut
    {-123456.789, 9, 3, "-123456.789"},
    {1e20, 9, 3, "100000000000000000000.000"},
    {1e18, 12, 1, "1000000000000000000.0"},
    {1e23, 12, 1, "99999999999999991600000.0"}, // 9.99999999999999916e22; C library: ...91611392.0
    {kLargest, 9, 3, "179769313486231571" + std::string(291, '0') + ".000"},
    {1.1, 20, 18, "1.100000000000000090"}, // 1.10000000000000009; C library: ...089
    {-1.5, 0, 1, "-1.5"},
    {kInfinity, 12, 1, "         INF"},
    {-kInfinity, 9, 3, "     -INF"},
    {std::nan(""), 12, 2, "         NAN"},
};

TEST_P(UnderSeparator, FormatsRoundAtTheLastDecimalShown) {
    for (const auto& [value, width, decimals, row] : kFormatted) {
        SCOPED_TRACE(row);
        EXPECT_EQ(formatFixed(value, width, decimals, GetParam().separator), spell(row));
    }
}

// The C library follows the process's locale, which the window toolkit sets from the user's
// settings; the conversions follow only the separator they are given. Runs under the first
// installed locale whose separator is a comma.
class UnderCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "pt_BR.UTF-8", "pt_PT.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",")
                return;
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(UnderCommaLocale, ConversionsFollowTheSeparatorGiven) {
    EXPECT_EQ(parseNumber(" 0.25 ", "."), 0.25);
    EXPECT_EQ(parseNumber("2.5e-1", "."), 0.25);
    EXPECT_THROW(parseNumber("0,25", "."), ConvertError);
    EXPECT_EQ(parseNumber("0,25", ","), 0.25);
    EXPECT_THROW(parseNumber("0.25", ","), ConvertError);
    EXPECT_THROW(parseNumber("1e309", "."), FloatError);
    EXPECT_EQ(formatFixed(0.25, 12, 1, "."), "         0.3");
    EXPECT_EQ(formatFixed(-1234.5, 12, 2, "."), "    -1234.50");
    EXPECT_EQ(formatFixed(-1234.5, 12, 2, ","), "    -1234,50");
}

} // namespace
