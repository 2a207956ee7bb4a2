#pragma once

#include "tools/accuracy/Comparison.h"

#include <span>
#include <string>

namespace accuracy {

// The closing section of docs/accuracy.md: which correlations to trust where, and why. The
// temperatures it quotes are read from the comparisons (NASA 9 first, then NASA 7).
std::string readingGuide(std::span<const SpeciesComparison> comparisons);

} // namespace accuracy
