// The combustion chamber: energy and exergy balances, agreement with the combustion model, its
// two settings inverting each other, and every bad input.
#include "ComponentFixtures.h"

#include "gases/TgasesE.h"
#include "process/Combustion.h"
#include "process/Errors.h"

#include <optional>
#include <vector>

namespace {

using process::burnInChamber;
using process::TChamber;
using process::TChamberInputs;
using process::TStream;
using Kind = process::TChamberSetting::Kind;

struct ChamberCase {
    const char* name;
    TChamberInputs inputs; // with the fuel flow
};

TChamberInputs chamber(TStream oxidant, TComposition fuel, double fuelFlow, double fuelT = T0,
                       std::optional<double> fuelP = std::nullopt, double ratio = 1, double heatLoss = 0) {
    return {.oxidant = oxidant,
            .fuel = fuel,
            .fuelT = fuelT,
            .fuelP = fuelP,
            .setting = {Kind::FuelFlow, fuelFlow},
            .pressureRatio = ratio,
            .heatLoss = heatLoss};
}

// A gas turbine's combustor, a boiler's furnace, hydrogen with a heat loss, propane in
// oxygen-enriched air with the fuel at a higher pressure, and air below T0.
std::vector<ChamberCase> chamberCases() {
    const TComposition enriched = composition({{species::N2atm, 0.6}, {species::O2, 0.4}});
    const TComposition hydrogen = composition({{species::H2, 1}});
    const TComposition propane = composition({{species::C3H8, 1}});
    return {
        {"gas turbine", chamber(stream(air(), 20, 700, 1500), naturalGas(), 0.35, 300, 2500, 0.96)},
        {"boiler furnace",
         chamber(stream(air(), 5, 298.15, 101.325), naturalGas(), 0.4, T0, std::nullopt, 0.99, 0.02)},
        {"hydrogen with a heat loss", chamber(stream(air(), 4, 500, 400), hydrogen, 0.5, 290, 450, 1, 0.05)},
        {"propane in enriched air", chamber(stream(enriched, 3, 600, 800), propane, 0.05, 320, 1200, 0.97)},
        {"air below T0", chamber(stream(air(), 10, 260, 101.325), naturalGas(), 0.3)},
    };
}

double totalEnthalpyRate(const TStream& s) {
    return s.molarFlow * (MixEnthalpy(s.composition, s.T) + MixFormationEnthalpy(s.composition));
}

double totalExergyRate(const TStream& s) { return s.molarFlow * MixTotalExergy(s.composition, s.T, s.p); }

// Total enthalpy in minus the heat lost is the products'; the destruction is the total exergy in
// minus out.
TEST(CombustionChamber, TableOfCases) {
    for (const ChamberCase& k : chamberCases()) {
        const TChamber c = burnInChamber(k.inputs);
        const std::string name = k.name;
        const TStream& oxidant = k.inputs.oxidant;
        EXPECT_EQ(c.fuel.molarFlow, k.inputs.setting.value) << name;
        EXPECT_EQ(c.fuel.p, k.inputs.fuelP.value_or(oxidant.p)) << name;
        EXPECT_EQ(c.outlet.p, oxidant.p * k.inputs.pressureRatio) << name;
        const double in = totalEnthalpyRate(c.fuel) + totalEnthalpyRate(oxidant);
        expectClose(in - c.heatLost, totalEnthalpyRate(c.outlet), c.fuel.molarFlow * 1e6, 1e-9,
                    name + ": energy balance");
        expectClose(c.heatLost,
                    k.inputs.heatLoss * c.fuel.molarFlow * process::lowerHeatingValue(k.inputs.fuel),
                    c.heatLost + 1, 1e-12, name + ": heat lost");
        const double exergyIn = totalExergyRate(c.fuel) + totalExergyRate(oxidant);
        expectClose(c.exergy.exD, exergyIn - totalExergyRate(c.outlet), exergyIn, 1e-12,
                    name + ": exergy in minus out");
        expectSoundBalance(c.exergy, name);
        EXPECT_GT(c.exergy.epsilon, 0) << name;
        EXPECT_GE(c.lambda, 1) << name;
    }
}

// Without a pressure drop and with the fuel at the oxidant's pressure, the chamber is the
// combustion model's balance times the fuel flow.
TEST(CombustionChamber, AgreesWithTheCombustionModel) {
    const TStream oxidant = stream(air(), 20, 700, 1500);
    const double fuelFlow = 0.35;
    const TChamber c = burnInChamber(chamber(oxidant, naturalGas(), fuelFlow, 300));
    const process::TCombustion r =
        process::burn({.fuel = naturalGas(),
                       .amount = {process::TOxidantAmount::Kind::MolesPerFuel, 20 / fuelFlow},
                       .fuelT = 300,
                       .oxidantT = 700,
                       .p = 1500});
    EXPECT_EQ(c.outlet.T, r.productsT);
    EXPECT_EQ(c.outlet.composition, r.products);
    EXPECT_EQ(c.lambda, r.lambda);
    expectClose(c.exergy.exF, fuelFlow * r.exF, c.exergy.exF, 1e-12, "E_F");
    expectClose(c.exergy.exP, fuelFlow * r.exP, c.exergy.exF, 1e-12, "E_P");
    expectClose(c.exergy.epsilon, r.epsilon, 1, 1e-12, "epsilon");

    // A fuel at a higher pressure and a pressure drop: the product is the same, and the fuel's
    // throttling and the products' drop, T0·R·ln of each pressure ratio per kmol, add to the fuel.
    const TChamber d = burnInChamber(chamber(oxidant, naturalGas(), fuelFlow, 300, 2500, 0.96));
    expectClose(d.exergy.exP, c.exergy.exP, c.exergy.exF, 1e-12, "E_P with friction");
    const double friction =
        T0 * kGasConstant * (fuelFlow * std::log(2500.0 / 1500) + d.outlet.molarFlow * std::log(1 / 0.96));
    expectClose(d.exergy.exF, c.exergy.exF + friction, c.exergy.exF, 1e-12, "E_F with friction");
}

// An oxidant below T0 brings cold the combustion warms away: spent, so it adds to the fuel, and
// the product is the model's increase of flow exergy with that loss taken out of it.
TEST(CombustionChamber, ColdOxidant) {
    const TStream oxidant = stream(air(), 10, 260, 101.325);
    const double fuelFlow = 0.3;
    const TChamber c = burnInChamber(chamber(oxidant, naturalGas(), fuelFlow));
    const process::TCombustion r =
        process::burn({.fuel = naturalGas(),
                       .amount = {process::TOxidantAmount::Kind::MolesPerFuel, 10 / fuelFlow},
                       .oxidantT = 260});
    const double cold = oxidant.molarFlow * MixThermalExergy(air(), oxidant.T);
    EXPECT_GT(cold, 0);
    expectClose(c.exergy.exF, fuelFlow * r.exF + cold, c.exergy.exF, 1e-12, "E_F");
    expectClose(c.exergy.exP, fuelFlow * r.exP + cold, c.exergy.exF, 1e-12, "E_P");
}

// The outlet temperature a fuel flow gives, set as the outlet temperature, gives back the fuel
// flow, and the other way round.
TEST(CombustionChamber, SettingsInvertEachOther) {
    for (const ChamberCase& k : chamberCases()) {
        const std::string name = k.name;
        const TChamber byFlow = burnInChamber(k.inputs);
        TChamberInputs byT = k.inputs;
        byT.setting = {Kind::OutletT, byFlow.outlet.T};
        const TChamber back = burnInChamber(byT);
        expectClose(back.fuel.molarFlow, byFlow.fuel.molarFlow, byFlow.fuel.molarFlow, 1e-9,
                    name + ": fuel flow");
        expectClose(back.exergy.exD, byFlow.exergy.exD, byFlow.exergy.exF, 1e-9, name + ": destruction");

        byT.setting = {Kind::OutletT, 1400};
        const TChamber at1400 = burnInChamber(byT);
        TChamberInputs again = k.inputs;
        again.setting = {Kind::FuelFlow, at1400.fuel.molarFlow};
        expectClose(burnInChamber(again).outlet.T, 1400, 1400, 1e-9, name + ": outlet T");
    }
}

TEST(CombustionChamber, BadInputs) {
    using process::ArgumentError;
    const TStream oxidant = stream(air(), 10, 600, 1000);
    const auto burning = [](TChamberInputs inputs) { return [=] { burnInChamber(inputs); }; };
    expectError<ArgumentError>(burning(chamber(oxidant, naturalGas(), 0)),
                               "The fuel flow is 0 kmol/s; it must be above 0");
    expectError<ArgumentError>(burning(chamber(oxidant, naturalGas(), -0.1)),
                               "The fuel flow is -0.1 kmol/s; it must be above 0");
    expectError<ArgumentError>(burning(chamber(stream(air(), 0, 600, 1000), naturalGas(), 0.1)),
                               "The oxidant's molar flow is 0 kmol/s: nothing burns without oxidant");
    expectError<ArgumentError>(
        burning(chamber(oxidant, naturalGas(), 0.1, T0, 900.0)),
        "The fuel's pressure 900 kPa lies below the oxidant's 1000 kPa: the fuel could not "
        "enter");
    expectError<ArgumentError>(burning(chamber(oxidant, naturalGas(), 0.1, T0, std::nullopt, 0)),
                               "The pressure ratio is 0; it must lie in (0, 1]");
    expectError<ArgumentError>(burning(chamber(oxidant, naturalGas(), 0.1, T0, std::nullopt, 1.1)),
                               "The pressure ratio is 1.1; it must lie in (0, 1]");
    expectError<ArgumentError>(burning(chamber(oxidant, naturalGas(), 0.1, T0, std::nullopt, 1, 1.5)),
                               "The heat loss 1.5 is not a fraction of the LHV from 0 to 1");
    expectError<ArgumentError>(burning(chamber(stream(air(), 10, 600, -1), naturalGas(), 0.1)),
                               "The oxidant's pressure is -1 kPa; a pressure must be above 0");
    // Too much fuel for the oxygen: complete combustion needs λ >= 1.
    try {
        burnInChamber(chamber(oxidant, naturalGas(), 2));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Not enough oxygen for complete combustion: λ = ", 0), 0u)
            << e.what();
    }
    // Far below any plant's pressure the moles hydrogen's combustion removes would be worth more
    // than its Gibbs energy: complete combustion would create exergy, and is refused.
    try {
        burnInChamber(chamber(stream(air(), 10, 600, 1e-100), composition({{species::H2, 1}}), 1));
        ADD_FAILURE() << "no error";
    } catch (const process::NoSolutionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "The combustion chamber: complete combustion at 1e-100 kPa would create "
                      "exergy (E_D = -",
                      0),
                  0u)
            << e.what();
    }
    // Hotter than λ = 1 reaches, and colder than the oxidant.
    for (const double T : {2900.0, 500.0}) {
        TChamberInputs inputs = chamber(oxidant, naturalGas(), 0.1);
        inputs.setting = {Kind::OutletT, T};
        try {
            burnInChamber(inputs);
            ADD_FAILURE() << "no error at " << T << " K";
        } catch (const process::NoSolutionError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("The combustion chamber: no λ ≥ 1 can reach the products' "
                                                  "temperature ",
                                                  0),
                      0u)
                << e.what();
        }
    }
}

} // namespace
