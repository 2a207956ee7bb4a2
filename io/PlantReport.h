#pragma once

#include "io/Report.h"
#include "process/PlantSolver.h"

// A solved plant as a report, the same for every face:
//
// streams: a row per stream in the description's order: fluid, T [K], p [kPa], m [kg/s],
//   n [kmol/s], h and s per unit as the fluid's own state writes them (a gas per kmol, h sensible
//   and 0 at T0, s in kJ/kmolK; water per kg, in kJ/kg and kJ/kgK), x (water in the dome), the
//   flow, chemical and total exergy rates [kW]; in json also a gas's composition (its non-zero
//   fractions by species).
// components: a row per component: type, the power it takes or gives or the heat it passes
//   [kW] (none where neither applies), E_F, E_P, E_D [kW], epsilon, y_D and y*_D; in json also
//   its inlets and outlets.
// plant: ex_F, ex_P, ex_D, ex_L [kW], epsilon, the net power [kW], and the plant's energy and
//   exergy balances' residuals (relative to its inflow and its fuel).
// solver: the Newton steps taken and the largest scaled residual at the end.
// costs (a plant with economics; process/PlantCosts.h), in json one object of four members:
//   streams: c per GJ of exergy and C per h of each stream; components: Z (Ż per h), c_F, c_P
//   per GJ, C_F, C_P, C_D per h, r and f; products: c and C of each product stream and of the net
//   power; plant: C_fuel, Z, C_products per h and the residual of their balance. Costs in the
//   plant's currency ("units" when it names none); a cost per exergy of no exergy is none.

namespace io {

TReport plantReport(const process::TPlantSolution& solution);

} // namespace io
