#pragma once

#include "tools/accuracy/Comparison.h"
#include "tools/accuracy/Reference.h"

#include <span>
#include <string>

namespace accuracy {

// cp against T from 300 K to 1800 K for each species of a family: the correlation as a solid
// line, each reference set dashed or dotted, the top of the working range marked.
std::string cpFigure(const Family& family, std::span<const ReferenceSet> sets);

// How to read the lines: "the correlation solid, NASA 9 dashed, ...".
std::string figureKey(std::span<const ReferenceSet> sets);

// The figure's file name: "accuracy-<slug>.svg".
std::string figureFileName(const Family& family);

} // namespace accuracy
