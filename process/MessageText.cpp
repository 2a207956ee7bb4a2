/*
 * Joins a label and a message into one sentence, lowering the message's initial capital where it
 * starts an ordinary word.
 */
#include "process/MessageText.h"

#include <cctype>

namespace process {

std::string continued(std::string_view message) {
    std::string text(message);
    const auto isUpper = [&](std::size_t i) {
        return i < text.size() && std::isupper(static_cast<unsigned char>(text[i]));
    };
    // "The" becomes "the", but "CO2" keeps its capitals; empty text fails the bounds test and
    // stays empty.
    if (isUpper(0) && !isUpper(1))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string prefixed(std::string_view what, std::string_view message) {
    return std::string(what) + ": " + continued(message);
}

} // namespace process
