// The charts' axes and numbers: ticks at round steps that cover the data, and numbers written with
// a point whatever the process's locale.
#include "figures/Chart.h"
#include "figures/PlantFigures.h"
#include "io/PlantFile.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Over ranges of every size and sign: the axis covers the data with its ends on ticks, its step is
// 1, 2, 2.5 or 5 times a power of ten, and it has about as many ticks as asked.
TEST(Chart, AxesCoverTheDataWithRoundSteps) {
    const struct {
        double low, high;
    } ranges[] = {{0, 86245.1},       {273.15, 773.15}, {298.15, 298.15}, {-0.3, 9.155},
                  {0.00012, 0.00047}, {1e6, 3e6},       {-50, -10},       {647.096, 647.1}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.low) + " to " + std::to_string(r.high));
        const figures::TAxis axis = figures::niceAxis(r.low, r.high, "x", 6);
        EXPECT_LE(axis.low, r.low);
        EXPECT_GE(axis.high, r.high);
        EXPECT_LT(axis.low, axis.high);
        const double power = std::pow(10.0, std::floor(std::log10(axis.step) + 1e-9));
        const double mantissa = axis.step / power;
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
            << axis.step;
        for (const double end : {axis.low, axis.high})
            EXPECT_NEAR(end / axis.step, std::round(end / axis.step), 1e-6) << end;
        const double steps = (axis.high - axis.low) / axis.step;
        EXPECT_GE(steps, 3 - 1e-9);
        EXPECT_LE(steps, 12 + 1e-9);
        // The tick labels tell each tick from the next.
        EXPECT_NE(figures::fixedText(axis.low, axis.decimals()),
                  figures::fixedText(axis.low + axis.step, axis.decimals()));
    }
}

std::vector<std::string> textsOf(const figures::TScene& scene) {
    std::vector<std::string> texts;
    for (const figures::TShape& shape : scene.shapes)
        if (const auto* text = std::get_if<figures::TText>(&shape))
            texts.push_back(text->text);
    return texts;
}

// The plant window's toolkit sets the process's locale from the user's settings: the charts read
// the same under a locale whose decimal separator is a comma.
TEST(Chart, NumbersIgnoreTheLocale) {
    const auto plant = io::readPlantFile(std::string(ZANDRIL_EXAMPLES_DIR) + "/cgam.toml");
    const auto solution = process::solvePlant(plant);
    std::vector<std::vector<std::string>> inC;
    for (const auto kind : {figures::TFigureKind::exergy, figures::TFigureKind::tq, figures::TFigureKind::ts})
        inC.push_back(textsOf(figures::plantFigure(kind, plant, solution)));
    EXPECT_EQ(figures::fixedText(-0.04, 1), "0.0");
    EXPECT_EQ(figures::fixedText(1234.55, 1), "1234.5"); // 1234.55 is 1234.549999... in binary

    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "pt_BR.UTF-8", "pt_PT.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            comma = true;
            break;
        }
    if (!comma) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    std::size_t i = 0;
    for (const auto kind : {figures::TFigureKind::exergy, figures::TFigureKind::tq, figures::TFigureKind::ts})
        EXPECT_EQ(textsOf(figures::plantFigure(kind, plant, solution)), inC[i++]);
    std::setlocale(LC_ALL, "C");
}

} // namespace
