#pragma once

#include "tools/accuracy/Comparison.h"
#include "tools/accuracy/Reference.h"

#include <span>
#include <string>

namespace accuracy {

// docs/accuracy.md: how the comparison is made, the scan and summary tables, one table per
// quantity at 300, 350, ..., 1800 K, the enthalpies of formation, the figures and the reading
// guide. `comparisons` are in report order (families()), each against `sets` in order.
std::string accuracyReport(std::span<const SpeciesComparison> comparisons,
                           std::span<const ReferenceSet> sets);

} // namespace accuracy
