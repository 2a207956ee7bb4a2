// The scans of the comparison and the way the calculator's values are read.
#include "tools/accuracy/Comparison.h"
#include "gases/TgasesE.h"
#include "tools/accuracy/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace accuracy;

// Samples whose cp deviation is given per temperature; h and s unused.
std::vector<Sample> cpSamples(const std::vector<std::pair<double, double>>& deviations) {
    std::vector<Sample> samples;
    for (const auto& [T, cp] : deviations)
        samples.push_back({T, {cp, 0, 0}});
    return samples;
}

TEST(Scans, CoverTheirRanges) {
    const std::vector<double> table = tableTemperatures();
    EXPECT_EQ(table.front(), 300);
    EXPECT_EQ(table[1], 350);
    EXPECT_EQ(table.back(), 1800);

    // The largest deviations are sought up to 1500 °C exactly, not just to the kelvin below.
    const std::vector<double> working = workingTemperatures();
    EXPECT_EQ(working.front(), 300);
    EXPECT_EQ(working[working.size() - 2], 1773);
    EXPECT_EQ(working.back(), 1773.15);

    const std::vector<double> scan = scanTemperatures();
    EXPECT_EQ(scan.front(), T0);
    EXPECT_EQ(scan[1], 299);
    EXPECT_EQ(scan.back(), 1800);
}

TEST(FirstExit, IsTheFirstTemperatureOutsideTheBand) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> deviations;
        std::optional<double> exit;
    };
    const Case cases[] = {
        {"never leaves", {{298.15, 0.0}, {299, 0.01}, {300, -0.01}}, std::nullopt},
        {"exactly on the band is inside", {{298.15, 0.0}, {299, 0.05}, {300, 0.0}}, std::nullopt},
        {"below the reference counts", {{298.15, 0.0}, {299, -0.0501}, {300, 0.0}}, 299.0},
        {"outside at the start", {{298.15, 0.06}, {299, 0.0}, {300, 0.07}}, 298.15},
        {"first of two exits", {{298.15, 0.0}, {299, 0.06}, {300, 0.0}, {301, 0.08}}, 299.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstExit(cpSamples(c.deviations), 0.05), c.exit) << c.what;
}

TEST(LargestDeviation, KeepsTheSignAndTheTemperature) {
    const std::vector<Sample> samples =
        cpSamples({{300, 0.01}, {1000, -0.04}, {1773, 0.03}, {1773.15, 0.035}});
    const Extreme largest = largestDeviation(samples, &Deviation::cp);
    EXPECT_EQ(largest.value, -0.04);
    EXPECT_EQ(largest.T, 1000);
}

// The calculator's cp of a pure species is that species' own correlation, exactly: the other
// sixteen terms of the weighted sum are exact zeros. One species of each family.
TEST(CalculatorCp, IsThePureSpeciesCorrelation) {
    EXPECT_EQ(calculatorCp(species::N2atm, 1234.5), Cp_N2atm(1234.5));
    EXPECT_EQ(calculatorCp(species::CH4, 1234.5), Cp_CH4(1234.5));
    EXPECT_EQ(calculatorCp(species::H2S, 1234.5), Cp_H2S(1234.5));
    EXPECT_EQ(calculatorCp(species::SO2, 1234.5), Cp_SO2(1234.5));
}

// At 298.15 K both sides of the enthalpy and entropy comparison are zero: the calculator's
// sensible values by construction (to 1e-8), the references' as differences from themselves.
TEST(SampleDeviations, VanishAtTheReferenceTemperature) {
    const ReferenceSet nasa9 = loadNasa9(ZANDRIL_REFERENCE_DIR "/nasa9.json");
    const double at[] = {T0};
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        const Sample sample = sampleDeviations(static_cast<species::Index>(i), nasa9, at).front();
        EXPECT_NEAR(sample.deviation.h, 0, 1e-6) << kCatalogue[i].name;
        EXPECT_NEAR(sample.deviation.s, 0, 1e-9) << kCatalogue[i].name;
    }
}

// The report's numbers are written the same on every run; a value that rounds to zero has no sign.
TEST(Format, WritesFixedTexts) {
    EXPECT_EQ(fixed(-0.001, 2), "0.00");
    EXPECT_EQ(fixed(-0.006, 2), "-0.01");
    EXPECT_EQ(signedFixed(0.004, 2), "0.00");
    EXPECT_EQ(signedFixed(1.5, 1), "+1.5");
    EXPECT_EQ(signedFixed(-1.5, 1), "-1.5");
    EXPECT_EQ(shortest(-157.408), "-157.408");
    EXPECT_EQ(shortest(-297095.3), "-297095.3");
    EXPECT_EQ(shortest(0), "0");
    EXPECT_EQ(temperature(1568), "1568");
    EXPECT_EQ(temperature(298.15), "298.15");
    EXPECT_EQ(temperatureOrNone(std::nullopt), "none");
}

} // namespace
