// Plants solved as networks: each against the components called in order by hand, the balances of
// the whole plant, a loop, a quantity given downstream of what it fixes, and the messages of plants
// that say too little or too much.
#include "process/PlantSolver.h"
#include "process/Combustion.h"
#include "process/Components.h"
#include "process/WaterComponents.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace process;

TComposition methane() {
    TComposition c{};
    c[species::CH4] = 1;
    return c;
}

const TStreamResult& stream(const TPlantSolution& s, const std::string& name) {
    for (const TStreamResult& r : s.streams)
        if (r.name == name)
            return r;
    throw std::out_of_range(name);
}

const TComponentResult& component(const TPlantSolution& s, const std::string& name) {
    for (const TComponentResult& r : s.components)
        if (r.name == name)
            return r;
    throw std::out_of_range(name);
}

TStreamDescription gas(std::string name) {
    TStreamDescription s;
    s.name = std::move(name);
    return s;
}

TStreamDescription water(std::string name) {
    TStreamDescription s = gas(std::move(name));
    s.fluid = TFluid::water;
    return s;
}

// A simple gas turbine: air compressed, methane burnt to 1400 K, the gas expanded to the ambient.
TPlantDescription simpleGasTurbine() {
    TPlantDescription plant;
    plant.streams = {gas("1"), gas("2"), gas("3"), gas("4"), gas("fuel")};
    plant.streams[0].composition = kAirComposition;
    plant.streams[0].T = 298.15;
    plant.streams[0].p = 101.325;
    plant.streams[0].molarFlow = 1;
    plant.streams[2].T = 1400;
    plant.streams[3].p = 101.325;
    plant.streams[4].composition = methane();
    plant.streams[4].T = 298.15;
    plant.streams[4].p = 2000;
    plant.components = {
        {.name = "AC",
         .type = TComponentType::compressor,
         .inlets = {"1"},
         .outlets = {"2"},
         .parameters = {{"pressure_ratio", 12}, {"efficiency", 0.85}}},
        {.name = "CC",
         .type = TComponentType::combustionChamber,
         .inlets = {"2", "fuel"},
         .outlets = {"3"},
         .parameters = {{"pressure_ratio", 0.96}, {"heat_loss", 0.01}}},
        {.name = "GT",
         .type = TComponentType::gasTurbine,
         .inlets = {"3"},
         .outlets = {"4"},
         .parameters = {{"efficiency", 0.88}}},
    };
    return plant;
}

// The balances of the plant as a whole close, from guesses no one gave.
void expectBalancesClose(const TPlantSolution& s) {
    EXPECT_LT(std::fabs(s.energyResidual), 1e-9);
    EXPECT_LT(std::fabs(s.exergyResidual), 1e-9);
    EXPECT_NEAR(s.table.exF, s.table.exP + s.table.exD + s.table.exL, 1e-9 * s.table.exF);
}

TEST(PlantSolver, ASimpleGasTurbineIsTheComponentsInOrder) {
    const TPlantSolution s = solvePlant(simpleGasTurbine());
    expectBalancesClose(s);
    // The same plant by hand: each component on the previous one's outlet.
    const TMachine ac = compress({kAirComposition, 1, 298.15, 101.325}, 12 * 101.325, 0.85);
    const TChamber cc = burnInChamber({.oxidant = ac.outlet,
                                       .fuel = methane(),
                                       .fuelT = 298.15,
                                       .fuelP = 2000,
                                       .setting = {TChamberSetting::Kind::OutletT, 1400},
                                       .pressureRatio = 0.96,
                                       .heatLoss = 0.01});
    const TMachine gt = expand(cc.outlet, 101.325, 0.88);
    EXPECT_NEAR(stream(s, "2").T, ac.outlet.T, 1e-8);
    EXPECT_NEAR(stream(s, "fuel").molarFlow, cc.fuel.molarFlow, 1e-10);
    EXPECT_NEAR(stream(s, "4").T, gt.outlet.T, 1e-7);
    EXPECT_NEAR(*component(s, "GT").power, gt.power, 1e-7 * gt.power);
    EXPECT_NEAR(component(s, "CC").exergy.exD, cc.exergy.exD, 1e-7 * cc.exergy.exD);
    EXPECT_NEAR(s.netPower, gt.power - ac.power, 1e-7 * gt.power);
}

TEST(PlantSolver, TheNetPowerFixesTheAirFlowAndTheStackTheTurbinesPressure) {
    TPlantDescription plant = simpleGasTurbine();
    plant.streams[0].molarFlow.reset();
    plant.netPower = 10000;
    const TPlantSolution s = solvePlant(plant);
    expectBalancesClose(s);
    EXPECT_NEAR(s.netPower, 10000, 1e-6);
    // Per kmol of air the plant is the one of the first test.
    const TPlantSolution perKmol = solvePlant(simpleGasTurbine());
    EXPECT_NEAR(stream(s, "1").molarFlow, 10000 / perKmol.netPower, 1e-8);
    EXPECT_NEAR(stream(s, "4").T, stream(perKmol, "4").T, 1e-7);
}

// A solve stopped from another thread: a flag set before it starts stops it at its first check,
// with PlantCancelled and not a fault of the plant; a flag never set leaves every result as it is
// without one, bit for bit.
TEST(PlantSolver, ACancelledSolveStopsAndAnUnsetFlagChangesNothing) {
    const TPlantDescription plant = simpleGasTurbine();
    std::atomic<bool> cancel = true;
    EXPECT_THROW(solvePlant(plant, nullptr, &cancel), PlantCancelled);
    const TPlantSolution plain = solvePlant(plant);
    EXPECT_THROW(solvePlant(plant, &plain, &cancel), PlantCancelled);

    cancel = false;
    const TPlantSolution flagged = solvePlant(plant, nullptr, &cancel);
    EXPECT_EQ(flagged.unknowns, plain.unknowns);
    EXPECT_EQ(flagged.iterations, plain.iterations);
    EXPECT_EQ(flagged.netPower, plain.netPower);
    EXPECT_EQ(flagged.table.exD, plain.table.exD);
    for (std::size_t i = 0; i < plain.streams.size(); ++i)
        EXPECT_EQ(flagged.streams[i].exTotal, plain.streams[i].exTotal) << plain.streams[i].name;
}

// A regenerative gas turbine: the recuperator, given by its effectiveness, closes a loop.
TEST(PlantSolver, ARecuperatorGivenByItsEffectivenessClosesTheLoop) {
    TPlantDescription plant = simpleGasTurbine();
    plant.streams.push_back(gas("2r"));
    plant.streams.push_back(gas("5"));
    plant.streams[4].composition = methane();
    plant.components[1].inlets = {"2r", "fuel"};
    plant.components.push_back({.name = "RC",
                                .type = TComponentType::heatExchanger,
                                .inlets = {"4", "2"},
                                .outlets = {"5", "2r"},
                                .parameters = {{"effectiveness", 0.8}}});
    plant.streams[3].p.reset();
    plant.streams[6].p = 101.325;
    plant.components[3].parameters["hot_pressure_ratio"] = 0.97;
    const TPlantSolution s = solvePlant(plant);
    expectBalancesClose(s);
    // The effectiveness: the cold side takes 80 % of what the hot inlet could give it.
    const TStreamResult& hot = stream(s, "4");
    const TStreamResult& cold = stream(s, "2");
    const double largest = cold.molarFlow * (MixEnthalpy(cold.composition, hot.T) - cold.h);
    EXPECT_NEAR(*component(s, "RC").heat, 0.8 * largest, 1e-8 * largest);
    EXPECT_NEAR(stream(s, "4").p * 0.97, 101.325, 1e-9);
    // The recuperated plant burns less fuel for the same turbine inlet temperature.
    EXPECT_LT(stream(s, "fuel").molarFlow, stream(solvePlant(simpleGasTurbine()), "fuel").molarFlow);
}

// A Rankine cycle fired by hot gas: pump, boiler (economizer, evaporator, superheater), steam
// turbine and condenser in a closed water circuit.
TPlantDescription rankineCycle() {
    TPlantDescription plant;
    plant.streams = {gas("g1"),   gas("g2"),   gas("g3"),   gas("g4"),   water("w1"),
                     water("w2"), water("w3"), water("w4"), water("w5"), water("w6")};
    plant.streams[0].composition = kAirComposition;
    plant.streams[0].T = 900;
    plant.streams[0].p = 101.325;
    plant.streams[0].molarFlow = 3;
    plant.streams[4].p = 10; // condensate, saturated at 10 kPa
    plant.streams[4].quality = 0;
    plant.streams[4].massFlow = 5;
    plant.streams[5].p = 6000;
    plant.streams[7].quality = 1;
    plant.streams[8].T = 750;
    plant.components = {
        {.name = "P",
         .type = TComponentType::pump,
         .inlets = {"w1"},
         .outlets = {"w2"},
         .parameters = {{"efficiency", 0.8}}},
        {.name = "ECO",
         .type = TComponentType::economizer,
         .inlets = {"g3", "w2"},
         .outlets = {"g4", "w3"},
         .parameters = {{"approach", 5}}},
        {.name = "EVA",
         .type = TComponentType::evaporator,
         .inlets = {"g2", "w3"},
         .outlets = {"g3", "w4"},
         .parameters = {{"pinch", 10}}},
        {.name = "SH",
         .type = TComponentType::superheater,
         .inlets = {"g1", "w4"},
         .outlets = {"g2", "w5"},
         .parameters = {}},
        {.name = "ST",
         .type = TComponentType::steamTurbine,
         .inlets = {"w5"},
         .outlets = {"w6"},
         .parameters = {{"efficiency", 0.85}}},
        {.name = "CD",
         .type = TComponentType::condenser,
         .inlets = {"w6"},
         .outlets = {"w1"},
         .parameters = {}},
    };
    plant.exergy.fuelStreams = {"g1"};
    return plant;
}

TEST(PlantSolver, AClosedWaterCircuitIsSolved) {
    TPlantDescription plant = rankineCycle();
    // The circuit is closed: the flow of one stream fixes the others', so the pinch fixes the
    // gas flow instead of the water's.
    plant.streams[0].molarFlow.reset();
    const TPlantSolution s = solvePlant(plant);
    EXPECT_LT(std::fabs(s.energyResidual), 1e-9);
    const TStreamResult& steam = stream(s, "w5");
    const TWaterMachine st = expandSteam({steam.massFlow, steam.p, steam.h}, stream(s, "w6").p, 0.85);
    EXPECT_NEAR(*component(s, "ST").power, st.power, 1e-7 * st.power);
    // The pinch above and the approach below the saturation temperature of the boiler.
    const double TSat = water::saturationTemperature(stream(s, "w3").p);
    EXPECT_NEAR(stream(s, "g3").T, TSat + 10, 1e-7);
    EXPECT_NEAR(stream(s, "w3").T, TSat - 5, 1e-7);
    EXPECT_NEAR(stream(s, "w6").p, 10, 1e-9);
}

// A quantity given comes back as given, not as the solution's rounding of it.
TEST(PlantSolver, GivenQuantitiesComeBackExactly) {
    TPlantDescription gasTurbine = simpleGasTurbine();
    gasTurbine.streams[0].molarFlow.reset();
    gasTurbine.streams[0].massFlow = 100;
    gasTurbine.streams[2].T = 1373;
    const TPlantSolution g = solvePlant(gasTurbine);
    EXPECT_EQ(stream(g, "1").massFlow, 100);
    EXPECT_EQ(stream(g, "3").T, 1373);
    EXPECT_EQ(stream(g, "4").p, 101.325);
    TPlantDescription cycle = rankineCycle();
    cycle.streams[0].molarFlow.reset();
    const TPlantSolution w = solvePlant(cycle);
    for (const TStreamDescription& d : cycle.streams) {
        const TStreamResult& r = stream(w, d.name);
        for (const auto& [given, solved] :
             {std::pair{d.T, r.T}, std::pair{d.p, r.p}, std::pair{d.massFlow, r.massFlow}})
            if (given) {
                EXPECT_EQ(solved, *given) << d.name;
            }
    }
}

TEST(PlantSolver, APlantThatSaysTooLittleOrTooMuchIsNamed) {
    struct TCase {
        std::string what;
        std::function<void(TPlantDescription&)> change;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"no turbine inlet temperature", [](TPlantDescription& p) { p.streams[2].T.reset(); },
         "The plant is under-specified by 1: give one more of these, or a component parameter that fixes "
         "it: "},
        {"the turbine's outlet pressure twice",
         [](TPlantDescription& p) { p.components[2].parameters["outlet_pressure"] = 101.325; },
         "The plant is over-specified by 1: these fix the same quantities, remove one of them: "},
    };
    for (const TCase& c : cases) {
        TPlantDescription plant = simpleGasTurbine();
        c.change(plant);
        try {
            solvePlant(plant);
            ADD_FAILURE() << c.what;
        } catch (const PlantError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
        }
    }
}

} // namespace
