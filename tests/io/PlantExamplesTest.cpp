// The example plants: each solves from no starting values with its balances closed, and the two
// descriptions of CGAM give one plant.
#include "io/PlantFile.h"
#include "process/PlantSolver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kExamples = ZANDRIL_EXAMPLES_DIR;

process::TPlantSolution solved(const std::string& file) {
    return process::solvePlant(io::readPlantFile(kExamples + "/" + file));
}

const process::TStreamResult& stream(const process::TPlantSolution& s, const std::string& name) {
    for (const process::TStreamResult& r : s.streams)
        if (r.name == name)
            return r;
    throw std::out_of_range(name);
}

// Every plant file of examples/, so that a new one is tested as soon as it is added.
std::vector<std::string> exampleFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples))
        if (entry.path().extension() == ".toml")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PlantExamples, EachSolvesWithItsBalancesClosed) {
    const std::vector<std::string> files = exampleFiles();
    ASSERT_GE(files.size(), 5u) << kExamples;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const process::TPlantSolution s = solved(file);
        EXPECT_LT(std::fabs(s.energyResidual), 1e-9);
        EXPECT_LT(std::fabs(s.exergyResidual), 1e-9);
        EXPECT_LE(s.residual, 1e-11);
    }
}

// CGAM's preheater given by the effectiveness its air outlet at 850 K gives: the same plant.
TEST(PlantExamples, TheTwoDescriptionsOfCgamGiveOnePlant) {
    const process::TPlantSolution byTemperature = solved("cgam.toml");
    const process::TPlantSolution byEffectiveness = solved("cgam-preheater-effectiveness.toml");
    ASSERT_EQ(byTemperature.streams.size(), byEffectiveness.streams.size());
    for (std::size_t i = 0; i < byTemperature.streams.size(); ++i) {
        EXPECT_NEAR(byEffectiveness.streams[i].T, byTemperature.streams[i].T, 1e-6)
            << byTemperature.streams[i].name;
        EXPECT_NEAR(byEffectiveness.streams[i].massFlow, byTemperature.streams[i].massFlow, 1e-9 * 100);
    }
    // The steam leaves saturated at 20 bar: 485.53 K as published (Bejan, Tsatsaronis and Moran, 1996).
    EXPECT_NEAR(stream(byTemperature, "9").T, 485.53, 0.01);
    EXPECT_NEAR(byTemperature.netPower, 30000, 1e-6);
}

} // namespace
