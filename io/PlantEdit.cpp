#include "io/PlantEdit.h"

#include "io/Text.h"
#include "process/PlantDescription.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstddef>

namespace io {

namespace {

using process::PlantError;

// The byte offset of the start of line `line` (1-based) of `text`; the text's size past its end.
std::size_t lineStart(std::string_view text, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t n = 1; n < line && at < text.size(); ++n) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return at;
}

// The byte offset of a toml++ position: its column counts characters, not bytes, on its line.
std::size_t offsetOf(std::string_view text, const toml::source_position& at) {
    std::size_t offset = lineStart(text, at.line);
    for (std::size_t column = 1; column < at.column && offset < text.size(); ++offset)
        if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80)
            ++column;
    // The continuation bytes of the last character passed belong to it.
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
        ++offset;
    return offset;
}

} // namespace

std::string withComponentParameter(std::string_view text, std::string_view component, std::string_view key,
                                   double value) {
    const std::string place = "component '" + std::string(component) + "', " + std::string(key);
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        throw PlantError(place + ": the file is not TOML (line " + std::to_string(error.source().begin.line) +
                         "): " + std::string(error.description()));
    }
    const toml::table* components = root["components"].as_table();
    const toml::table* table = components ? (*components)[component].as_table() : nullptr;
    if (!table)
        throw PlantError(place + ": the file has no table of the component");

    std::string written(text);
    const std::string number = shortestText(value);
    if (const toml::node* node = table->get(key)) {
        const toml::source_region& region = node->source();
        if (!node->is_number() || region.begin.line != region.end.line)
            throw PlantError(place + ": its value (line " + std::to_string(region.begin.line) +
                             ") is not one number; change it in an editor");
        const std::size_t begin = offsetOf(text, region.begin), end = offsetOf(text, region.end);
        return written.replace(begin, end - begin, number);
    }
    // A key the component does not give yet: after its last value, in its own way of writing.
    toml::source_position last = table->source().begin;
    for (const auto& [name, node] : *table)
        last = std::max(last, node.source().end);
    if (table->is_inline()) {
        // { type = "compressor" } gets ", key = value" after its last value; {} gets " key = value ".
        if (table->empty())
            return written.insert(offsetOf(text, table->source().begin) + 1,
                                  " " + std::string(key) + " = " + number + " ");
        return written.insert(offsetOf(text, last), ", " + std::string(key) + " = " + number);
    }
    if (text[offsetOf(text, table->source().begin)] != '[')
        throw PlantError(place + ": the component's keys are dotted (" + std::string(component) +
                         ".type); add the key in an editor");
    // [components.AC] gets a line after its last one.
    const std::size_t at = lineStart(text, last.line + 1);
    std::string line = std::string(key) + " = " + number + "\n";
    if (at == text.size() && !text.empty() && text.back() != '\n')
        line.insert(line.begin(), '\n');
    return written.insert(at, line);
}

} // namespace io
