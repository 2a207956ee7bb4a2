#pragma once

#include <optional>
#include <string>

// Fixed number formatting for the generated files: the same text for the same value on every run,
// independent of the locale (the program never sets one, so the C locale's "." applies).

namespace accuracy {

// value with `decimals` decimals; a value that rounds to zero is written without a sign.
std::string fixed(double value, int decimals);
// The shortest of fixed(value, 0..3) that keeps the value's digits: "0", "-157.408", "-297095.3".
std::string shortest(double value);
// As fixed, with "+" before a positive value.
std::string signedFixed(double value, int decimals);
// A temperature [K]: whole kelvins without decimals ("1568"), others with two ("298.15").
std::string temperature(double T);
// A scan result: the temperature, or "none".
std::string temperatureOrNone(const std::optional<double>& T);

} // namespace accuracy
