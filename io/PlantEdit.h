#pragma once

#include <string>
#include <string_view>

// A change to a plant file made in place, as a user would make it in an editor: only the value
// changed, every comment, blank and other line of the file as it was.

namespace io {

// The plant file's `text` with the parameter `key` of the component `component` set to `value`:
// the number written over the old value (comments, spacing and every other line kept), or, where
// the file does not give the parameter, "key = value" after the component's last value: a line of
// its own in a [components.NAME] table, ", key = value" inside an inline { ... } one. The value is
// the shortest text that reads back to the same double. process::PlantError, naming the component
// and the key, for a text that is not TOML, holds no table of the component, writes its keys
// dotted (NAME.type = ...) where the key is new, or gives the key a value that is not one number
// on one line.
std::string withComponentParameter(std::string_view text, std::string_view component, std::string_view key,
                                   double value);

} // namespace io
