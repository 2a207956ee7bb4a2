#include "process/MessageText.h"

#include <array>
#include <cctype>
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

std::string prefixed(std::string_view what, std::string_view message) {
    std::string text = std::string(what) + ": " + std::string(message);
    const std::size_t first = what.size() + 2;
    const auto isUpper = [&](std::size_t i) {
        return i < text.size() && std::isupper(static_cast<unsigned char>(text[i]));
    };
    if (isUpper(first) && !isUpper(first + 1))
        text[first] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[first])));
    return text;
}

} // namespace process
