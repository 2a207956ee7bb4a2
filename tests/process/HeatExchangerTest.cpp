// The heat exchanger: its two duties, its three settings, its exergy balance above and below T0,
// and every bad input.
#include "ComponentFixtures.h"

#include "gases/TgasesE.h"
#include "process/Errors.h"

#include <vector>

namespace {

using process::exchangeHeat;
using process::THeatExchanger;
using process::THeatExchangerInputs;
using process::TStream;
using Kind = process::THeatExchangerSetting::Kind;

struct ExchangerCase {
    const char* name;
    TStream hot;
    TStream cold;
    double hotOutletT;
    double hotRatio, coldRatio;
};

// A recuperator and a boiler's air heater (above T0), an exchanger where both streams cross T0,
// one where only the hot inlet lies above T0, one wholly below T0, and a dissipative one (the hot
// stream stays above T0, the cold one below); with pressure drops on either side.
std::vector<ExchangerCase> exchangerCases() {
    return {
        {"recuperator", stream(flueGas(), 10, 800, 105), stream(air(), 9.5, 600, 1200), 700, 0.97, 0.98},
        {"air heater", stream(flueGas(), 3, 650, 101.325), stream(air(), 2.8, 300, 110), 420, 0.99, 0.99},
        {"both streams cross T0", stream(air(), 1, 330, 200), stream(air(), 1, 250, 200), 280, 1, 1},
        {"only the hot inlet above T0", stream(air(), 1, 310, 200), stream(air(), 2, 230, 200), 240, 0.99, 1},
        {"wholly below T0", stream(air(), 1, 290, 300), stream(air(), 1.5, 210, 300), 230, 1, 0.995},
        {"dissipative", stream(flueGas(), 1, 400, 150), stream(air(), 5, 220, 150), 360, 1, 1},
    };
}

THeatExchangerInputs inputsOf(const ExchangerCase& k, Kind kind, double value) {
    return {.hot = k.hot,
            .cold = k.cold,
            .setting = {kind, value},
            .hotPressureRatio = k.hotRatio,
            .coldPressureRatio = k.coldRatio};
}

// The entropy generated [kW/K] by both sides.
double entropyGenerated(const THeatExchanger& x, const ExchangerCase& k) {
    const auto rise = [](const TStream& in, const TStream& out) {
        return in.molarFlow *
               (MixEntropy(out.composition, out.T, out.p) - MixEntropy(in.composition, in.T, in.p));
    };
    return rise(k.hot, x.hotOutlet) + rise(k.cold, x.coldOutlet);
}

// The duty of each side is the setting's, and E_D is T0 times the entropy generated, whatever
// the definitions of fuel and product.
TEST(HeatExchanger, TableOfCases) {
    for (const ExchangerCase& k : exchangerCases()) {
        const THeatExchanger x = exchangeHeat(inputsOf(k, Kind::HotOutletT, k.hotOutletT));
        const std::string name = k.name;
        const double hotDuty = k.hot.molarFlow * (MixEnthalpy(k.hot.composition, k.hot.T) -
                                                  MixEnthalpy(k.hot.composition, x.hotOutlet.T));
        const double coldDuty = k.cold.molarFlow * (MixEnthalpy(k.cold.composition, x.coldOutlet.T) -
                                                    MixEnthalpy(k.cold.composition, k.cold.T));
        expectClose(hotDuty, x.duty, x.duty, 1e-9, name + ": hot side");
        expectClose(coldDuty, x.duty, x.duty, 1e-9, name + ": cold side");
        EXPECT_EQ(x.hotOutlet.T, k.hotOutletT) << name;
        EXPECT_EQ(x.hotOutlet.p, k.hot.p * k.hotRatio) << name;
        EXPECT_EQ(x.coldOutlet.p, k.cold.p * k.coldRatio) << name;
        EXPECT_EQ(x.coldOutlet.composition, k.cold.composition) << name;
        EXPECT_LE(x.coldOutlet.T, k.hot.T) << name;
        expectClose(x.exergy.exD, T0 * entropyGenerated(x, k), x.exergy.exF, 1e-9, name + ": Gouy-Stodola");
        expectSoundBalance(x.exergy, name);
        EXPECT_GE(x.exergy.epsilon, 0) << name;
    }
}

// Each setting gives back the inputs of the others.
TEST(HeatExchanger, SettingsInvertEachOther) {
    for (const ExchangerCase& k : exchangerCases()) {
        const std::string name = k.name;
        const THeatExchanger byHot = exchangeHeat(inputsOf(k, Kind::HotOutletT, k.hotOutletT));
        const THeatExchanger byCold = exchangeHeat(inputsOf(k, Kind::ColdOutletT, byHot.coldOutlet.T));
        const THeatExchanger byDuty = exchangeHeat(inputsOf(k, Kind::Duty, byHot.duty));
        for (const THeatExchanger* x : {&byCold, &byDuty}) {
            expectClose(x->hotOutlet.T, k.hotOutletT, k.hotOutletT, 1e-9, name + ": hot outlet");
            expectClose(x->coldOutlet.T, byHot.coldOutlet.T, byHot.coldOutlet.T, 1e-9,
                        name + ": cold outlet");
            expectClose(x->duty, byHot.duty, byHot.duty, 1e-9, name + ": duty");
            expectClose(x->exergy.exD, byHot.exergy.exD, byHot.exergy.exF, 1e-8, name + ": destruction");
        }
    }
}

// Above T0 and without pressure drops the plain definitions: the hot stream's drop of flow exergy
// is the fuel, the cold stream's gain the product. A pressure drop on the cold side is exergy
// spent, so it moves from the product to the fuel and E_P stays the thermal exergy gained.
TEST(HeatExchanger, AboveT0) {
    const auto flowExergy = [](const TStream& s) {
        return s.molarFlow * MixFlowExergy(s.composition, s.T, s.p);
    };
    ExchangerCase k = exchangerCases()[0];
    k.hotRatio = k.coldRatio = 1;
    const THeatExchanger x = exchangeHeat(inputsOf(k, Kind::HotOutletT, k.hotOutletT));
    expectClose(x.exergy.exF, flowExergy(k.hot) - flowExergy(x.hotOutlet), x.exergy.exF, 1e-12, "E_F");
    expectClose(x.exergy.exP, flowExergy(x.coldOutlet) - flowExergy(k.cold), x.exergy.exF, 1e-12, "E_P");

    k.coldRatio = 0.9;
    const THeatExchanger dropped = exchangeHeat(inputsOf(k, Kind::HotOutletT, k.hotOutletT));
    const double friction = k.cold.molarFlow * T0 * kGasConstant * std::log(1 / k.coldRatio); // Σ x = 1
    expectClose(dropped.exergy.exF, x.exergy.exF + friction, x.exergy.exF, 1e-12,
                "E_F with a cold-side drop");
    expectClose(dropped.exergy.exP, x.exergy.exP, x.exergy.exF, 1e-12, "E_P with a cold-side drop");
    expectClose(dropped.exergy.exP, flowExergy(dropped.coldOutlet) - flowExergy(k.cold) + friction,
                x.exergy.exF, 1e-12, "E_P: the cold stream's gain with its drop added back");
}

// Below T0 the thermal exergy counts where it is gained and spent: wholly below T0 the hot
// stream's cooling makes the product, the cold stream's warming spends the fuel; when the cold
// stream stays below T0 and the hot one above, nothing is gained for either, so ε = 0.
TEST(HeatExchanger, BelowT0) {
    const ExchangerCase cold = exchangerCases()[4];
    const THeatExchanger x = exchangeHeat(inputsOf(cold, Kind::HotOutletT, cold.hotOutletT));
    const auto thermal = [](const TStream& s) { return s.molarFlow * MixThermalExergy(s.composition, s.T); };
    const auto mechanical = [](const TStream& s) {
        return s.molarFlow * MixMechanicalExergy(s.composition, s.T, s.p);
    };
    expectClose(x.exergy.exP, thermal(x.hotOutlet) - thermal(cold.hot), x.exergy.exF, 1e-12, "E_P");
    expectClose(x.exergy.exF,
                thermal(cold.cold) - thermal(x.coldOutlet) + mechanical(cold.cold) - mechanical(x.coldOutlet),
                x.exergy.exF, 1e-12, "E_F");
    EXPECT_GT(x.exergy.epsilon, 0);

    const ExchangerCase dissipative = exchangerCases()[5];
    const THeatExchanger d = exchangeHeat(inputsOf(dissipative, Kind::HotOutletT, dissipative.hotOutletT));
    ASSERT_LT(d.coldOutlet.T, T0);
    EXPECT_EQ(d.exergy.exP, 0);
    EXPECT_EQ(d.exergy.epsilon, 0);
    EXPECT_EQ(d.exergy.exD, d.exergy.exF);
}

TEST(HeatExchanger, BadInputs) {
    using process::ArgumentError;
    const TStream hot = stream(flueGas(), 2, 700, 110);
    const TStream cold = stream(air(), 2, 300, 120);
    const auto exchanging = [](TStream h, TStream c, Kind kind, double value, double hotRatio = 1,
                               double coldRatio = 1) {
        return [=] {
            exchangeHeat({.hot = h,
                          .cold = c,
                          .setting = {kind, value},
                          .hotPressureRatio = hotRatio,
                          .coldPressureRatio = coldRatio});
        };
    };
    expectError<ArgumentError>(exchanging(hot, cold, Kind::Duty, 1000, 0),
                               "The hot side's pressure ratio is 0; it must lie in (0, 1]");
    expectError<ArgumentError>(exchanging(hot, cold, Kind::Duty, 1000, 1, 1.02),
                               "The cold side's pressure ratio is 1.02; it must lie in (0, 1]");
    expectError<ArgumentError>(exchanging(stream(air(), 2, 300, 100), cold, Kind::Duty, 1000),
                               "The hot inlet (300 K) must be hotter than the cold inlet (300 K)");
    expectError<ArgumentError>(
        exchanging(hot, stream(air(), 0, 300, 120), Kind::Duty, 1000),
        "A heat exchanger needs a flow above 0 on both sides; the hot one carries 2 kmol/s, "
        "the cold one 0 kmol/s");
    expectError<ArgumentError>(
        exchanging(hot, cold, Kind::HotOutletT, 750),
        "The hot outlet temperature 750 K must lie below the hot inlet's 700 K and not below "
        "the cold inlet's 300 K");
    expectError<ArgumentError>(
        exchanging(hot, cold, Kind::HotOutletT, 290),
        "The hot outlet temperature 290 K must lie below the hot inlet's 700 K and not below "
        "the cold inlet's 300 K");
    expectError<ArgumentError>(
        exchanging(hot, cold, Kind::ColdOutletT, 701),
        "The cold outlet temperature 701 K must lie above the cold inlet's 300 K and not "
        "above the hot inlet's 700 K");
    expectError<ArgumentError>(exchanging(hot, cold, Kind::Duty, 0), "The duty is 0 kW; it must be above 0");
    expectError<ArgumentError>(exchanging(hot, cold, Kind::Duty, 1e6),
                               "The duty 1000000 kW would cool the hot stream below the cold inlet's 300 K");
    // A small cold flow is heated past the hot inlet before the hot stream cools much.
    expectError<ArgumentError>(exchanging(hot, stream(air(), 0.1, 300, 120), Kind::Duty, 7000),
                               "The duty 7000 kW would heat the cold stream above the hot inlet's 700 K");
    expectError<ArgumentError>(
        exchanging(hot, stream(air(), 2, 100, 120), Kind::Duty, 10),
        "The cold inlet's temperature 100 K lies outside 200 K to 3000 K, the range of "
        "the state solvers");
}

} // namespace
