#pragma once

#include "runtime/NumberText.h"

#include <string>
#include <string_view>

namespace process {

// A number in a message, as every layer writes it ("300", "0.85", "1e-20").
using runtime::numberText;

// A message with the part it concerns in front: "The mixer's outlet" and "No temperature ..." give
// "The mixer's outlet: no temperature ...". The message's first letter turns lower case unless the
// next one is a capital too (an abbreviation such as "CO2").
std::string prefixed(std::string_view what, std::string_view message);
// A name in a message, in single quotes: 'AC'.
inline std::string inQuotes(std::string_view name) { return "'" + std::string(name) + "'"; }

// The message as it goes on after a colon: "No temperature ..." gives "no temperature ...".
std::string continued(std::string_view message);

} // namespace process
