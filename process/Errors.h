#pragma once

#include <stdexcept>

// The errors of the process calculations besides runtime::FloatError, which floating-point faults
// keep raising with their own messages.
//
// Every message is one sentence that begins with a capital letter and ends without a period:
// "No temperature from 200 K to 3000 K gives ...", "Not enough oxygen for complete combustion: ...".
// A component that passes on a message puts the part it concerns in front, and the message goes
// on in lower case after the colon (prefixed in MessageText.h): "The compressor's outlet: no
// temperature ...". Warnings (TCombustion::warnings) are not errors: the faces print them after
// "warning: ", so they begin in lower case.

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
