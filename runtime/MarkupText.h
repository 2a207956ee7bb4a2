#pragma once

#include <string>
#include <string_view>

namespace runtime {

// `text` as XML character data or an attribute's value: &, <, > and " written as entities.
std::string xmlEscaped(std::string_view text);

} // namespace runtime
