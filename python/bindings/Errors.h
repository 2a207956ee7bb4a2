#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <stdexcept>
#include <vector>

// The package's error classes (defined in Python, gasprops/_errors.py, all ValueError) and
// the translation of the core's C++ errors into them, with the same message text.

namespace pybinding {

namespace py = pybind11;

// Registers the error classes and translates every core error raised by a bound function.
void bindErrors(py::module_& m);

// The Python class for a core error: FloatError for runtime::FloatError, ConvertError for
// runtime::ConvertError, ArgumentError for a bad argument, NoSolutionError for a state that no
// temperature reaches, RangeError for water::RangeError (a state of water outside IAPWS-IF97),
// PlantError for a plant that cannot be read or solved (PlantTypeError, also a TypeError, for a
// value of the wrong type). Needs the GIL.
py::handle errorClass(const std::exception& error);

// A state of an array call that failed: its place in the flat input, and the error as it was
// thrown (kept while the loop runs without the GIL's help to make Python objects).
struct TFailure {
    std::size_t index;
    std::exception_ptr error;
};

// The failures as a list of (index, error class, message) for the package's Python side.
py::list failureList(const std::vector<TFailure>& failures);

// A bad argument caught by the binding itself (a wrong type of mix, an unknown species).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace pybinding
