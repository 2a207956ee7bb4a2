#include "tools/accuracy/ValidityHeader.h"

#include "tools/accuracy/Format.h"

#include <algorithm>

namespace accuracy {

std::string validityLimitsHeader(const std::array<std::optional<double>, kSpeciesCount>& limits) {
    std::string text = R"(#pragma once

#include "mixture/TgmistE.h"

#include <array>
#include <limits>

// Temperature [K] at which each species' heat capacity leaves 5 % of the NASA 9-coefficient
// reference, by composition index: the first temperature of an upward scan (298.15 K, then every
// whole kelvin to 1800 K) where |cp/cp_ref - 1| > 0.05. kNoLimit where cp stays within 5 %.
// Written into the build tree by `accuracy limits` (tools/accuracy) from the same comparison as
// docs/accuracy.md; rewritten whenever the tool or the reference data change.
inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();
inline constexpr auto kCpValidityLimit = std::to_array<double>({
)";
    std::array<std::string, kSpeciesCount> values;
    std::size_t width = 0;
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        values[i] = limits[i] ? temperature(*limits[i]) : "kNoLimit";
        if (limits[i] && values[i].find('.') == std::string::npos)
            values[i] += ".0"; // a double literal
        values[i] += ",";
        width = std::max(width, values[i].size());
    }
    // One entry per line, the comments aligned as clang-format aligns them.
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        text += "    " + values[i] + std::string(width + 1 - values[i].size(), ' ') + "// " +
                std::to_string(i) + " " + std::string(kCatalogue[i].name) + "\n";
    return text + "});\nstatic_assert(kCpValidityLimit.size() == kSpeciesCount, \"a limit per species\");\n";
}

} // namespace accuracy
