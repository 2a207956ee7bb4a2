// gasprops._core: the core's calculations for Python. The package gasprops wraps them with
// broadcasting, dicts of arrays and Python's warnings; no formula lives here.

#include "Composition.h"
#include "Errors.h"
#include "Figures.h"
#include "Plant.h"
#include "Process.h"
#include "States.h"
#include "Water.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_core, m) {
    m.doc() = "The calculator's core, bound for the gasprops package (use gasprops, not this module).";
    pybinding::bindErrors(m);
    pybinding::bindComposition(m);
    pybinding::bindStates(m);
    pybinding::bindProcess(m);
    pybinding::bindWater(m);
    pybinding::bindPlant(m);
    pybinding::bindFigures(m);
}
