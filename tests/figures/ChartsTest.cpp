// The charts of the example plants: the Grassmann diagram's bands the exergy table to scale, the
// T-Q profiles ending on the streams' states with the pinch a plant was given, the T-s diagram's
// dome on IF97's saturation line and its processes through the dome at their saturation T.
#include "figures/PlantFigures.h"
#include "io/PlantFile.h"
#include "process/PlantProfiles.h"
#include "water/Water.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using process::TPlantDescription;
using process::TPlantSolution;

struct TSolved {
    TPlantDescription plant;
    TPlantSolution solution;
};

// Each example solved once; `edit` changes the description first (a distinct `key` each).
const TSolved& solved(const std::string& file, const std::string& key = {},
                      void (*edit)(TPlantDescription&) = nullptr) {
    static std::map<std::string, TSolved> cache;
    const auto [at, fresh] = cache.try_emplace(file + "|" + key);
    if (fresh) {
        at->second.plant = io::readPlantFile(std::string(ZANDRIL_EXAMPLES_DIR) + "/" + file);
        if (edit)
            edit(at->second.plant);
        at->second.solution = process::solvePlant(at->second.plant);
    }
    return at->second;
}

const process::TStreamResult& stream(const TPlantSolution& s, const std::string& name) {
    const auto at = std::ranges::find(s.streams, name, &process::TStreamResult::name);
    if (at == s.streams.end())
        throw std::out_of_range(name);
    return *at;
}

const process::TComponentResult& component(const TPlantSolution& s, const std::string& name) {
    const auto at = std::ranges::find(s.components, name, &process::TComponentResult::name);
    if (at == s.components.end())
        throw std::out_of_range(name);
    return *at;
}

// The Rankine cycle's condenser cooled by a stream of water in place of the surroundings.
const TSolved& cooledRankine() {
    return solved("steam-boiler-rankine.toml", "cooled by water", [](TPlantDescription& plant) {
        process::TStreamDescription cooling, warm;
        cooling.name = "cooling water";
        cooling.fluid = warm.fluid = process::TFluid::water;
        cooling.T = 288.15;
        cooling.p = 200;
        cooling.massFlow = 1200;
        warm.name = "warm water";
        plant.streams.push_back(cooling);
        plant.streams.push_back(warm);
        auto condenser =
            std::ranges::find(plant.components, "condenser", &process::TComponentDescription::name);
        condenser->inlets.push_back("cooling water");
        condenser->outlets.push_back("warm water");
    });
}

const std::vector<std::string> kExamples = {"cgam.toml", "steam-boiler-rankine.toml", "combined-cycle.toml",
                                            "regenerative-gas-turbine.toml"};

// --- The Grassmann diagram -----------------------------------------------------------------------

struct TExtent {
    double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
    double width() const { return xHigh - xLow; }
    double height() const { return yHigh - yLow; }
};

TExtent extentOf(const figures::TPath& path) {
    TExtent e;
    for (const figures::TPoint& p : path.points) {
        e.xLow = std::min(e.xLow, p.x);
        e.xHigh = std::max(e.xHigh, p.x);
        e.yLow = std::min(e.yLow, p.y);
        e.yHigh = std::max(e.yHigh, p.y);
    }
    return e;
}

// The bands, told apart by where they lie: the fuel's the leftmost (as tall as it is wide), the
// products' the rightmost (as tall), the others leave downwards (as wide): a component's by its
// item, the losses' without one.
TEST(ExergyFlow, BandsAreTheExergyTableToScale) {
    for (const std::string& file : kExamples) {
        SCOPED_TRACE(file);
        const TSolved& s = solved(file);
        const figures::TScene scene = figures::exergyFlow(s.plant, s.solution);
        std::vector<figures::TPath> bands;
        for (const figures::TShape& shape : scene.shapes)
            if (const auto* path = std::get_if<figures::TPath>(&shape); path && path->fill)
                bands.push_back(*path);
        ASSERT_GE(bands.size(), 3u);
        const auto byLeft = [](const figures::TPath& a, const figures::TPath& b) {
            return extentOf(a).xLow < extentOf(b).xLow;
        };
        const auto fuelAt = std::ranges::min_element(bands, byLeft);
        const auto productsAt = std::ranges::max_element(bands, byLeft);
        const figures::TPath &fuel = *fuelAt, &products = *productsAt;
        const process::TPlantTable& table = s.solution.table;
        const double fuelWidth = extentOf(fuel).height();
        const double scale = fuelWidth / table.exF;
        const double tolerance = 1e-6 * fuelWidth;
        EXPECT_NEAR(extentOf(products).height(), scale * table.exP, tolerance);

        double sum = extentOf(products).height();
        int losses = 0;
        for (auto band = bands.begin(); band != bands.end(); ++band) {
            if (band == fuelAt || band == productsAt)
                continue;
            const double width = extentOf(*band).width();
            sum += width;
            if (band->item.empty()) {
                ++losses;
                EXPECT_NEAR(width, scale * table.exL, tolerance);
                continue;
            }
            ASSERT_EQ(band->item.substr(0, 10), "component:");
            const std::string name = band->item.substr(10);
            const auto row = std::ranges::find(table.rows, name, &process::TPlantRow::name);
            ASSERT_NE(row, table.rows.end()) << name;
            EXPECT_NEAR(width, scale * row->exergy.exD, tolerance) << name;
        }
        EXPECT_EQ(losses, 1);
        EXPECT_EQ(bands.size(), table.rows.size() + 3); // every component, the losses, fuel and products
        EXPECT_NEAR(sum, fuelWidth, tolerance);
    }
}

// --- Temperature against heat --------------------------------------------------------------------

// The profiles end on the streams' temperatures at both ends (a condenser's cold side at the
// ambient T, or on its cooling stream's), span the components' heat end to end, and rise from the
// cold end to the hot one on both sides.
TEST(TemperatureHeat, ProfilesEndOnTheStreamsAndSpanTheHeat) {
    std::vector<std::pair<std::string, const TSolved*>> plants{{"cooled by water", &cooledRankine()}};
    for (const std::string& file : kExamples)
        plants.emplace_back(file, &solved(file));
    for (const auto& [name, plant] : plants) {
        SCOPED_TRACE(name);
        const TSolved& s = *plant;
        for (const process::TExchangerProfile& profile : process::exchangerProfiles(s.plant, s.solution)) {
            SCOPED_TRACE(profile.name);
            double Q = 0;
            for (const process::TSectionProfile& section : profile.sections) {
                SCOPED_TRACE(section.component);
                const process::TComponentResult& c = component(s.solution, section.component);
                EXPECT_NEAR(section.QStart, Q, 1e-9 * profile.heat);
                EXPECT_NEAR(section.QEnd - section.QStart, *c.heat, 1e-9 * *c.heat);
                Q = section.QEnd;
                const process::TProfilePoint& cold = section.points.front();
                const process::TProfilePoint& hot = section.points.back();
                EXPECT_EQ(cold.Q, section.QStart);
                EXPECT_NEAR(hot.Q, section.QEnd, 1e-9 * profile.heat);
                EXPECT_NEAR(cold.THot, stream(s.solution, c.outlets[0]).T, 1e-9);
                EXPECT_NEAR(hot.THot, stream(s.solution, c.inlets[0]).T, 1e-9);
                const double TAmbient = s.plant.ambientT;
                EXPECT_NEAR(cold.TCold, c.inlets.size() > 1 ? stream(s.solution, c.inlets[1]).T : TAmbient,
                            1e-9);
                EXPECT_NEAR(hot.TCold, c.outlets.size() > 1 ? stream(s.solution, c.outlets[1]).T : TAmbient,
                            1e-9);
                for (std::size_t i = 1; i < section.points.size(); ++i) {
                    const process::TProfilePoint &a = section.points[i - 1], &b = section.points[i];
                    EXPECT_LT(a.Q, b.Q);
                    EXPECT_LE(a.THot, b.THot + 1e-9);
                    EXPECT_LE(a.TCold, b.TCold + 1e-9);
                    EXPECT_GT(b.THot, b.TCold) << "crossed at " << b.Q << " kW";
                }
            }
            EXPECT_NEAR(Q, profile.heat, 1e-9 * profile.heat);
        }
    }
}

// A panel per exchanger in the plant's order, a boiler's sections joined along their gas path
// (the furnace's evaporator first in the boiler of steam-boiler-rankine), whichever section named.
TEST(TemperatureHeat, BoilerSectionsShareAPanel) {
    const struct {
        const char* file;
        const char* component;
        std::vector<std::string> panels;
    } cases[] = {
        {"cgam.toml", "", {"APH", "boiler: EV, EC"}},
        {"cgam.toml", "EC", {"boiler: EV, EC"}},
        {"steam-boiler-rankine.toml", "", {"boiler: evaporator, superheater, economizer", "condenser"}},
        {"combined-cycle.toml", "condenser", {"condenser"}},
        {"regenerative-gas-turbine.toml", "", {"recuperator"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.component);
        const TSolved& s = solved(c.file);
        std::vector<std::string> panels;
        for (const process::TExchangerProfile& profile :
             process::exchangerProfiles(s.plant, s.solution, c.component))
            panels.push_back(profile.name);
        EXPECT_EQ(panels, c.panels);
    }
}

// The combined cycle's evaporator is given a pinch of 10 K: with the economizer's approach a
// micro-kelvin (0 leaves the solver no slope) the water enters it saturated, and the smallest gap
// of the whole boiler is that pinch, where the water starts boiling. With the economizer's 5 K the water
// warms in the evaporator first, and the gap there can only be wider.
TEST(TemperatureHeat, SmallestGapIsThePinchGiven) {
    const TSolved& saturated = solved("combined-cycle.toml", "saturated feed", [](TPlantDescription& plant) {
        std::ranges::find(plant.components, "economizer", &process::TComponentDescription::name)
            ->parameters["approach"] = 1e-6;
    });
    const std::vector<process::TExchangerProfile> profiles =
        process::exchangerProfiles(saturated.plant, saturated.solution, "evaporator");
    ASSERT_EQ(profiles.size(), 1u);
    const process::TExchangerProfile& boiler = profiles[0];
    EXPECT_EQ(boiler.name, "boiler: superheater, evaporator, economizer");
    ASSERT_EQ(boiler.sections.size(), 3u);
    EXPECT_NEAR(boiler.pinch.gap(), 10, 1e-6);
    EXPECT_NEAR(boiler.pinch.Q, boiler.sections[1].QStart, 1e-6 * boiler.heat);
    EXPECT_EQ(boiler.sections[1].component, "evaporator");

    const TSolved& subcooled = solved("combined-cycle.toml");
    const process::TExchangerProfile warmed =
        process::exchangerProfiles(subcooled.plant, subcooled.solution, "economizer").at(0);
    EXPECT_GE(warmed.pinch.gap(), 10 - 1e-6);
    EXPECT_EQ(warmed.pinchComponent, "evaporator");

    // The scene marks it.
    const figures::TScene scene =
        figures::temperatureHeat(saturated.plant, saturated.solution, "superheater");
    EXPECT_TRUE(std::ranges::any_of(scene.shapes, [](const figures::TShape& shape) {
        const auto* text = std::get_if<figures::TText>(&shape);
        return text && text->text == "pinch 10.0 K";
    }));
}

// The evaporator boils its water at the saturation T of its constant pressure: the profile has the
// point where boiling starts, and stays there up to the saturated steam.
TEST(TemperatureHeat, WaterBoilsAtItsSaturationTemperature) {
    for (const char* file : {"combined-cycle.toml", "steam-boiler-rankine.toml"}) {
        SCOPED_TRACE(file);
        const TSolved& s = solved(file);
        const process::TExchangerProfile boiler =
            process::exchangerProfiles(s.plant, s.solution, "evaporator").at(0);
        const auto evaporator =
            std::ranges::find(boiler.sections, "evaporator", &process::TSectionProfile::component);
        ASSERT_NE(evaporator, boiler.sections.end());
        const double TSat = water::saturationTemperature(stream(s.solution, evaporator->coldInlet).p);
        const auto boiling =
            std::ranges::find_if(evaporator->points, [&](const process::TProfilePoint& point) {
                return std::fabs(point.TCold - TSat) < 1e-6;
            });
        ASSERT_NE(boiling, evaporator->points.end());
        EXPECT_GT(boiling - evaporator->points.begin(), 0) << "the water enters below saturation";
        for (auto point = boiling; point != evaporator->points.end(); ++point)
            EXPECT_NEAR(point->TCold, TSat, 1e-6);
    }
}

// An economizer's approach: its water outlet's T below saturation, as the plant gave it.
TEST(TemperatureHeat, ApproachIsTheOneGiven) {
    const struct {
        const char* file;
        const char* economizer;
        double approach;
    } cases[] = {{"cgam.toml", "EC", 15},
                 {"combined-cycle.toml", "economizer", 5},
                 {"steam-boiler-rankine.toml", "economizer", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TSolved& s = solved(c.file);
        const process::TExchangerProfile boiler =
            process::exchangerProfiles(s.plant, s.solution, c.economizer).at(0);
        const auto section =
            std::ranges::find(boiler.sections, c.economizer, &process::TSectionProfile::component);
        ASSERT_NE(section, boiler.sections.end());
        EXPECT_EQ(section->approachName, "approach to saturation");
        ASSERT_TRUE(section->approach);
        EXPECT_NEAR(section->approach->gap(), c.approach, 1e-6);
    }
}

// A plant with no exchanger, or a component that is none or not there, named.
TEST(TemperatureHeat, RefusesWhatIsNoExchanger) {
    const TSolved& cgam = solved("cgam.toml");
    TPlantSolution machines = cgam.solution;
    std::erase_if(machines.components,
                  [](const process::TComponentResult& c) { return process::isExchanger(c.type); });
    const int line =
        std::ranges::find(cgam.plant.components, "AC", &process::TComponentDescription::name)->line;
    const struct {
        const TPlantSolution* solution;
        const char* component;
        std::string message;
    } cases[] = {
        {&machines, "", "The T-Q diagram: the plant has no heat exchanger, boiler section or condenser"},
        {&cgam.solution, "HRSG", "The T-Q diagram: no component is named 'HRSG'"},
        {&cgam.solution, "AC",
         "compressor AC (line " + std::to_string(line) +
             "): the T-Q diagram shows an exchanger, a boiler section or a condenser, not a compressor"},
    };
    for (const auto& c : cases) {
        try {
            figures::temperatureHeat(cgam.plant, *c.solution, c.component);
            ADD_FAILURE() << c.message;
        } catch (const process::PlantError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// --- Temperature against entropy -----------------------------------------------------------------

// Each point of the dome is a saturated state of IF97: the saturated liquid's (or vapour's)
// entropy at its T's saturation pressure, found back from (p, s); the lines meet at the critical
// point; the saturation line itself round-trips and has IF97's published 100 °C.
TEST(TemperatureEntropy, DomeLiesOnTheSaturationLine) {
    const process::TSaturationDome dome = process::saturationDome();
    for (const auto& [points, quality] : {std::pair{&dome.liquid, 0.0}, std::pair{&dome.vapour, 1.0}}) {
        ASSERT_GE(points->size(), 50u);
        EXPECT_EQ(points->front().T, water::kRange.TMin);
        EXPECT_EQ(points->back().T, water::kCriticalTemperature);
        EXPECT_NEAR(points->back().s, 4.41202148223476, 1e-6); // IF97's critical entropy
        for (std::size_t i = 0; i + 1 < points->size(); ++i) {
            const process::TStatePoint& point = (*points)[i];
            const double p = water::saturationPressure(point.T);
            EXPECT_NEAR(water::saturationTemperature(p), point.T, 1e-9 * point.T);
            const water::TWaterState state = water::waterFromPs(p, point.s);
            EXPECT_NEAR(state.T, point.T, 1e-7 * point.T) << point.s;
            // On the line itself IF97 may answer the single phase, at the same T.
            if (state.x) {
                EXPECT_NEAR(*state.x, quality, 1e-6) << point.T;
            }
        }
    }
    EXPECT_NEAR(water::saturationPressure(373.15), 101.418, 0.001);
}

// The water cycles' processes: one per component that carries water; each from its inlet's state
// to its outlet's; a condenser's wet steam condenses at its saturation T, an evaporator boils at
// its own.
TEST(TemperatureEntropy, ProcessesJoinTheStatesThroughTheDome) {
    const TSolved& s = solved("steam-boiler-rankine.toml");
    const process::TWaterCycle cycle = process::waterCycle(s.solution);
    EXPECT_EQ(cycle.states.size(), 6u);
    std::vector<std::string> components;
    for (const process::TWaterProcess& process : cycle.processes) {
        SCOPED_TRACE(process.component);
        components.push_back(process.component);
        const process::TStreamResult &from = stream(s.solution, process.from),
                                     &to = stream(s.solution, process.to);
        EXPECT_EQ(process.points.front().s, from.s);
        EXPECT_EQ(process.points.front().T, from.T);
        EXPECT_EQ(process.points.back().s, to.s);
        EXPECT_EQ(process.points.back().T, to.T);
        if (process.component == "condenser") {
            for (const process::TStatePoint& point : process.points)
                EXPECT_NEAR(point.T, water::saturationTemperature(from.p), 1e-6);
        }
        if (process.component == "evaporator") {
            const double TSat = water::saturationTemperature(from.p);
            EXPECT_GE(std::ranges::count_if(
                          process.points,
                          [&](const process::TStatePoint& p) { return std::fabs(p.T - TSat) < 1e-6; }),
                      10);
        }
    }
    EXPECT_EQ(components, (std::vector<std::string>{"evaporator", "superheater", "economizer", "turbine",
                                                    "condenser", "pump"}));

    const figures::TScene scene = figures::temperatureEntropy(s.plant, s.solution);
    for (const process::TWaterStatePoint& state : cycle.states)
        EXPECT_TRUE(std::ranges::any_of(scene.shapes, [&](const figures::TShape& shape) {
            const auto* path = std::get_if<figures::TPath>(&shape);
            return path && path->item == "stream:" + state.stream;
        })) << state.stream;
}

TEST(TemperatureEntropy, RefusesAPlantWithoutWater) {
    const TSolved& s = solved("regenerative-gas-turbine.toml");
    try {
        figures::temperatureEntropy(s.plant, s.solution);
        ADD_FAILURE() << "drawn";
    } catch (const process::PlantError& e) {
        EXPECT_STREQ(e.what(), "The T-s diagram: the plant has no water stream");
    }
}

} // namespace
