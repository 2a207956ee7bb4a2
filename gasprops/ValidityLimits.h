#pragma once

#include "mixture/TgmistE.h"

#include <array>
#include <limits>

// Temperature [K] above which each species' heat capacity leaves 5 % of the NASA 9-coefficient
// reference, by composition index; infinity where it stays within 5 % over the whole map.
// Written by tools/accuracy from the same computation as docs/accuracy.md.
inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();
inline constexpr std::array<double, kSpeciesCount> kCpValidityLimit = {
    kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit,
    kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit,
};
