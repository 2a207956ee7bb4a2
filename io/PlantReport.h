#pragma once

#include "io/Report.h"
#include "process/PlantOptimise.h"
#include "process/PlantSolver.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// A solved plant as a report, the same for every face:
//
// streams: a row per stream in the description's order: fluid, T [K], p [kPa], m [kg/s],
//   n [kmol/s], h and s per unit as the fluid's own state writes them (a gas per kmol, h sensible
//   and 0 at T0, s in kJ/kmolK; water per kg, in kJ/kg and kJ/kgK), x (water in the dome), the
//   enthalpy rates H (sensible: n·h for a gas, m·h for water) and H_total (formation included, on
//   the gas's basis for both fluids, so that any component balances from them) [kW], the flow,
//   chemical and total exergy rates [kW]; in json also a gas's composition (its non-zero fractions
//   by species).
// components: a row per component: type, the power it takes or gives or the heat it passes
//   [kW] (none where neither applies), E_F, E_P, E_D [kW], epsilon, y_D and y*_D; in json also
//   its inlets and outlets.
// fuels: a row per fuel stream burnt: its lower heating value [kJ/kmol] and the heat it brings by
//   it, n·LHV [kW].
// plant: ex_F, ex_P, ex_D, ex_L [kW], epsilon, the net power and the fuels' heat input [kW], the
//   first-law efficiency (net power over heat input; none where no fuel is burnt), and the
//   plant's energy and exergy balances' residuals (relative to its inflow and its fuel).
// solver: the Newton steps taken and the largest scaled residual at the end.
// costs (a plant with economics; process/PlantCosts.h), in json one object of four members:
//   streams: c per GJ of exergy and C per h of each stream; components: Z (Ż per h), c_F, c_P
//   per GJ, C_F, C_P, C_D per h, r and f; products: c and C of each product stream and of the net
//   power; plant: C_fuel, Z, C_products per h and the residual of their balance. Costs in the
//   plant's currency ("units" when it names none); a cost per exergy of no exergy is none.

namespace io {

// The parts of the report one may ask for alone (a csv file holds one table); `plant` is the
// plant's figures with the solver's; the last four are the costs' tables.
enum class TPlantPart {
    streams,
    components,
    fuels,
    plant,
    streamCosts,
    componentCosts,
    productCosts,
    plantCosts
};

inline constexpr std::array<std::pair<std::string_view, TPlantPart>, 8> kPlantParts{{
    {"streams", TPlantPart::streams},
    {"components", TPlantPart::components},
    {"fuels", TPlantPart::fuels},
    {"plant", TPlantPart::plant},
    {"stream_costs", TPlantPart::streamCosts},
    {"component_costs", TPlantPart::componentCosts},
    {"product_costs", TPlantPart::productCosts},
    {"plant_costs", TPlantPart::plantCosts},
}};

// The whole report, or only the part `only`; PlantError for a part of the costs of a plant without
// economics.
TReport plantReport(const process::TPlantSolution& solution, std::optional<TPlantPart> only = {});

// An optimised plant (process/PlantOptimise.h): "optimum" (the objective's name, its value at the
// optimum and at the start, the method, the plants solved, the method's iterations and why it
// stopped), "variables" (a row per decision variable: its value, bounds and whether it lies at
// one) and "constraints" (a row per constraint as written: the quantity's value, its bound,
// whether it is active, within 1e-6 relative of its bound, and met), then the plant's whole report
// at the optimum.
TReport optimumReport(const process::TOptimum& optimum);

// The part of kPlantParts named `name`, none for another name.
std::optional<TPlantPart> plantPartNamed(std::string_view name);

} // namespace io
