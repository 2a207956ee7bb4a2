// Compressor and turbine: the end states, the energy and exergy balances, and every bad input.
#include "ComponentFixtures.h"

#include "gases/TgasesE.h"
#include "process/Errors.h"
#include "runtime/FloatFaults.h"

#include <vector>

namespace {

using process::compress;
using process::expand;
using process::TMachine;

struct MachineCase {
    const char* name;
    TComposition c;
    double n, T1, p1, p2, efficiency;
};

// Compressors from ambient, from an ISO day (inlet below T0), from a cold gas that stays below
// T0, of a flue gas and of natural gas; with every efficiency up to 1.
std::vector<MachineCase> compressorCases() {
    return {
        {"air from T0", air(), 1, 298.15, 101.325, 1519.875, 0.86},
        {"air on an ISO day", air(), 12.5, 288.15, 101.325, 1013.25, 0.9},
        {"cold air staying below T0", air(), 2, 210, 101.325, 120, 0.7},
        {"flue gas recirculated", flueGas(), 0.4, 420, 98, 130, 0.75},
        {"natural gas to a combustor", naturalGas(), 0.05, 300, 2000, 3000, 0.8},
        {"air, isentropic", air(), 1, 300, 100, 2000, 1},
        {"air, no flow", air(), 0, 300, 100, 500, 0.85},
    };
}

// Turbines of combustion gas, of air expanded to below T0, and of cold air staying below T0.
std::vector<MachineCase> turbineCases() {
    return {
        {"combustion gas", flueGas(), 10, 1500, 1500, 105, 0.9},
        {"air expanded below T0", air(), 1, 350, 600, 101.325, 0.85},
        {"cold air staying below T0", air(), 3, 280, 300, 200, 0.8},
        {"air, isentropic", air(), 1, 900, 1000, 100, 1},
    };
}

// The identities of either machine that hold whatever its definitions of fuel and product: the
// isentropic end state has the inlet's entropy, the outlet's enthalpy follows the efficiency and
// the power, and E_D is T0 times the entropy generated (the Gouy–Stodola theorem).
void expectMachineIdentities(const MachineCase& k, const TMachine& m, bool compressor) {
    const TComposition& c = k.c;
    const double h1 = MixEnthalpy(c, k.T1);
    const double h2 = MixEnthalpy(c, m.outlet.T);
    const double h2s = MixEnthalpy(c, m.TIsentropic);
    const double s1 = MixEntropy(c, k.T1, k.p1);
    const double s2 = MixEntropy(c, m.outlet.T, k.p2);
    const std::string name = k.name;

    EXPECT_EQ(m.outlet.composition, c) << name;
    EXPECT_EQ(m.outlet.molarFlow, k.n) << name;
    EXPECT_EQ(m.outlet.p, k.p2) << name;
    expectClose(MixEntropy(c, m.TIsentropic, k.p2), s1, std::fabs(s1) + 1, 1e-9, name + ": isentropic end");
    const double w = compressor ? h2 - h1 : h1 - h2;
    const double ws = compressor ? h2s - h1 : h1 - h2s;
    expectClose(compressor ? ws : w, k.efficiency * (compressor ? w : ws), std::fabs(h1) + std::fabs(h2),
                1e-9, name + ": efficiency");
    expectClose(m.power, k.n * w, k.n * (std::fabs(h1) + std::fabs(h2)), 1e-9, name + ": energy balance");
    EXPECT_GT(compressor ? m.outlet.T : k.T1, compressor ? k.T1 : m.outlet.T) << name;
    if (k.n == 0)
        return;
    expectClose(m.exergy.exD, T0 * k.n * (s2 - s1), m.power, 1e-9, name + ": Gouy-Stodola");
    expectSoundBalance(m.exergy, name);
    EXPECT_GT(m.exergy.epsilon, 0) << name;
}

TEST(Compressor, TableOfCases) {
    for (const MachineCase& k : compressorCases()) {
        const TMachine m = compress(stream(k.c, k.n, k.T1, k.p1), k.p2, k.efficiency);
        expectMachineIdentities(k, m, true);
        // From T0 up the plain definitions: the power is the fuel, the gain of flow exergy the
        // product.
        if (k.T1 >= T0) {
            const double gain = MixFlowExergy(k.c, m.outlet.T, k.p2) - MixFlowExergy(k.c, k.T1, k.p1);
            expectClose(m.exergy.exF, m.power, m.power, 1e-12, std::string(k.name) + ": E_F");
            expectClose(m.exergy.exP, k.n * gain, m.power, 1e-9, std::string(k.name) + ": E_P");
        }
    }
}

TEST(Turbine, TableOfCases) {
    for (const MachineCase& k : turbineCases()) {
        const TMachine m = expand(stream(k.c, k.n, k.T1, k.p1), k.p2, k.efficiency);
        expectMachineIdentities(k, m, false);
        if (m.outlet.T >= T0) {
            const double drop = MixFlowExergy(k.c, k.T1, k.p1) - MixFlowExergy(k.c, m.outlet.T, k.p2);
            expectClose(m.exergy.exF, k.n * drop, m.power, 1e-9, std::string(k.name) + ": E_F");
            expectClose(m.exergy.exP, m.power, m.power, 1e-12, std::string(k.name) + ": E_P");
        }
    }
}

// With η = 1 the outlet is the isentropic state and nothing is destroyed.
TEST(Compressor, IsentropicWhenTheEfficiencyIsOne) {
    for (const double T1 : {250.0, 298.15, 600.0}) {
        const TMachine m = compress(stream(air(), 1, T1, 101.325), 2500, 1);
        EXPECT_NEAR(m.outlet.T, m.TIsentropic, 1e-9 * m.TIsentropic) << T1;
        EXPECT_LE(std::fabs(m.exergy.exD), 1e-9 * m.power) << T1;
        EXPECT_NEAR(m.exergy.epsilon, 1, 1e-9) << T1;
    }
}

// Compressing and expanding back: reversibly the gas returns to its state; with η < 1 it comes
// back warmer, having generated entropy, and the destruction of the two machines is T0 times it.
TEST(Compressor, RoundTripThroughATurbine) {
    const process::TStream in = stream(air(), 2, 300, 101.325);
    const TMachine c1 = compress(in, 1200, 1);
    const TMachine t1 = expand(c1.outlet, in.p, 1);
    EXPECT_NEAR(t1.outlet.T, in.T, 1e-9 * in.T);
    EXPECT_NEAR(t1.power, c1.power, 1e-9 * c1.power);

    const TMachine c = compress(in, 1200, 0.85);
    const TMachine t = expand(c.outlet, in.p, 0.9);
    const double generated =
        in.molarFlow * (MixEntropy(air(), t.outlet.T, in.p) - MixEntropy(air(), in.T, in.p));
    EXPECT_GT(t.outlet.T, in.T);
    EXPECT_GT(generated, 0);
    EXPECT_GT(c.power, t.power);
    expectClose(c.exergy.exD + t.exergy.exD, T0 * generated, c.power, 1e-9, "destruction of the round trip");
}

// Below T0 the cold a compressor spends is fuel: counted as a loss of product instead, this
// compressor's product would be negative.
TEST(Compressor, ColdSpentIsFuel) {
    const process::TStream in = stream(air(), 1, 210, 101.325);
    const TMachine m = compress(in, 105, 0.2);
    ASSERT_LT(m.outlet.T, T0);
    const double flowGain = MixFlowExergy(air(), m.outlet.T, 105) - MixFlowExergy(air(), in.T, in.p);
    EXPECT_LT(flowGain, 0);
    const double mechanicalGain =
        MixMechanicalExergy(air(), m.outlet.T, 105) - MixMechanicalExergy(air(), in.T, in.p);
    const double coldSpent = MixThermalExergy(air(), in.T) - MixThermalExergy(air(), m.outlet.T);
    expectClose(m.exergy.exP, mechanicalGain, m.power, 1e-12, "E_P");
    expectClose(m.exergy.exF, m.power + coldSpent, m.power, 1e-12, "E_F");
    EXPECT_GT(m.exergy.epsilon, 0);
}

// Expanding below T0 makes cold, counted with the power as product.
TEST(Turbine, ColdMadeIsProduct) {
    const process::TStream in = stream(air(), 1, 350, 600);
    const TMachine m = expand(in, 101.325, 0.85);
    ASSERT_LT(m.outlet.T, T0);
    expectClose(m.exergy.exP, m.power + MixThermalExergy(air(), m.outlet.T), m.power, 1e-12, "E_P");
    const double spent = MixThermalExergy(air(), in.T) + MixMechanicalExergy(air(), in.T, in.p) -
                         MixMechanicalExergy(air(), m.outlet.T, 101.325);
    expectClose(m.exergy.exF, spent, m.power, 1e-12, "E_F");
}

TEST(Machines, BadInputs) {
    using process::ArgumentError;
    const process::TStream in = stream(air(), 1, 300, 100);
    const auto compressing = [&](process::TStream s, double p2, double eta) {
        return [=] { compress(s, p2, eta); };
    };
    const std::string efficiency = "The isentropic efficiency is ";
    expectError<ArgumentError>(compressing(in, 500, 0), efficiency + "0; it must lie in (0, 1]");
    expectError<ArgumentError>(compressing(in, 500, 1.05), efficiency + "1.05; it must lie in (0, 1]");
    expectError<ArgumentError>(compressing(in, 500, -0.5), efficiency + "-0.5; it must lie in (0, 1]");
    expectError<ArgumentError>(compressing(in, 500, NAN), efficiency + "nan; it must lie in (0, 1]");
    expectError<ArgumentError>([&] { expand(in, 50, 2); }, efficiency + "2; it must lie in (0, 1]");
    expectError<ArgumentError>(
        compressing(in, 100, 0.8),
        "The outlet pressure 100 kPa must lie above the inlet's 100 kPa in a compressor");
    expectError<ArgumentError>([&] { expand(in, 120, 0.8); },
                               "The outlet pressure 120 kPa must lie below the inlet's 100 kPa in a turbine");
    expectError<ArgumentError>([&] { expand(in, 0, 0.8); },
                               "The outlet pressure is 0 kPa; a pressure must be above 0");
    expectError<ArgumentError>(compressing(in, INFINITY, 0.8),
                               "The outlet pressure is inf kPa; a pressure must be above 0");

    expectError<ArgumentError>(compressing(stream(air(), -1, 300, 100), 500, 0.8),
                               "The inlet's molar flow is -1 kmol/s; a flow must be 0 or above");
    expectError<ArgumentError>(compressing(stream(air(), NAN, 300, 100), 500, 0.8),
                               "The inlet's molar flow is nan kmol/s; a flow must be 0 or above");
    expectError<ArgumentError>(
        compressing(stream(air(), 1, 150, 100), 500, 0.8),
        "The inlet's temperature 150 K lies outside 200 K to 3000 K, the range of the state solvers");
    expectError<ArgumentError>(compressing(stream(air(), 1, 300, -5), 500, 0.8),
                               "The inlet's pressure is -5 kPa; a pressure must be above 0");
    TComposition short_ = air();
    short_[species::O2] = 0.1;
    expectError<ArgumentError>(compressing(stream(short_, 1, 300, 100), 500, 0.8),
                               "The inlet's fractions sum to 0.8901, not 1");
    TComposition negative = air();
    negative[species::CO2] = -0.1;
    negative[species::O2] += 0.1;
    expectError<ArgumentError>(compressing(stream(negative, 1, 300, 100), 500, 0.8),
                               "The inlet's fraction of CO2 is negative (-0.1)");
    expectError<ArgumentError>(
        [&] { compress(in, 500, 0.8, {.low = 3000, .high = 200}); },
        "The temperature range from 3000 K to 200 K is not usable: it needs 1 K <= low < high "
        "<= 10000 K");
}

// An outlet beyond the solvers' range is named, with the solver's own message after it.
TEST(Machines, UnreachableOutlet) {
    const process::TStream in = stream(air(), 1, 1500, 100);
    try {
        compress(in, 1e5, 0.8);
        ADD_FAILURE() << "no error";
    } catch (const process::NoSolutionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The compressor's isentropic outlet: ", 0), 0u) << e.what();
    }
    try {
        compress(stream(air(), 1, 1000, 100), 2000, 0.05);
        ADD_FAILURE() << "no error";
    } catch (const process::NoSolutionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The compressor's outlet: ", 0), 0u) << e.what();
    }
}

// A flow so large that its power overflows is a floating-point fault, never an infinite power.
TEST(Machines, OverflowingRatesAreFaults) {
    expectError<runtime::FloatError>([] { compress(stream(air(), 1e306, 300, 100), 500, 0.8); },
                                     "Floating point overflow");
}

} // namespace
