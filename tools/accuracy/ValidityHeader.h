#pragma once

#include "mixture/TgmistE.h"

#include <array>
#include <optional>
#include <string>

namespace accuracy {

// The text of the header accuracy/ValidityLimits.h: kCpValidityLimit by composition index, kNoLimit where a
// species has no limit.
std::string validityLimitsHeader(const std::array<std::optional<double>, kSpeciesCount>& limits);

} // namespace accuracy
