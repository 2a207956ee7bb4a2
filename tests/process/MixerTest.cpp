// The adiabatic mixer: species, energy and exergy balances, symmetry, and every bad input.
#include "ComponentFixtures.h"

#include "gases/TgasesE.h"
#include "process/Errors.h"

#include <algorithm>
#include <vector>

namespace {

using process::mix;
using process::TMixer;
using process::TStream;

struct MixerCase {
    const char* name;
    std::vector<TStream> inlets;
};

// Equal compositions at different temperatures (one below T0), air into a flue gas, fuel into
// hot air at different pressures, and three streams.
std::vector<MixerCase> mixerCases() {
    return {
        {"cold and warm air", {stream(air(), 1, 250, 101.325), stream(air(), 3, 400, 101.325)}},
        {"air into flue gas", {stream(flueGas(), 5, 900, 110), stream(air(), 1, 300, 110)}},
        {"fuel into hot air", {stream(air(), 2, 700, 1500), stream(naturalGas(), 0.05, 300, 1800)}},
        {"three streams",
         {stream(air(), 1, 300, 200), stream(flueGas(), 0.5, 1200, 250),
          stream(naturalGas(), 0.02, 280, 300)}},
        {"a stream without flow", {stream(air(), 1, 500, 100), stream(flueGas(), 0, 900, 100)}},
    };
}

// The entropy of a stream with its entropy of mixing, −R·Σ x·ln x, which MixEntropy leaves out
// [kJ/(kmol·K)].
double entropyWithMixing(const TComposition& c, double T, double p) {
    double sum = 0;
    for (const double x : c)
        if (x > 0)
            sum += x * std::log(x);
    return MixEntropy(c, T, p) - kGasConstant * sum;
}

// Each species and the total enthalpy are conserved, E_D is the exergy in minus out and T0 times
// the entropy generated, mixing included.
TEST(Mixer, TableOfCases) {
    for (const MixerCase& k : mixerCases()) {
        const TMixer m = mix(k.inlets);
        const TStream& out = m.outlet;
        const std::string name = k.name;
        double n = 0, enthalpy = 0, exergy = 0, entropy = 0, pLowest = k.inlets[0].p;
        TComposition species{};
        for (const TStream& in : k.inlets) {
            n += in.molarFlow;
            for (std::size_t i = 0; i < kSpeciesCount; ++i)
                species[i] += in.molarFlow * in.composition[i];
            enthalpy +=
                in.molarFlow * (MixEnthalpy(in.composition, in.T) + MixFormationEnthalpy(in.composition));
            exergy += in.molarFlow * MixTotalExergy(in.composition, in.T, in.p);
            entropy += in.molarFlow * entropyWithMixing(in.composition, in.T, in.p);
            pLowest = std::min(pLowest, in.p);
        }
        EXPECT_EQ(out.molarFlow, n) << name;
        EXPECT_EQ(out.p, pLowest) << name;
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            EXPECT_NEAR(out.molarFlow * out.composition[i], species[i], 1e-15 * n)
                << name << " species " << i;
        const double enthalpyOut =
            n * (MixEnthalpy(out.composition, out.T) + MixFormationEnthalpy(out.composition));
        expectClose(enthalpyOut, enthalpy, n * 1e5, 1e-9, name + ": energy balance");
        const double exergyOut = n * MixTotalExergy(out.composition, out.T, out.p);
        expectClose(m.exergy.exD, exergy - exergyOut, exergy, 1e-12, name + ": exergy in minus out");
        const double generated = n * entropyWithMixing(out.composition, out.T, out.p) - entropy;
        expectClose(m.exergy.exD, T0 * generated, exergy, 1e-9, name + ": Gouy-Stodola");
        if (m.exergy.exF == 0) {
            // Nothing spent: the inlet without flow leaves the other as it was.
            EXPECT_EQ(m.exergy.exP, 0) << name;
            EXPECT_EQ(m.exergy.epsilon, 1) << name;
            continue;
        }
        expectSoundBalance(m.exergy, name);
        EXPECT_GE(m.exergy.exP, 0) << name;
    }
}

// One gas, cold and warm: the warm stream's thermal exergy lost and the cold one's cold warmed
// away are the fuel, the thermal exergy the cold stream gains above T0 the product.
TEST(Mixer, WarmAndColdAir) {
    const TStream cold = stream(air(), 1, 250, 101.325);
    const TStream warm = stream(air(), 3, 400, 101.325);
    const TMixer m = mix({cold, warm});
    ASSERT_GT(m.outlet.T, T0);
    const auto thermal = [](double T) { return MixThermalExergy(air(), T); };
    expectClose(m.exergy.exP, cold.molarFlow * thermal(m.outlet.T), m.exergy.exF, 1e-12, "E_P");
    expectClose(m.exergy.exF,
                warm.molarFlow * (thermal(warm.T) - thermal(m.outlet.T)) + cold.molarFlow * thermal(cold.T),
                m.exergy.exF, 1e-9, "E_F");
}

// Two inlets in either order give every bit of the result alike; three in any order agree to
// rounding.
TEST(Mixer, Symmetric) {
    const TStream a = stream(flueGas(), 5, 900, 110);
    const TStream b = stream(air(), 1.5, 300, 120);
    const TMixer ab = mix({a, b});
    const TMixer ba = mix({b, a});
    EXPECT_EQ(ab.outlet.composition, ba.outlet.composition);
    EXPECT_EQ(ab.outlet.molarFlow, ba.outlet.molarFlow);
    EXPECT_EQ(ab.outlet.T, ba.outlet.T);
    EXPECT_EQ(ab.outlet.p, ba.outlet.p);
    EXPECT_EQ(ab.exergy.exF, ba.exergy.exF);
    EXPECT_EQ(ab.exergy.exP, ba.exergy.exP);
    EXPECT_EQ(ab.exergy.exD, ba.exergy.exD);
    EXPECT_EQ(ab.exergy.epsilon, ba.exergy.epsilon);

    std::vector<TStream> three = {a, b, stream(naturalGas(), 0.1, 280, 150)};
    const TMixer first = mix(three);
    std::sort(three.begin(), three.end(), [](const TStream& x, const TStream& y) { return x.T > y.T; });
    do {
        const TMixer other = mix(three);
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            EXPECT_NEAR(other.outlet.composition[i], first.outlet.composition[i], 1e-12);
        EXPECT_NEAR(other.outlet.T, first.outlet.T, 1e-12 * first.outlet.T);
        EXPECT_NEAR(other.exergy.exD, first.exergy.exD, 1e-12 * first.exergy.exF);
        EXPECT_NEAR(other.exergy.epsilon, first.exergy.epsilon, 1e-12);
    } while (std::next_permutation(three.begin(), three.end(),
                                   [](const TStream& x, const TStream& y) { return x.T > y.T; }));
}

// Mixing a stream with itself changes nothing, spends nothing and destroys nothing.
TEST(Mixer, StreamWithItself) {
    for (const TStream& s : {stream(air(), 1, 250, 101.325), stream(flueGas(), 1, 1100, 300),
                             stream(naturalGas(), 1, 300, 2000)}) {
        const TMixer m = mix({s, s});
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            EXPECT_EQ(m.outlet.composition[i], s.composition[i]);
        EXPECT_NEAR(m.outlet.T, s.T, 1e-9 * s.T);
        EXPECT_EQ(m.outlet.molarFlow, 2 * s.molarFlow);
        EXPECT_NEAR(m.exergy.exD, 0, 1e-9);
        EXPECT_EQ(m.exergy.exF, 0);
        EXPECT_EQ(m.exergy.epsilon, 1);
    }
}

// A lower outlet pressure throttles the mixture: the same temperature and product, and the
// mechanical exergy lost added to the fuel and the destruction.
TEST(Mixer, OutletPressureBelowTheInlets) {
    const std::vector<TStream> inlets = {stream(air(), 1, 300, 500), stream(air(), 1, 600, 400)};
    const TMixer atInlet = mix(inlets);
    const TMixer throttled = mix(inlets, 200.0);
    EXPECT_EQ(throttled.outlet.p, 200);
    EXPECT_EQ(throttled.outlet.T, atInlet.outlet.T);
    EXPECT_NEAR(
        throttled.exergy.exD - atInlet.exergy.exD,
        2 * (MixFlowExergy(air(), atInlet.outlet.T, 400) - MixFlowExergy(air(), atInlet.outlet.T, 200)),
        1e-9 * atInlet.exergy.exF);
    EXPECT_NEAR(throttled.exergy.exF - atInlet.exergy.exF, throttled.exergy.exD - atInlet.exergy.exD,
                1e-9 * atInlet.exergy.exF);
    EXPECT_NEAR(throttled.exergy.exP, atInlet.exergy.exP, 1e-12 * atInlet.exergy.exF);
}

TEST(Mixer, BadInputs) {
    using process::ArgumentError;
    const TStream a = stream(air(), 1, 300, 200);
    expectError<ArgumentError>([&] { mix({a}); }, "A mixer takes two or more inlets, not 1");
    expectError<ArgumentError>([&] { mix({}); }, "A mixer takes two or more inlets, not 0");
    expectError<ArgumentError>(
        [&] {
            mix({stream(air(), 0, 300, 200), stream(flueGas(), 0, 600, 200)});
        },
        "The inlets carry no flow, so the outlet has no composition");
    expectError<ArgumentError>(
        [&] {
            mix({a, stream(air(), 1, 300, 150)}, 180.0);
        },
        "The outlet pressure 180 kPa lies above the lowest inlet pressure 150 kPa");
    expectError<ArgumentError>(
        [&] {
            mix({a, a}, 0.0);
        },
        "The outlet pressure is 0 kPa; a pressure must be above 0");
    expectError<ArgumentError>(
        [&] {
            mix({a, a, stream(air(), -2, 300, 200)});
        },
        "The inlet 3's molar flow is -2 kmol/s; a flow must be 0 or above");
    expectError<ArgumentError>(
        [&] {
            mix({a, stream(air(), 1, 3500, 200)});
        },
        "The inlet 2's temperature 3500 K lies outside 200 K to 3000 K, the range of the "
        "state solvers");
}

} // namespace
