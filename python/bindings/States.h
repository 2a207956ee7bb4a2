#pragma once

#include <pybind11/pybind11.h>

// The states of a composition over arrays of T and p, looped here so each state costs what the
// core's evaluation costs.

namespace pybinding {

void bindStates(pybind11::module_& m);

} // namespace pybinding
