#include "io/PlantReport.h"

#include "mixture/TgmistE.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
    part.table.columns = {{"stream"},
                          {"fluid"},
                          {"T", {"K"}},
                          {"p", {"kPa"}},
                          {"m", {"kg/s"}},
                          {"n", {"kmol/s"}},
                          {"h", {"kJ/kmol", "kJ/kg"}},
                          {"s", {"kJ/kmolK", "kJ/kgK"}},
                          {"x"},
                          {"H", {"kW"}},
                          {"H_total", {"kW"}},
                          {"ex_flow", {"kW"}},
                          {"ex_chem", {"kW"}},
                          {"ex_total", {"kW"}},
                          {"composition"}};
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
            number("kW", s.HSensible, kRate),
            number("kW", s.HTotal, kRate),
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
    part.table.columns = {{"component"},     {"type"},         {"inlets"},       {"outlets"},
                          {"power", {"kW"}}, {"heat", {"kW"}}, {"ex_F", {"kW"}}, {"ex_P", {"kW"}},
                          {"ex_D", {"kW"}},  {"epsilon"},      {"y_D"},          {"y_D_star"}};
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

// The fuels burnt, each with its lower heating value per kmol and the heat it brings by it.
TReportPart fuelTable(const std::vector<process::TFuelInput>& fuels,
                      const std::vector<process::TStreamResult>& streams) {
    TReportPart part{.key = "fuels", .title = "Fuels", .isTable = true};
    part.table.columns = {{"fuel"}, {"LHV", {"kJ/kmol"}}, {"heat_input", {"kW"}}};
    for (const process::TFuelInput& fuel : fuels) {
        const auto stream = std::ranges::find(streams, fuel.stream, &process::TStreamResult::name);
        const bool flows = stream != streams.end() && stream->molarFlow > 0;
        part.table.rows.push_back({
            text(fuel.stream),
            flows ? number("kJ/kmol", fuel.heat / stream->molarFlow, kRate) : none(),
            number("kW", fuel.heat, kRate),
        });
    }
    return part;
}

TEntry named(std::string key, TEntry entry) {
    entry.key = std::move(key);
    return entry;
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
    streams.table.columns = {{"stream"}, {"c", {perGJ}}, {"C", {perHour}}};
    for (const process::TStreamCost& s : costs.streams)
        streams.table.rows.push_back({text(s.name), money(perGJ, s.c), money(perHour, s.C)});
    TReportPart components{.key = "costs.components", .title = "Component costs", .isTable = true};
    components.table.columns = {{"component"},
                                {"Z", {perHour}},
                                {"c_F", {perGJ}},
                                {"c_P", {perGJ}},
                                {"C_F", {perHour}},
                                {"C_P", {perHour}},
                                {"C_D", {perHour}},
                                {"r"},
                                {"f"}};
    for (const process::TComponentCost& c : costs.components)
        components.table.rows.push_back(
            {text(c.name), money(perHour, c.Z), money(perGJ, c.cF), money(perGJ, c.cP), money(perHour, c.CF),
             money(perHour, c.CP), money(perHour, c.CD), money("", c.r, kRatio), money("", c.f, kRatio)});
    TReportPart products{.key = "costs.products", .title = "Product costs", .isTable = true};
    products.table.columns = {{"product"}, {"c", {perGJ}}, {"C", {perHour}}};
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

// The plant's figures and the solver's.
void plantParts(TReport& report, const process::TPlantSolution& solution) {
    const process::TPlantTable& table = solution.table;
    const auto& efficiency = solution.firstLawEfficiency;
    report.parts.push_back(
        {.key = "plant",
         .title = "Plant",
         .quantities = {
             named("ex_F", number("kW", table.exF, kRate)),
             named("ex_P", number("kW", table.exP, kRate)),
             named("ex_D", number("kW", table.exD, kRate)),
             named("ex_L", number("kW", table.exL, kRate)),
             named("epsilon", number("", table.epsilon, kRatio)),
             named("net_power", number("kW", solution.netPower, kRate)),
             named("heat_input", number("kW", solution.heatInput, kRate)),
             named("first_law_efficiency", efficiency ? number("", *efficiency, kRatio) : none()),
             named("energy_residual", number("", solution.energyResidual, kResidual)),
             named("exergy_residual", number("", solution.exergyResidual, kResidual)),
         }});
    report.parts.push_back({.key = "solver",
                            .title = "Solver",
                            .quantities = {
                                named("iterations", number("", solution.iterations, kCount)),
                                named("residual", number("", solution.residual, kResidual)),
                            }});
}

} // namespace

TReport plantReport(const process::TPlantSolution& solution, std::optional<TPlantPart> only) {
    const process::TPlantTable& table = solution.table;
    const auto wanted = [&](TPlantPart part) { return !only || *only == part; };
    TReport report;
    if (wanted(TPlantPart::streams))
        report.parts.push_back(streamTable(solution.streams));
    if (wanted(TPlantPart::components))
        report.parts.push_back(componentTable(solution.components, table));
    if (wanted(TPlantPart::fuels))
        report.parts.push_back(fuelTable(solution.fuels, solution.streams));
    if (wanted(TPlantPart::plant))
        plantParts(report, solution);
    // The costs' tables, in the order of costParts.
    constexpr std::array kCostParts{TPlantPart::streamCosts, TPlantPart::componentCosts,
                                    TPlantPart::productCosts, TPlantPart::plantCosts};
    if (only && std::ranges::find(kCostParts, *only) != kCostParts.end() && !solution.costs)
        throw process::PlantError(
            "The plant has no [economics], so no costs to write: give its economics and "
            "the costs of its fuels and components");
    if (solution.costs) {
        std::vector<TReportPart> costs = costParts(*solution.costs);
        for (std::size_t i = 0; i < kCostParts.size(); ++i)
            if (wanted(kCostParts[i]))
                report.parts.push_back(std::move(costs[i]));
    }
    return report;
}

TReport optimumReport(const process::TOptimum& optimum) {
    constexpr TNumberFormat kValue{14, 6};
    const auto yesNo = [](bool yes) { return text(yes ? "yes" : "no"); };
    TReport report;
    report.parts.push_back({.key = "optimum",
                            .title = "Optimum",
                            .quantities = {
                                named("objective", text(optimum.objective)),
                                named("value", number("", optimum.value, kValue)),
                                named("start_value", number("", optimum.startValue, kValue)),
                                named("method", text(optimum.method)),
                                named("evaluations", number("", optimum.evaluations, kCount)),
                                named("iterations", number("", optimum.iterations, kCount)),
                                named("reason", text(optimum.reason)),
                            }});
    TReportPart variables{.key = "variables", .title = "Variables", .isTable = true};
    variables.table.columns = {{"variable"}, {"value"}, {"lower"}, {"upper"}, {"at_bound"}};
    for (const process::TOptimumVariable& v : optimum.variables)
        variables.table.rows.push_back({text(v.target), number("", v.value, kValue),
                                        number("", v.lower, kValue), number("", v.upper, kValue),
                                        yesNo(v.atBound)});
    report.parts.push_back(std::move(variables));
    if (!optimum.constraints.empty()) {
        TReportPart constraints{.key = "constraints", .title = "Constraints", .isTable = true};
        constraints.table.columns = {{"constraint"}, {"value"}, {"bound"}, {"active"}, {"met"}};
        for (const process::TOptimumConstraint& c : optimum.constraints)
            constraints.table.rows.push_back({text(c.text), number("", c.value, kValue),
                                              number("", c.bound, kValue), yesNo(c.active), yesNo(c.met)});
        report.parts.push_back(std::move(constraints));
    }
    for (TReportPart& part : plantReport(optimum.solution).parts)
        report.parts.push_back(std::move(part));
    return report;
}

std::optional<TPlantPart> plantPartNamed(std::string_view name) {
    for (const auto& [key, part] : kPlantParts)
        if (key == name)
            return part;
    return std::nullopt;
}

} // namespace io
