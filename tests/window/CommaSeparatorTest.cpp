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
    EXPECT_EQ(text("EditN2atm"), " 0,7901");
    EXPECT_EQ(text("EditO2"), " 0,2099");
    EXPECT_EQ(text("EditCO2"), " 0");
    EXPECT_EQ(text("Edit21"), " 1,000");
    EXPECT_EQ(text("Emol"), " 28,961");
    EXPECT_EQ(text("Edit43"), " 298,15");
    EXPECT_EQ(text("Edit44"), " 101,325");
}

TEST_F(CommaSeparatorTest, TheFirstPressReadsAndWritesWithAComma) {
    const std::string numericLocale = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(pressPROP().empty());
    EXPECT_EQ(text("Edit21"), "    1,000");
    EXPECT_EQ(text("Emol"), "   28,961");
    EXPECT_EQ(text("Edit43"), "      298,15");
    EXPECT_EQ(text("Edit44"), "     101,325");
    EXPECT_EQ(text("Edit45"), "      24,465");
    EXPECT_EQ(text("Edit46"), "     -2478,9");
    EXPECT_EQ(text("Edit50"), "        0,00");
    EXPECT_EQ(text("Edit56"), "        1,40");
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
