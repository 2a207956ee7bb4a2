#pragma once

#include <pybind11/pybind11.h>

// The process layer for Python: complete combustion, streams, the five components and the plant
// table, as functions of plain values returning small read-only results.

namespace pybinding {

void bindProcess(pybind11::module_& m);

} // namespace pybinding
