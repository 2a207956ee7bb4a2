// Streams by mass, and the plant table of component balances.
#include "ComponentFixtures.h"

#include "process/Errors.h"

#include <vector>

namespace {

using process::TExergyBalance;

// Air's molar mass is 0.7901·28.1541 + 0.2099·31.9988 = 28.96110253 kg/kmol.
TEST(Stream, MassFlow) {
    // The mass flow equals air's molar mass in number, so dividing one by the other gives 1
    // kmol/s.
    const process::TStream s = process::streamFromMassFlow(air(), 28.96110253, 300, 100);
    EXPECT_NEAR(s.molarFlow, 1, 1e-15);
    EXPECT_NEAR(process::massFlow(s), 28.96110253, 1e-14);
    EXPECT_EQ(s.T, 300);
    EXPECT_EQ(s.p, 100);
    expectError<process::ArgumentError>([] { process::streamFromMassFlow(air(), -1, 300, 100); },
                                        "The mass flow is -1 kg/s; a flow must be 0 or above");
    // A composition of all zeros has a molar mass of 0, and the conversion would divide by it.
    expectError<process::ArgumentError>(
        [] { process::streamFromMassFlow(TComposition{}, 1, 300, 100); },
        "The molar mass of the composition is 0 kg/kmol, so a mass flow gives no "
        "molar flow");
}

// A simple gas-turbine cycle: compressor, recuperator, turbine. The table's sums and shares
// follow from the rows, and the fuel is what the product, the destruction and the loss add up
// to.
TEST(PlantTable, SumsAndShares) {
    const process::TMachine compressor = process::compress(stream(air(), 1, 298.15, 101.325), 1013.25, 0.86);
    const process::TMachine turbine = process::expand(stream(flueGas(), 1.02, 1400, 980), 105, 0.9);
    // The recuperator takes both machines' outlets, and the hot side's fall to 700 K sets the heat
    // passed on.
    const process::THeatExchanger recuperator =
        process::exchangeHeat({.hot = turbine.outlet,
                               .cold = compressor.outlet,
                               .setting = {process::THeatExchangerSetting::Kind::HotOutletT, 700}});
    const std::vector<process::TNamedBalance> components = {
        {"compressor", compressor.exergy}, {"recuperator", recuperator.exergy}, {"turbine", turbine.exergy}};
    // Twice the turbine's exergy fuel leaves room for the product and all three destructions; with
    // a fuel below their sum plantTable throws instead of returning a loss.
    const double fuel = 2 * turbine.exergy.exF;
    const double product = turbine.power - compressor.power;
    const process::TPlantTable table = process::plantTable(components, fuel, product);

    ASSERT_EQ(table.rows.size(), 3u);
    double destroyed = 0, sharesOfFuel = 0, sharesOfDestruction = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const process::TPlantRow& row = table.rows[i];
        // Rows keep the order of the components, so one index serves both.
        EXPECT_EQ(row.name, components[i].name);
        EXPECT_EQ(row.exergy.exD, components[i].exergy.exD);
        EXPECT_GT(row.yD, 0);
        destroyed += row.exergy.exD;
        sharesOfFuel += row.yD;
        sharesOfDestruction += row.yDStar;
    }
    EXPECT_NEAR(table.exD, destroyed, 1e-12 * fuel);
    // yD is a component's destruction over the plant's fuel, yDStar the same destruction over the
    // plant's total: the first adds up to destroyed / fuel, the second to 1.
    EXPECT_NEAR(sharesOfFuel, destroyed / fuel, 1e-15);
    EXPECT_NEAR(sharesOfDestruction, 1, 1e-15);
    EXPECT_NEAR(table.exP + table.exD + table.exL, fuel, 1e-12 * fuel);
    EXPECT_EQ(table.epsilon, product / fuel);
}

TEST(PlantTable, NothingDestroyed) {
    const TExergyBalance reversible{.exF = 10, .exP = 10, .exD = 0, .epsilon = 1};
    // Here the total destruction is 0, so yDStar would be 0 / 0; the table must give 0, not NaN.
    // The loss is 20 - 20 - 0 = 0.
    const process::TPlantTable table = process::plantTable({{"a", reversible}, {"b", reversible}}, 20, 20);
    EXPECT_EQ(table.rows[0].yDStar, 0);
    EXPECT_EQ(table.exL, 0);
}

TEST(PlantTable, BadInputs) {
    using process::ArgumentError;
    const TExergyBalance b{.exF = 10, .exP = 8, .exD = 2, .epsilon = 0.8};
    expectError<ArgumentError>(
        [&] {
            // With no fuel the destruction of 2 kW exceeds it as well, so this message also shows
            // that the fuel's sign is checked before the sum.
            process::plantTable({{"a", b}}, 0, 0);
        },
        "The plant's fuel exergy is 0 kW; it must be above 0");
    expectError<ArgumentError>(
        [&] {
            // -1 + 2 = 1 kW stays below the fuel of 10 kW, so only a check of the product's own
            // sign can catch this.
            process::plantTable({{"a", b}}, 10, -1);
        },
        "The plant's product exergy is -1 kW; it must be 0 or above");
    expectError<ArgumentError>(
        [&] {
            // 9 + 2 = 11 kW against 10 kW of fuel would leave a loss of -1 kW.
            process::plantTable({{"a", b}}, 10, 9);
        },
        "The plant's product 9 kW and destruction 2 kW exceed its fuel 10 kW");
    // The NaN sits in exP while both destructions are finite, and 9 + 2 + 2 = 13 kW is within the
    // fuel of 100 kW: the plant's totals look sound, so each balance has to be checked by itself.
    const TExergyBalance broken{.exF = 10, .exP = NAN, .exD = 2, .epsilon = 0.8};
    expectError<ArgumentError>(
        [&] {
            process::plantTable({{"a", b}, {"b", broken}}, 100, 9);
        },
        "The balance of 'b' holds nan");
}

} // namespace
