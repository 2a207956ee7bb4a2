#pragma once

#include "mixture/TgmistE.h"
#include "process/InverseStates.h"

#include <array>

// What makes a property of a composition rise with T without evaluating it: when every fraction
// is >= 0 and each species present keeps its cp above kCpFloor over the search range, the mixture
// cp is at least kCpFloor·Σx there, so h and s rise (Σx > 0) and so does u (Σx > 1/2, cv = cp - R).

namespace process {

// The cp every species keeps inside its range below [kJ/(kmol·K)].
inline constexpr double kCpFloor = 2 * kGasConstant;

// Per composition index, the temperatures [K] over which the species' cp stays above kCpFloor,
// rounded inwards to whole kelvin, within 1 K to 10000 K.
extern const std::array<TTemperatureRange, kSpeciesCount> kCpAboveFloor;

} // namespace process
