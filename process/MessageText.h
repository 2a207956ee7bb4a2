#pragma once

#include <string>

namespace process {

// A number in a message: the shortest text that reads back to the same double, without an
// exponent for everyday magnitudes and never "-0": "300", "0.85", "1000000", "1e-20".
std::string numberText(double value);

} // namespace process
