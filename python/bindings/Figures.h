#pragma once

#include <pybind11/pybind11.h>

// The pictures of a solved plant for Python: each kind's scene (figures/PlantFigures.h) as plain
// Python values, which the package paints with matplotlib (gasprops/_figures.py).

namespace pybinding {

void bindFigures(pybind11::module_& m);

} // namespace pybinding
