#pragma once

#include <pybind11/pybind11.h>

// Plants for Python: a description read from a plant file or built from the package's dicts by the
// same reader of keyed values (io/PlantValues.h), its faults naming the dicts as Python names them;
// solved as a network; the results as dicts under the keys of the command line's json. The dicts
// themselves are the package's (gasprops/_plant.py).

namespace pybinding {

void bindPlant(pybind11::module_& m);

} // namespace pybinding
