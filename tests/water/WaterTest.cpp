// The states of water from every pair: round trips through h and s in every region and 1 mK either
// side of the saturation line and of the region boundaries, saturated states, states checked
// against an independent implementation, and every error with its message.
#include "water/Water.h"
#include "water/IF97.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using water::Phase;
using water::TWaterState;

constexpr double kMilliKelvin = 1e-3;

struct TPoint {
    std::string where;
    double T; // [K]
    double p; // [kPa]
};

// Points across the regions, and 1 mK either side of every line a state can cross: saturation
// (regions 1 and 2, and 3 with itself), the 623.15 K boundary of regions 1 and 3, B23 and the
// 1073.15 K boundary of regions 2 and 5.
std::vector<TPoint> points() {
    std::vector<TPoint> cases = {
        {"region 1, 300 K", 300, 3000},
        {"region 1, 500 K, 80 MPa", 500, 80000},
        {"region 1, 273.15 K", 273.15, 101.325},
        {"region 2, 300 K, 3.5 kPa", 300, 3.5},
        {"region 2, 700 K, 30 MPa", 700, 30000},
        {"region 2, 1073 K, 100 MPa", 1073, 100000},
        {"region 3, 650 K, 25.6 MPa", 650, 25583.7},
        {"region 3, 750 K, 78.3 MPa", 750, 78309.6},
        {"region 3, near the critical point", 647.2, 22100},
        {"region 5, 1500 K, 0.5 MPa", 1500, 500},
        {"region 5, 2000 K, 30 MPa", 2000, 30000},
        {"region 5, 2273.15 K, 50 MPa", 2273.15, 50000},
    };
    for (double T : {274.0, 300.0, 373.15, 450.0, 600.0, 623.0, 630.0, 640.0, 646.0}) {
        const double p = water::saturationPressure(T);
        cases.push_back({"liquid 1 mK below saturation at " + std::to_string(T) + " K", T - kMilliKelvin, p});
        cases.push_back({"vapour 1 mK above saturation at " + std::to_string(T) + " K", T + kMilliKelvin, p});
    }
    // Inside the range the regions meet along B23 and the isotherms 623.15 K and 1073.15 K, where
    // their equations differ by the formulation's permitted inconsistency: just above each line the
    // isobar of the upper region reaches again values of h and s that the lower region reaches
    // below it, within 3.2 mK of B23 and of 623.15 K and 60 mK of 1073.15 K (measured from 1 kPa
    // to 100 MPa; InTheOverlapOfTwoRegionsTheLowerAnswers). The points above lie beyond that.
    struct TBoundary {
        std::string name;
        std::function<double(double)> T; // of p [kPa]
        std::vector<double> pressures;
        double beyondOverlap;
    };
    const std::vector<TBoundary> boundaries = {
        {"B23",
         [](double p) { return water::if97::b23Temperature(p / 1000); },
         {17000, 20000, 50000, 90000},
         5e-3},
        {"623.15 K", [](double) { return 623.15; }, {25000, 60000, 100000}, 5e-3},
        {"1073.15 K", [](double) { return 1073.15; }, {1000, 10000, 40000}, 0.1},
    };
    for (const TBoundary& boundary : boundaries)
        for (double p : boundary.pressures) {
            const std::string at = boundary.name + " at " + std::to_string(p) + " kPa";
            cases.push_back({"1 mK below " + at, boundary.T(p) - kMilliKelvin, p});
            cases.push_back({"beyond the overlap above " + at, boundary.T(p) + boundary.beyondOverlap, p});
        }
    return cases;
}

void expectSameState(const TWaterState& expected, const TWaterState& actual, const std::string& via) {
    EXPECT_NEAR(actual.T, expected.T, 1e-9 * expected.T) << via;
    EXPECT_NEAR(actual.p, expected.p, 1e-9 * expected.p) << via;
    EXPECT_EQ(actual.region, expected.region) << via;
    EXPECT_EQ(actual.phase, expected.phase) << via;
    EXPECT_FALSE(actual.x.has_value()) << via;
}

TEST(WaterRoundTrip, EveryStateComesBackFromItsEnthalpyAndEntropy) {
    for (const TPoint& point : points()) {
        SCOPED_TRACE(point.where);
        const TWaterState state = water::waterFromTp(point.T, point.p);
        expectSameState(state, water::waterFromPh(point.p, state.h), "from (p, h)");
        expectSameState(state, water::waterFromPs(point.p, state.s), "from (p, s)");
        // The backward (h, s) equations reach up to 1073.15 K and 100 MPa; the solver reaches region 5.
        expectSameState(state, water::waterFromHs(state.h, state.s), "from (h, s)");
    }
}

TEST(WaterRoundTrip, InTheOverlapOfTwoRegionsTheLowerAnswers) {
    struct TCase {
        double T, p;
        int lower;
    };
    for (const TCase& c : {TCase{water::if97::b23Temperature(20) + kMilliKelvin, 20000, 3},
                           TCase{623.15 + kMilliKelvin, 70000, 1}, TCase{1073.15 + 0.01, 10000, 2}}) {
        SCOPED_TRACE(c.T);
        const TWaterState state = water::waterFromTp(c.T, c.p);
        for (const TWaterState& back : {water::waterFromPh(c.p, state.h), water::waterFromPs(c.p, state.s)}) {
            EXPECT_EQ(back.region, c.lower);
            EXPECT_NEAR(back.T, c.T, 0.1);
        }
        EXPECT_NEAR(water::waterFromPh(c.p, state.h).h, state.h, 1e-9 * state.h);
        EXPECT_NEAR(water::waterFromPs(c.p, state.s).s, state.s, 1e-9 * state.s);
    }
}

TEST(WaterRoundTrip, StatesOneMilliKelvinFromSaturationLieOnTheirSide) {
    // Regions 1 and 2 below 623.15 K, region 3 on both sides above it.
    for (double T : {300.0, 500.0, 620.0, 623.15, 635.0, 645.0}) {
        SCOPED_TRACE(T);
        const double p = water::saturationPressure(T);
        const TWaterState liquid = water::waterFromTp(T - kMilliKelvin, p);
        const TWaterState vapour = water::waterFromTp(T + kMilliKelvin, p);
        EXPECT_EQ(liquid.phase, Phase::liquid);
        EXPECT_EQ(vapour.phase, Phase::vapour);
        EXPECT_EQ(liquid.region, T <= 623.15 ? 1 : 3);
        EXPECT_EQ(vapour.region, T <= 623.15 ? 2 : 3);
        EXPECT_LT(liquid.v, water::waterFromTx(T, 0).v * (1 + 1e-3));
        EXPECT_GT(vapour.v, water::waterFromTx(T, 1).v * (1 - 1e-3));
    }
}

TEST(WaterSaturated, QualityWeightsTheSaturatedPhases) {
    for (double T : {273.15, 300.0, 450.0, 623.15, 640.0}) {
        SCOPED_TRACE(T);
        const TWaterState liquid = water::waterFromTx(T, 0);
        const TWaterState vapour = water::waterFromTx(T, 1);
        const TWaterState wet = water::waterFromTx(T, 0.3);
        EXPECT_EQ(wet.region, 4);
        EXPECT_EQ(wet.phase, Phase::twoPhase);
        EXPECT_NEAR(wet.h, liquid.h + 0.3 * (vapour.h - liquid.h), 1e-12 * vapour.h);
        EXPECT_FALSE(wet.cp.has_value());
        EXPECT_FALSE(wet.w.has_value());
        EXPECT_TRUE(liquid.cp.has_value());
        EXPECT_TRUE(vapour.w.has_value());
        // Clapeyron: the latent heat is T times the entropy of vaporisation (dh = T·ds at constant
        // T and p); the same Gibbs energy of both phases to the formulation's consistency.
        EXPECT_NEAR(vapour.h - liquid.h, T * (vapour.s - liquid.s), 1e-4 * (vapour.h - liquid.h));
        // The same state from (p, x), and from (p, h) and (p, s) inside the dome.
        const TWaterState fromPx = water::waterFromPx(wet.p, 0.3);
        EXPECT_NEAR(fromPx.T, T, 1e-9 * T);
        EXPECT_NEAR(fromPx.h, wet.h, 1e-9 * wet.h);
        const TWaterState fromPh = water::waterFromPh(wet.p, wet.h);
        EXPECT_EQ(fromPh.region, 4);
        EXPECT_NEAR(*fromPh.x, 0.3, 1e-9);
        EXPECT_NEAR(*water::waterFromPs(wet.p, wet.s).x, 0.3, 1e-9);
        EXPECT_NEAR(*water::waterFromHs(wet.h, wet.s).x, 0.3, 1e-7);
    }
}

// On and just below the critical isobar the isotherms are flat, yet a state found from h or s
// meets it to rounding (states a few ulps from the critical pressure, found by the fuzzer).
TEST(WaterSaturated, StatesNextToTheCriticalPointMeetTheirTarget) {
    for (const double p : {22064.0, 22063.999999999985, 22063.9}) {
        for (const double s : {4.41156, 4.4120214822277575, 4.40, 4.43}) {
            const TWaterState state = water::waterFromPs(p, s);
            EXPECT_NEAR(state.s, s, 1e-12) << p << " " << s;
            EXPECT_NEAR(water::waterFromPh(p, state.h).h, state.h, 1e-9 * state.h) << p << " " << s;
        }
    }
}

TEST(WaterSaturated, TheCriticalPointIsOneState) {
    const TWaterState liquid = water::waterFromTx(647.096, 0);
    const TWaterState vapour = water::waterFromTx(647.096, 1);
    EXPECT_NEAR(liquid.v, 1 / 322.0, 1e-6);
    EXPECT_NEAR(vapour.v, liquid.v, 1e-6);
    const TWaterState critical = water::waterFromTp(647.096, 22064);
    EXPECT_EQ(critical.region, 3);
    EXPECT_EQ(critical.phase, Phase::supercritical);
    EXPECT_NEAR(critical.v, 1 / 322.0, 1e-4);
    EXPECT_TRUE(std::isfinite(critical.h));
}

// At the critical point cp diverges and the fluid's speed of sound vanishes: whichever pair lands
// there (the saturated states end within 2e-11 of it), cp and w are none and cv is kept.
TEST(WaterSaturated, AtTheCriticalPointCpAndWAreNone) {
    const TWaterState critical = water::waterFromTp(647.096, 22064);
    const std::vector<std::pair<std::string, TWaterState>> states = {
        {"T, p", critical},
        {"T, p a hair off", water::waterFromTp(647.096 * (1 + 1e-11), 22064 * (1 - 1e-11))},
        {"p, h", water::waterFromPh(22064, critical.h)},
        {"p, s", water::waterFromPs(22064, critical.s)},
        {"p, x = 0", water::waterFromPx(22064, 0)},
        {"p, x = 1", water::waterFromPx(22064, 1)},
        {"T, x = 0", water::waterFromTx(647.096, 0)},
        {"T, x = 1", water::waterFromTx(647.096, 1)},
        {"per kmol", water::molar(critical)},
    };
    for (const auto& [pair, state] : states) {
        EXPECT_FALSE(state.cp) << pair;
        EXPECT_FALSE(state.w) << pair;
        EXPECT_TRUE(state.cv && *state.cv > 0) << pair;
    }
}

// Near it they are the fluid's: finite, and cp rising without bound along the critical isotherm
// as p nears the critical pressure from either side.
TEST(WaterSaturated, NearTheCriticalPointCpRisesTowardsIt) {
    for (const double side : {1.0, -1.0}) {
        double cpFarther = 0;
        for (const double offset : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9}) {
            const TWaterState state = water::waterFromTp(647.096, 22064 * (1 + side * offset));
            ASSERT_TRUE(state.cp && state.w) << side * offset;
            EXPECT_GT(*state.cp, cpFarther) << side * offset;
            EXPECT_TRUE(std::isfinite(*state.w) && *state.w > 0) << side * offset;
            cpFarther = *state.cp;
        }
        EXPECT_GT(cpFarther, 1e6) << side;
    }
    const TWaterState nearby = water::waterFromTp(647.1, 22064);
    EXPECT_TRUE(nearby.cp && nearby.w);
}

// States checked against an independent implementation of IF97 (python3-iapws 1.5.2, which
// iterates its own backward equations): agreement to 1e-7 relative, well inside the standard's
// consistency, shows that each pair lands in the right region and phase.
TEST(WaterAgainstIndependent, EachPairGivesThePublishedState) {
    struct TCase {
        std::string pair;
        std::function<TWaterState()> state;
        double T, p;
        std::optional<double> x;
        double v;
        int region;
    };
    const std::vector<TCase> cases = {
        {"p, h: vapour",
         [] { return water::waterFromPh(3000, 3000); },
         575.377569954,
         3000,
         {},
         0.0816111350893,
         2},
        {"p, h: region 3",
         [] { return water::waterFromPh(20000, 1800); },
         637.524303417,
         20000,
         {},
         0.00196246953544,
         3},
        {"p, h: region 3 above pc",
         [] { return water::waterFromPh(50000, 2000); },
         690.571089228,
         50000,
         {},
         0.00190806801944,
         3},
        {"p, h: region 5",
         [] { return water::waterFromPh(20000, 5000); },
         1430.94200657,
         20000,
         {},
         0.0329231709003,
         5},
        {"p, h: wet", [] { return water::waterFromPh(1000, 1500); }, 453.035632391, 1000, 0.366016543532,
         0.0718495544271, 4},
        {"p, s: region 2",
         [] { return water::waterFromPs(10000, 6.5); },
         744.398371473,
         10000,
         {},
         0.0311005797708,
         2},
        {"p, s: region 3",
         [] { return water::waterFromPs(25000, 4.0); },
         646.426202263,
         25000,
         {},
         0.001927100744,
         3},
        {"p, s: region 1",
         [] { return water::waterFromPs(100, 1.0); },
         346.859854027,
         100,
         {},
         0.00102498615483,
         1},
        {"h, s: region 2",
         [] { return water::waterFromHs(3000, 7); },
         550.189189254,
         1075.46526896,
         {},
         0.228667795077,
         2},
        {"h, s: wet near region 3", [] { return water::waterFromHs(1800, 4); }, 608.647659041, 13793.6354611,
         0.219535242248, 0.00382716274044, 4},
        {"h, s: wet", [] { return water::waterFromHs(2000, 6); }, 338.378931984, 25.2986377217,
         0.736485977578, 4.51836752069, 4},
        {"T, x", [] { return water::waterFromTx(400, 0.5); }, 400, 245.753186304, 0.5, 0.365696852186, 4},
        // python3-iapws takes the densities of region 3's saturated phases from the backward
        // equations; polished on the forward equation (scipy's brentq) v = 0.00385664928592461.
        {"T, x: region 3", [] { return water::waterFromTx(640, 0.5); }, 640, 20265.9421673, 0.5,
         0.00385664928592461, 4},
        {"p, x", [] { return water::waterFromPx(5000, 0.25); }, 537.092871186, 5000, 0.25, 0.0108263720072,
         4},
        {"T, p: region 5",
         [] { return water::waterFromTp(1500, 20000); },
         1500,
         20000,
         {},
         0.0346042519313,
         5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.pair);
        const TWaterState state = c.state();
        EXPECT_NEAR(state.T, c.T, 1e-7 * c.T);
        EXPECT_NEAR(state.p, c.p, 1e-7 * c.p);
        EXPECT_NEAR(state.v, c.v, 1e-7 * c.v);
        EXPECT_EQ(state.region, c.region);
        ASSERT_EQ(state.x.has_value(), c.x.has_value());
        if (c.x) {
            EXPECT_NEAR(*state.x, *c.x, 1e-7);
        }
    }
}

TEST(WaterExergy, TheDeadStateHasNone) {
    const TWaterState dead = water::waterFromTp(water::kT0, water::kP0);
    EXPECT_EQ(dead.exFlow, 0);
    EXPECT_EQ(dead.phase, Phase::liquid);
    // Raising the pressure of the liquid isothermally adds about v·Δp.
    const TWaterState pumped = water::waterFromTp(water::kT0, water::kP0 + 10000);
    EXPECT_NEAR(pumped.exFlow, dead.v * 10000, 0.01 * dead.v * 10000);
}

TEST(WaterErrors, EveryInputOutsideTheRangeIsNamedWithItsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        std::function<TWaterState()> state;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {[] { return water::waterFromTp(273, 100); },
         "The temperature T = 273 K lies outside the range of IF97: 273.15 K to 2273.15 K"},
        {[nan] { return water::waterFromTp(nan, 100); },
         "The temperature T = nan K lies outside the range of IF97: 273.15 K to 2273.15 K"},
        {[] { return water::waterFromTp(500, 100001); },
         "The pressure p = 100001 kPa at T = 500 K lies outside the range of IF97: 0.001 kPa to 100000 kPa "
         "up to 1073.15 K"},
        {[] { return water::waterFromTp(1500, 60000); },
         "The pressure p = 60000 kPa at T = 1500 K lies outside the range of IF97: 0.001 kPa to 50000 kPa "
         "above 1073.15 K"},
        {[] { return water::waterFromTp(500, 0); },
         "The pressure p = 0 kPa at T = 500 K lies outside the range of IF97: 0.001 kPa to 100000 kPa up to "
         "1073.15 K"},
        {[inf] { return water::waterFromPh(inf, 100); },
         "The pressure p = inf kPa lies outside the range of IF97: 0.001 kPa to 100000 kPa"},
        {[nan] { return water::waterFromPh(1000, nan); },
         "The enthalpy h = nan kJ/kg is not a finite number"},
        {[] { return water::waterFromPh(101.325, -10); },
         "The enthalpy h = -10 kJ/kg at p = 101.325 kPa lies outside the range of IF97: 0.06101196191194861 "
         "to "
         "7376.954622868409 kJ/kg at that pressure"},
        {[] { return water::waterFromPs(101.325, 20); },
         "The entropy s = 20 kJ/(kg·K) at p = 101.325 kPa lies outside the range of IF97: "
         "-0.00014771182309183324 "
         "to 11.546229569024863 kJ/(kg·K) at that pressure"},
        {[] { return water::waterFromTx(400, 1.5); },
         "The quality x = 1.5 lies outside the range of IF97: 0 to 1"},
        {[] { return water::waterFromTx(650, 0.5); }, "The temperature T = 650 K of a saturated state lies "
                                                      "outside the range of IF97: 273.15 K to 647.096 K "
                                                      "(the critical point)"},
        {[] { return water::waterFromPx(25000, 0.5); },
         "The pressure p = 25000 kPa of a saturated state lies outside the range of IF97: 0.6112126774443448 "
         "kPa "
         "(273.15 K) to 22064 kPa (the critical point)"},
        {[] { return water::waterFromHs(100, 9); }, "No state of water within the range of IF97 (273.15 K to "
                                                    "2273.15 K, up to 100000 kPa) has h = 100 kJ/kg "
                                                    "and s = 9 kJ/(kg·K)"},
    };
    for (const TCase& c : cases) {
        try {
            c.state();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const water::RangeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
