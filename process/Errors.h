#pragma once

#include <stdexcept>

// The errors of the process calculations besides runtime::FloatError, which floating-point faults
// keep raising with their own messages.

namespace process {

// An input no calculation can use (a non-finite target, v <= 0, an efficiency outside (0, 1], ...).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// No state in the search range answers the target, or the property is not monotonic over the range.
class NoSolutionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace process
