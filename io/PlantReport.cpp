#include "io/PlantReport.h"

#include "mixture/TgmistE.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace io {

namespace {

using process::TFluid;

// The formats of the quantities, as the window formats their kind: temperatures as T, pressures as
// p, rates of energy and exergy with one decimal, ratios with four.
constexpr TNumberFormat kTemperature{12, 2};
constexpr TNumberFormat kPressure{12, 3};
constexpr TNumberFormat kFlow{12, 4};
constexpr TNumberFormat kRate{12, 1};
constexpr TNumberFormat kRatio{12, 4};
constexpr TNumberFormat kFraction{12, 6};
constexpr TNumberFormat kCount{12, 0};
constexpr TNumberFormat kResidual{12, 2, true};

TEntry number(std::string unit, double value, TNumberFormat format) {
    return {.unit = std::move(unit), .value = value, .format = format};
}

TEntry text(std::string value) { return {.value = std::move(value)}; }

TEntry none() { return {}; }

TEntry named(std::string key, TEntry entry) {
    entry.key = std::move(key);
    return entry;
}

TEntry optionalRate(const std::optional<double>& value) {
    return value ? number("kW", *value, kRate) : none();
}

TEntry composition(const TComposition& c) {
    TEntry group{.key = "composition"};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (c[i] != 0)
            group.members.push_back(
                {.key = std::string(kCatalogue[i].name), .value = c[i], .format = kFraction});
    return group;
}

TReportPart streamTable(const std::vector<process::TStreamResult>& streams) {
    TReportPart part{.key = "streams", .title = "Streams", .isTable = true};
    part.table.columns = {"stream", "fluid", "T",       "p",       "m",        "n",          "h",
                          "s",      "x",     "ex_flow", "ex_chem", "ex_total", "composition"};
    for (const process::TStreamResult& s : streams) {
        const bool gas = s.fluid == TFluid::gas;
        part.table.rows.push_back({
            text(s.name),
            text(gas ? "gas" : "water"),
            number("K", s.T, kTemperature),
            number("kPa", s.p, kPressure),
            number("kg/s", s.massFlow, kFlow),
            number("kmol/s", s.molarFlow, kFlow),
            // As gasprops state and gasprops water write them.
            gas ? number("kJ/kmol", s.h, {12, 1}) : number("kJ/kg", s.h, {12, 3}),
            gas ? number("kJ/kmolK", s.s, {12, 2}) : number("kJ/kgK", s.s, {12, 5}),
            s.quality ? number("", *s.quality, kRatio) : none(),
            number("kW", s.exFlow, kRate),
            number("kW", s.exChem, kRate),
            number("kW", s.exTotal, kRate),
            gas ? composition(s.composition) : none(),
        });
    }
    return part;
}

TReportPart componentTable(const std::vector<process::TComponentResult>& components,
                           const process::TPlantTable& table) {
    TReportPart part{.key = "components", .title = "Components", .isTable = true};
    part.table.columns = {"component", "type", "inlets", "outlets", "power", "heat",
                          "ex_F",      "ex_P", "ex_D",   "epsilon", "y_D",   "y_D_star"};
    for (const process::TComponentResult& c : components) {
        const auto row = std::ranges::find(table.rows, c.name, &process::TPlantRow::name);
        const bool inTable = row != table.rows.end();
        part.table.rows.push_back({
            text(c.name),
            text(std::string(process::componentTypeName(c.type))),
            {.value = c.inlets},
            {.value = c.outlets},
            optionalRate(c.power),
            optionalRate(c.heat),
            number("kW", c.exergy.exF, kRate),
            number("kW", c.exergy.exP, kRate),
            number("kW", c.exergy.exD, kRate),
            number("", c.exergy.epsilon, kRatio),
            inTable ? number("", row->yD, kRatio) : none(),
            inTable ? number("", row->yDStar, kRatio) : none(),
        });
    }
    return part;
}

// --- Costs ---

constexpr TNumberFormat kMoney{12, 2};

// A cost, or none where it has no meaning (a cost per exergy of no exergy).
TEntry money(const std::string& unit, double value, TNumberFormat format = kMoney) {
    return std::isfinite(value) ? number(unit, value, format) : none();
}

// The exergy costs as four parts, "costs.streams", "costs.components", "costs.products" and
// "costs.plant": in json the members of one object "costs".
std::vector<TReportPart> costParts(const process::TPlantCosts& costs) {
    const std::string perGJ = costs.currency + "/GJ", perHour = costs.currency + "/h";
    TReportPart streams{.key = "costs.streams", .title = "Stream costs", .isTable = true};
    streams.table.columns = {"stream", "c", "C"};
    for (const process::TStreamCost& s : costs.streams)
        streams.table.rows.push_back({text(s.name), money(perGJ, s.c), money(perHour, s.C)});
    TReportPart components{.key = "costs.components", .title = "Component costs", .isTable = true};
    components.table.columns = {"component", "Z", "c_F", "c_P", "C_F", "C_P", "C_D", "r", "f"};
    for (const process::TComponentCost& c : costs.components)
        components.table.rows.push_back(
            {text(c.name), money(perHour, c.Z), money(perGJ, c.cF), money(perGJ, c.cP), money(perHour, c.CF),
             money(perHour, c.CP), money(perHour, c.CD), money("", c.r, kRatio), money("", c.f, kRatio)});
    TReportPart products{.key = "costs.products", .title = "Product costs", .isTable = true};
    products.table.columns = {"product", "c", "C"};
    for (const process::TProductCost& p : costs.products)
        products.table.rows.push_back({text(p.name), money(perGJ, p.c), money(perHour, p.C)});
    TReportPart plant{.key = "costs.plant",
                      .title = "Plant costs",
                      .quantities = {
                          named("C_fuel", money(perHour, costs.CFuel)),
                          named("Z", money(perHour, costs.Z)),
                          named("C_products", money(perHour, costs.CProducts)),
                          named("residual", number("", costs.residual, kResidual)),
                      }};
    return {std::move(streams), std::move(components), std::move(products), std::move(plant)};
}

} // namespace

TReport plantReport(const process::TPlantSolution& solution) {
    const process::TPlantTable& table = solution.table;
    TReport report;
    report.parts.push_back(streamTable(solution.streams));
    report.parts.push_back(componentTable(solution.components, table));
    report.parts.push_back({.key = "plant",
                            .title = "Plant",
                            .quantities = {
                                named("ex_F", number("kW", table.exF, kRate)),
                                named("ex_P", number("kW", table.exP, kRate)),
                                named("ex_D", number("kW", table.exD, kRate)),
                                named("ex_L", number("kW", table.exL, kRate)),
                                named("epsilon", number("", table.epsilon, kRatio)),
                                named("net_power", number("kW", solution.netPower, kRate)),
                                named("energy_residual", number("", solution.energyResidual, kResidual)),
                                named("exergy_residual", number("", solution.exergyResidual, kResidual)),
                            }});
    report.parts.push_back({.key = "solver",
                            .title = "Solver",
                            .quantities = {
                                named("iterations", number("", solution.iterations, kCount)),
                                named("residual", number("", solution.residual, kResidual)),
                            }});
    if (solution.costs)
        for (TReportPart& part : costParts(*solution.costs))
            report.parts.push_back(std::move(part));
    return report;
}

} // namespace io
