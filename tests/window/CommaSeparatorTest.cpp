// The window under regional settings with a comma as the decimal separator (this binary runs under
// pt_BR): the initial texts, the first press, and a point rejected.
#include "WindowFixture.h"

#include <QLocale>

#include <clocale>
#include <string>

namespace {

using CommaSeparatorTest = WindowTest;

TEST_F(CommaSeparatorTest, InitialTextsUseTheRegionalSeparator) {
    ASSERT_EQ(QLocale::system().decimalPoint(), ",");
    expectTexts({{"EditN2atm", " 0,7901"},
                 {"EditO2", " 0,2099"},
                 {"EditCO2", " 0"},
                 {"Edit21", " 1,000"},
                 {"Emol", " 28,961"},
                 {"Edit43", " 298,15"},
                 {"Edit44", " 101,325"}});
}

TEST_F(CommaSeparatorTest, TheFirstPressReadsAndWritesWithAComma) {
    // The C library reads and writes with a comma too (the test locale is found through LOCPATH).
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const std::string numericLocale = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(pressPROP().empty());
    expectTexts({{"Edit21", "    1,000"},
                 {"Emol", "   28,961"},
                 {"Edit43", "      298,15"},
                 {"Edit44", "     101,325"},
                 {"Edit45", "      24,465"},
                 {"Edit46", "     -2478,9"},
                 {"Edit50", "        0,00"},
                 {"Edit56", "        1,40"}});
    // The window leaves the C library's settings as it found them.
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numericLocale);
}

TEST_F(CommaSeparatorTest, APointIsNotASeparatorHere) {
    setText("EditO2", "0.2099");
    const std::vector<ShownBox> boxes = pressPROP();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'0.2099' is not a valid floating point value.");
    EXPECT_EQ(text("Edit21"), " 1,000");
}

} // namespace
