// The plant's exergy costs: a three-component plant worked on paper, the balances and rules that
// hold for every component and plant whatever their numbers, the CGAM's cost model, the report,
// and the message of every fault of the economics, the prices and the purchase costs.
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "process/PlantSolver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace process;

constexpr double kGJPerKWh = 0.0036; // 1 kW for an hour

TPlantSolution solved(const std::string& text) { return solvePlant(io::parsePlantText(text, "costs.toml")); }

template <class T> const T& named(const std::vector<T>& items, const std::string& name) {
    for (const T& item : items)
        if (item.name == name)
            return item;
    throw std::out_of_range(name);
}

// The text with `lines` added under each component's header ("[components.AC]").
std::string withKeys(std::string text, const std::map<std::string, std::string>& lines) {
    for (const auto& [component, added] : lines) {
        const std::string header = "[components." + component + "]\n";
        const std::size_t at = text.find(header);
        if (at == std::string::npos)
            throw std::out_of_range(component);
        text.insert(at + header.size(), added + "\n");
    }
    return text;
}

// Hot gas bought at 5 per GJ of exergy heats compressed air, which a turbine expands to the
// ambient; the turbine drives the compressor, and the net power is the one product.
const std::string kHeatedAirTurbine = R"toml(
[ambient]
T = 298.15
p = 101.325

[plant]
fuel = ["h1"]

[economics]
crf = 0.1
maintenance = 1.2
hours = 6000
currency = "EUR"

[streams]
a1 = { mix = "N2=0.79,O2=0.21", T = 298.15, p = 101.325, n = 1 }
a2 = {}
a3 = {}
a4 = { p = 101.325 }
h1 = { mix = "N2=0.79,O2=0.21", T = 1300, p = 101.325, n = 2, cost = 5 }
h2 = {}

[components.AC]
type = "compressor"
inlet = "a1"
outlet = "a2"
pressure_ratio = 8
efficiency = 0.85
Z = 1e6

[components.HX]
type = "heat_exchanger"
hot_inlet = "h1"
hot_outlet = "h2"
cold_inlet = "a2"
cold_outlet = "a3"
effectiveness = 0.8
Z = 2e6

[components.GT]
type = "gas_turbine"
inlet = "a3"
outlet = "a4"
efficiency = 0.88
Z = 3e6
)toml";

// On paper, with W and E the solved powers and exergy rates, costs per hour and c per GJ:
//   Ż = Z·CRF·φ/hours = Z·0.1·1.2/6000 = 2e-5·Z: AC 20, HX 40, GT 60.
//   Entering: Ċ_a1 = 0 (from the surroundings), Ċ_h1 = 5·E_h1·0.0036.
//   Leaving as no product: Ċ_a4 = Ċ_h2 = 0 (these replace the F rules of GT and of HX's hot side).
//   Balances: Ċ_a2 = Ċ_W,AC + 20; Ċ_a3 = Ċ_h1 + Ċ_a2 + 40; Ċ_W,GT = Ċ_a3 + 60.
//   Power: Ċ_W,AC = c_W·W_AC, Ċ_W,GT = c_W·W_GT, hence c_W·(W_GT − W_AC) = Ċ_h1 + 120:
//   the net power bears the fuel and every Ż, c_W = (Ċ_h1 + 120)/(W_net·0.0036).
TEST(PlantCosts, ThreeComponentPlantAsWorkedOnPaper) {
    const TPlantSolution s = solved(kHeatedAirTurbine);
    ASSERT_TRUE(s.costs);
    const TPlantCosts& costs = *s.costs;
    EXPECT_EQ(costs.currency, "EUR");
    const double Wac = *named(s.components, "AC").power, Wgt = *named(s.components, "GT").power;
    const auto E = [&](const char* name) { return named(s.streams, name).exTotal; };
    const auto C = [&](const char* name) { return named(costs.streams, name).C; };

    const double Ch1 = 5 * E("h1") * kGJPerKWh;
    const double cW = (Ch1 + 120) / ((Wgt - Wac) * kGJPerKWh);
    const double Ca2 = cW * Wac * kGJPerKWh + 20;
    const double Ca3 = Ch1 + Ca2 + 40;
    const std::vector<std::pair<const char*, double>> streams{{"a1", 0},   {"h1", Ch1}, {"a2", Ca2},
                                                              {"a3", Ca3}, {"a4", 0},   {"h2", 0}};
    for (const auto& [name, expected] : streams) {
        EXPECT_NEAR(C(name), expected, 1e-9 * Ch1) << name;
        if (expected > 0) {
            EXPECT_NEAR(named(costs.streams, name).c, expected / (E(name) * kGJPerKWh), 1e-9 * cW) << name;
        }
    }
    EXPECT_NEAR(named(costs.streams, "h1").c, 5, 1e-12);
    // The turbine's power at the pooled c closes its own balance.
    EXPECT_NEAR(cW * Wgt * kGJPerKWh, Ca3 + 60, 1e-9 * Ca3);

    const TComponentCost& ac = named(costs.components, "AC");
    EXPECT_NEAR(ac.Z, 20, 1e-12);
    EXPECT_NEAR(ac.cF, cW, 1e-9 * cW);
    EXPECT_NEAR(ac.cP, Ca2 / ((E("a2") - E("a1")) * kGJPerKWh), 1e-9 * cW);
    EXPECT_NEAR(ac.CD, cW * named(s.components, "AC").exergy.exD * kGJPerKWh, 1e-9 * Ch1);
    EXPECT_NEAR(ac.r, (ac.cP - ac.cF) / ac.cF, 1e-12);
    EXPECT_NEAR(ac.f, 20 / (20 + ac.CD), 1e-12);
    const TComponentCost& hx = named(costs.components, "HX");
    EXPECT_NEAR(hx.CF, Ch1, 1e-9 * Ch1); // its hot outlet costs 0
    EXPECT_NEAR(hx.cF, Ch1 / ((E("h1") - E("h2")) * kGJPerKWh), 1e-9 * cW);
    const TComponentCost& gt = named(costs.components, "GT");
    EXPECT_NEAR(gt.CP, cW * Wgt * kGJPerKWh, 1e-9 * Ch1);

    ASSERT_EQ(costs.products.size(), 1u);
    EXPECT_EQ(costs.products[0].name, "net power");
    EXPECT_NEAR(costs.products[0].c, cW, 1e-9 * cW);
    EXPECT_NEAR(costs.products[0].C, Ch1 + 120, 1e-9 * Ch1);
    EXPECT_NEAR(costs.CFuel, Ch1, 1e-9 * Ch1);
    EXPECT_NEAR(costs.Z, 120, 1e-9);
}

// A gas turbine whose compressed air is split: part burns, part bypasses the chamber and cools the
// gas in a mixer before the turbine; the exhaust raises steam through a boiler section.
const std::string kBypassPlant = R"toml(
[plant]
fuel = ["f"]
product_gains = [["s2", "s1"]]

[economics]
interest = 0.08
life = 20
hours = 7500

[streams]
a1 = { mix = "air", T = 298.15, p = 101.325, n = 1 }
a2 = {}
b1 = {}
b2 = {}
f = { mix = "CH4", T = 298.15, p = 2000, n = 0.02, cost_lhv = 4 }
g1 = {}
g2 = {}
g3 = {}
g4 = { p = 101.325 }
s1 = { fluid = "water", T = 298.15, p = 1000, m = 1 }
s2 = { fluid = "water" }

[components.AC]
type = "compressor"
inlet = "a1"
outlet = "a2"
pressure_ratio = 10
efficiency = 0.86
cost_function = "39.5 * m_inlet / (0.9 - efficiency) * pressure_ratio * ln(pressure_ratio)"

[components.S]
type = "splitter"
inlet = "a2"
outlets = ["b1", "b2"]
fraction = 0.8
Z = 1e4

[components.CC]
type = "combustion_chamber"
oxidant = "b1"
fuel = "f"
outlet = "g1"
Z = 2e5

[components.M]
type = "mixer"
inlets = ["g1", "b2"]
outlet = "g2"
Z = 1e4

[components.GT]
type = "gas_turbine"
inlet = "g2"
outlet = "g3"
efficiency = 0.88
cost_function = "266.3 * m_inlet / (0.92 - efficiency) * ln(p_inlet / p_outlet)"

[components.EC]
type = "economizer"
gas_inlet = "g3"
gas_outlet = "g4"
water_inlet = "s1"
water_outlet = "s2"
approach = 20
cost_function = "3650 * (heat / dT_lm)^0.8"
)toml";

std::string exampleText(const std::string& file) {
    std::ifstream in(std::string(ZANDRIL_EXAMPLES_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The combined cycle of examples/ with costs: two turbines that pool their power, the boiler's
// three sections, and a condenser cooled by river water that leaves the plant.
std::string combinedCycleWithCosts() {
    std::string plant = "[economics]\ncrf = 0.15\nhours = 8000\n\n" + exampleText("combined-cycle.toml");
    const std::string gas = "p = 3000\n";
    plant.insert(plant.find(gas) + gas.size(), "cost_lhv = 5\n");
    plant += "\n[streams.cw1]\nfluid = \"water\"\nT = 288.15\np = 200\n"
             "[streams.cw2]\nfluid = \"water\"\nT = 298.15\n";
    return withKeys(plant, {{"compressor", "Z = 8e6"},
                            {"combustor", "Z = 1e6"},
                            {"\"gas turbine\"", "cost_function = \"266.3 * m_inlet / (0.92 - efficiency) * "
                                                "ln(p_inlet / p_outlet)\""},
                            {"superheater", "cost_function = \"3650 * (heat / dT_lm)^0.8\""},
                            {"evaporator", "Z = 6e6"},
                            {"economizer", "Z = 3e6"},
                            {"\"steam turbine\"", "cost_function = \"5000 * power^0.7\""},
                            {"condenser", "cooling_inlet = \"cw1\"\ncooling_outlet = \"cw2\"\n"
                                          "cost_function = \"280 * heat / dT_lm\""},
                            {"pump", "Z = 2e5"}});
}

// Whatever the plant: each component's cost balance (C_P = C_F + Ż, by the fuel and product each
// type defines), its auxiliary rules, the streams entering and leaving, and the plant's balance.
TEST(PlantCosts, BalancesAndRulesHoldInEveryComponent) {
    const std::vector<std::pair<std::string, std::string>> plants{
        {"heated air turbine", kHeatedAirTurbine},
        {"bypass", kBypassPlant},
        {"combined cycle", combinedCycleWithCosts()},
        {"cgam", exampleText("cgam-costs.toml")},
    };
    for (const auto& [title, text] : plants) {
        SCOPED_TRACE(title);
        const TPlantDescription plant = io::parsePlantText(text, title);
        const TPlantSolution s = solvePlant(plant);
        ASSERT_TRUE(s.costs);
        const TPlantCosts& costs = *s.costs;
        const double scale = costs.CFuel + costs.Z;
        ASSERT_GT(scale, 0);
        const auto c = [&](const std::string& name) { return named(costs.streams, name).c; };
        const auto C = [&](const std::string& name) { return named(costs.streams, name).C; };

        std::map<std::string, int> enters, leaves;
        for (const TComponentDescription& d : plant.components) {
            for (const std::string& in : d.inlets)
                ++enters[in];
            for (const std::string& out : d.outlets)
                ++leaves[out];
        }
        std::vector<std::string> products;
        for (const TStreamGain& gain : plant.exergy.productGains)
            products.push_back(gain.to);
        const auto wasted = [&](const std::string& name) {
            return leaves[name] && !enters[name] && std::ranges::find(products, name) == products.end();
        };

        for (const TStreamCost& stream : costs.streams) {
            EXPECT_GE(stream.C, 0) << stream.name;
            const TStreamDescription& d = named(plant.streams, stream.name);
            const TStreamResult& r = named(s.streams, stream.name);
            if (enters[stream.name] && !leaves[stream.name] && !d.cost && !d.costLhv) {
                EXPECT_EQ(stream.C, 0) << stream.name;
            }
            if (d.cost) {
                EXPECT_NEAR(stream.C, *d.cost * r.exTotal * kGJPerKWh, 1e-12 * scale) << stream.name;
            }
            if (wasted(stream.name)) {
                EXPECT_EQ(stream.C, 0) << stream.name;
            }
        }

        double givenPower = 0, givenCost = 0;
        for (const TComponentDescription& d : plant.components) {
            SCOPED_TRACE(d.name);
            const TComponentCost& k = named(costs.components, d.name);
            EXPECT_NEAR(k.CP, k.CF + k.Z, 1e-9 * scale);
            EXPECT_GE(k.Z, 0);
            EXPECT_GE(k.CD, 0);
            switch (d.type) {
            case TComponentType::gasTurbine:
            case TComponentType::steamTurbine:
                if (!wasted(d.outlets[0])) {
                    EXPECT_NEAR(c(d.outlets[0]), c(d.inlets[0]), 1e-9 * c(d.inlets[0]));
                }
                givenPower += *named(s.components, d.name).power;
                givenCost += k.CP;
                break;
            case TComponentType::heatExchanger:
            case TComponentType::economizer:
            case TComponentType::evaporator:
            case TComponentType::superheater:
            case TComponentType::condenser: {
                // The hot side (a condenser's cooling water) leaves at its inlet's c.
                const bool condenser = d.type == TComponentType::condenser;
                const std::string& out = d.outlets[condenser ? 1 : 0];
                const std::string& in = d.inlets[condenser ? 1 : 0];
                if (!wasted(out)) {
                    EXPECT_NEAR(c(out), c(in), 1e-9 * std::max(c(in), 1.0));
                }
                break;
            }
            case TComponentType::splitter:
                for (const std::string& out : d.outlets) {
                    EXPECT_NEAR(c(out), c(d.outlets[0]), 1e-9 * c(d.outlets[0]));
                }
                EXPECT_NEAR(C(d.inlets[0]) + k.Z, C(d.outlets[0]) + C(d.outlets[1]), 1e-9 * scale);
                break;
            default:
                break;
            }
        }
        // Every consumer pays the turbines' average c, and so does the net power.
        const double power = givenCost / (givenPower * kGJPerKWh);
        for (const TComponentDescription& d : plant.components)
            if (d.type == TComponentType::compressor || d.type == TComponentType::pump) {
                EXPECT_NEAR(named(costs.components, d.name).cF, power, 1e-9 * power) << d.name;
            }
        EXPECT_NEAR(named(costs.products, "net power").c, power, 1e-9 * power);

        double productsC = 0;
        for (const TProductCost& p : costs.products)
            productsC += p.C;
        EXPECT_NEAR(productsC, costs.CProducts, 1e-9 * scale);
        EXPECT_NEAR(costs.CProducts, costs.CFuel + costs.Z, 1e-9 * scale);
        EXPECT_LT(std::fabs(costs.residual), 1e-9);
    }
}

TEST(PlantCosts, ReaderTakesEconomicsPricesAndPurchaseCosts) {
    const TPlantDescription plant = io::parsePlantText(kBypassPlant, "costs.toml");
    ASSERT_TRUE(plant.economics);
    EXPECT_EQ(plant.economics->interest, 0.08);
    EXPECT_EQ(plant.economics->life, 20);
    EXPECT_EQ(plant.economics->hours, 7500);
    EXPECT_EQ(plant.economics->maintenance, 1);
    EXPECT_EQ(plant.economics->currency, "");
    EXPECT_EQ(plant.economics->line, 6);
    EXPECT_EQ(named(plant.streams, "f").costLhv, 4);
    EXPECT_FALSE(named(plant.streams, "f").cost);
    EXPECT_EQ(named(plant.components, "S").purchaseCost, 1e4);
    const TComponentDescription& ac = named(plant.components, "AC");
    EXPECT_FALSE(ac.purchaseCost);
    EXPECT_EQ(ac.costFunction, "39.5 * m_inlet / (0.9 - efficiency) * pressure_ratio * ln(pressure_ratio)");
    EXPECT_EQ(ac.costFunctionLine, 30);
    EXPECT_EQ(solvePlant(plant).costs->currency, "units");
}

TEST(PlantCosts, CapitalRecoveryFactorOfAnInterestAndALife) {
    const auto crf = [](std::optional<double> given, std::optional<double> interest,
                        std::optional<double> life) {
        TEconomics economics;
        economics.crf = given;
        economics.interest = interest;
        economics.life = life;
        return economics.capitalRecovery();
    };
    // Published factors (compound-interest tables): 10 % over 10 years, 8 % over 20 years.
    EXPECT_NEAR(crf({}, 0.1, 10), 0.16275, 5e-6);
    EXPECT_NEAR(crf({}, 0.08, 20), 0.10185, 5e-6);
    EXPECT_DOUBLE_EQ(crf({}, 0, 25), 0.04);
    EXPECT_DOUBLE_EQ(crf(0.182, {}, {}), 0.182);
}

TEST(PlantCosts, NoEconomicsNoCosts) {
    std::string text = kHeatedAirTurbine;
    text.erase(text.find("[economics]"), text.find("[streams]") - text.find("[economics]"));
    const TPlantSolution s = solved(text);
    EXPECT_FALSE(s.costs);
    EXPECT_EQ(io::jsonText(io::plantReport(s)).find("\"costs\""), std::string::npos);
}

// The CGAM with its cost model: the electricity is the turbine's c, the fuel's c is 4 per GJ of
// LHV over the methane's exergy per LHV, and every component's f lies where the study's does.
TEST(PlantCosts, CgamCostModel) {
    const TPlantSolution s = solved(exampleText("cgam-costs.toml"));
    ASSERT_TRUE(s.costs);
    const TPlantCosts& costs = *s.costs;
    EXPECT_EQ(costs.currency, "USD");
    // Methane: LHV 802.3 MJ/kmol, standard chemical exergy 831.65 MJ/kmol (Szargut's) and R·T0·ln(p/p0)
    // more at 1200 kPa.
    EXPECT_NEAR(named(costs.streams, "10").c,
                4 * 802.3 / (831.65 + 8.314462 * 298.15e-3 * std::log(1200 / 101.325)), 0.005);
    EXPECT_NEAR(named(costs.components, "CC").cF, named(costs.streams, "10").c, 1e-12);
    // The study's f: compressor 49.8 %, preheater 14.8 %, chamber 1.0 %, turbine 38.6 %.
    const std::vector<std::pair<const char*, double>> published{
        {"AC", 0.498}, {"APH", 0.148}, {"CC", 0.010}, {"GT", 0.386}};
    for (const auto& [name, f] : published) {
        EXPECT_NEAR(named(costs.components, name).f, f, 0.05) << name;
    }
}

TEST(PlantCosts, JsonHoldsTheFourTablesUnderCosts) {
    const std::string json = io::jsonText(io::plantReport(solved(kHeatedAirTurbine)));
    for (const char* key : {"\"costs\": {", "\"streams\": {", "\"components\": {", "\"products\": {",
                            "\"plant\": {", "\"C_fuel\"", "\"c_F\"", "\"residual\"", "\"net power\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    std::ostringstream table;
    io::writeReport(table, io::plantReport(solved(kHeatedAirTurbine)), io::Format::Table);
    EXPECT_NE(table.str().find("EUR/GJ"), std::string::npos);
    EXPECT_NE(table.str().find("Component costs"), std::string::npos);
}

// Each cost table alone, as --table asks for it; none for a plant without economics.
TEST(PlantCosts, EachCostTableAlone) {
    const TPlantSolution s = solved(kHeatedAirTurbine);
    const std::vector<std::pair<io::TPlantPart, std::string>> parts{
        {io::TPlantPart::streamCosts, "costs.streams"},
        {io::TPlantPart::componentCosts, "costs.components"},
        {io::TPlantPart::productCosts, "costs.products"},
        {io::TPlantPart::plantCosts, "costs.plant"},
    };
    for (const auto& [part, key] : parts) {
        const io::TReport report = io::plantReport(s, part);
        ASSERT_EQ(report.parts.size(), 1u) << key;
        EXPECT_EQ(report.parts[0].key, key);
    }
    EXPECT_EQ(io::plantReport(s, io::TPlantPart::plant).parts.size(), 2u); // the plant's and the solver's
    std::string text = kHeatedAirTurbine;
    text.erase(text.find("[economics]"), text.find("[streams]") - text.find("[economics]"));
    EXPECT_THROW(io::plantReport(solved(text), io::TPlantPart::componentCosts), PlantError);
}

// Every fault, by the text that replaces a line of the plant and the message's parts.
TEST(PlantCosts, EveryFaultNamesItsPlace) {
    struct TCase {
        const char* replace;
        const char* by;
        std::vector<const char*> message;
    };
    const std::vector<TCase> cases{
        {"Z = 1e6",
         "cost_function = \"39.5 * (m_inlet\"",
         {"compressor AC (line ", "cost_function '39.5 * (m_inlet'"}},
        {"Z = 1e6",
         "cost_function = \"2 * m_outlet + area\"",
         {"compressor AC (line ", "names 'area', not a variable", "m_inlet", "efficiency", "pressure_ratio"}},
        {"Z = 3e6",
         "cost_function = \"-power\"",
         {"gas_turbine GT (line ", "cost_function gives -", "0 or above"}},
        {"Z = 1e6", "cost_function = \"1 / (0.85 - efficiency)\"", {"compressor AC", "gives inf"}},
        {"Z = 2e6", "Z = -5", {"heat_exchanger HX", "Z is -5"}},
        {"Z = 2e6", "Z = 2e6\ncost_function = \"heat\"", {"heat_exchanger HX", "Z given with cost_function"}},
        {"crf = 0.1", "crf = 0.1\ninterest = 0.05", {"[economics] (line ", "crf given with interest"}},
        {"crf = 0.1", "interest = 0.05", {"[economics]", "give crf, or interest and life"}},
        {"crf = 0.1", "crf = 0", {"[economics]", "crf is 0"}},
        {"hours = 6000", "hours = 9000", {"[economics]", "hours is 9000"}},
        {"maintenance = 1.2", "maintenance = -1", {"[economics]", "maintenance is -1"}},
        {"n = 2, cost = 5", "n = 2, cost = 5, cost_lhv = 3", {"stream h1", "cost given with cost_lhv"}},
        {"n = 2, cost = 5", "n = 2, cost = -5", {"stream h1", "cost is -5"}},
        {"a4 = { p = 101.325 }", "a4 = { p = 101.325, cost = 1 }", {"stream a4", "enters the plant"}},
        // A compressor whose outlet leaves the plant as no product: nothing bears its cost.
        {"Z = 3e6\n",
         "Z = 3e6\n[streams.b1]\nmix = \"air\"\nT = 298.15\np = 101.325\nn = 0.01\n[streams.b2]\n"
         "[components.AC2]\ntype = \"compressor\"\ninlet = \"b1\"\noutlet = \"b2\"\npressure_ratio = 2\n"
         "efficiency = 0.8\n",
         {"compressor AC2", "'b2' leaves the plant and is no product"}},
        // Pure nitrogen below the ambient pressure: its flow exergy, negative, outweighs its
        // chemical exergy, so a price per exergy gives a negative cost.
        {"a1 = { mix = \"N2=0.79,O2=0.21\", T = 298.15, p = 101.325, n = 1 }",
         "a1 = { mix = \"N2\", T = 298.15, p = 60, n = 1, cost = 5 }",
         {"stream a1", "below 0"}},
    };
    for (const TCase& each : cases) {
        std::string text = kHeatedAirTurbine;
        const std::size_t at = text.find(each.replace);
        ASSERT_NE(at, std::string::npos) << each.replace;
        text.replace(at, std::string(each.replace).size(), each.by);
        try {
            solved(text);
            ADD_FAILURE() << "no fault for " << each.by;
        } catch (const PlantError& e) {
            for (const char* part : each.message)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                    << e.what() << "\n  lacks: " << part;
        }
    }
}

// A compressor with no turbine: the power it takes comes from outside the plant, at no known cost.
TEST(PlantCosts, PowerThatNoTurbineGivesIsRefused) {
    const std::string compressor = R"toml(
[plant]
fuel = ["h1"]
product_net_power = false
product_gains = [["a3", "a1"]]

[economics]
crf = 0.1

[streams]
a1 = { mix = "air", T = 298.15, p = 101.325, n = 1 }
a2 = {}
a3 = {}
h1 = { mix = "air", T = 1300, p = 101.325, n = 2, cost = 5 }
h2 = {}

[components]
AC = { type = "compressor", inlet = "a1", outlet = "a2", pressure_ratio = 4, efficiency = 0.85, Z = 1e5 }
HX = { type = "heat_exchanger", hot_inlet = "h1", hot_outlet = "h2", cold_inlet = "a2", cold_outlet = "a3", effectiveness = 0.8 }
)toml";
    try {
        solved(compressor);
        ADD_FAILURE() << "no fault";
    } catch (const PlantError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "compressor AC (line 18): it takes power that no turbine of the plant gives"),
                  std::string::npos)
            << e.what();
    }
}

// A closed loop of cooling water between a condenser's cooling side and an exchanger's hot side:
// each leaves at its inlet's cost per exergy, so the loop's cost is tied only to itself. The
// condensate is named a product (a gain of 0) so that the loop is all that is left undetermined.
TEST(PlantCosts, CostsThatNoEquationFixesAreNamed) {
    const std::string loop = R"toml(
[plant]
fuel = ["s1"]
product_net_power = false
product_gains = [["r2", "r1"], ["s2", "s2"]]

[economics]
crf = 0.1
hours = 8000

[streams]
s1 = { fluid = "water", p = 10, x = 1, m = 1, cost = 5 }
s2 = { fluid = "water", x = 0 }
cw1 = { fluid = "water", T = 300, m = 80 }
cw2 = { fluid = "water" }
r1 = { fluid = "water", T = 298.15, p = 200, m = 200 }
r2 = { fluid = "water" }

[components]
C = { type = "condenser", inlet = "s1", outlet = "s2", cooling_inlet = "cw1", cooling_outlet = "cw2" }
HX = { type = "heat_exchanger", hot_inlet = "cw2", hot_outlet = "cw1", cold_inlet = "r1", cold_outlet = "r2" }
)toml";
    try {
        solved(loop);
        ADD_FAILURE() << "no fault";
    } catch (const PlantError& e) {
        const std::string message = e.what();
        for (const char* part : {"not fixed by its cost balances at condenser C, heat_exchanger HX",
                                 "stream cw1, stream cw2", "a pump in the loop"})
            EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
    }
}

} // namespace
