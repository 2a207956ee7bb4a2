#include "process/MessageText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace process {

std::string numberText(double value) {
    std::array<char, 64> text{};
    value = value == 0 ? 0.0 : value;
    const double magnitude = std::fabs(value);
    const auto format = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16)
                            ? std::chars_format::fixed
                            : std::chars_format::general;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, format).ptr;
    return std::string(text.data(), end);
}

} // namespace process
