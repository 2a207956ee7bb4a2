#include "io/PlantFile.h"

#include "io/PlantValues.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace io {

namespace {

using process::PlantError;

// A fault of the file as a whole: "PATH:LINE: detail", "PATH: detail" without a line.
[[noreturn]] void fileFault(std::string_view source, int line, const std::string& detail) {
    throw PlantError({process::TPlantSite::Kind::plant, "", "", line, std::string(source)}, detail,
                     TPlantWords().place(source, line) + detail);
}

int lineOf(const toml::source_region& region) { return static_cast<int>(region.begin.line); }

TPlantValue valueOf(const toml::node& node);

// A table's keys in the order the file writes them (toml++ keeps them sorted by key), so that the
// description keeps the file's order and the first fault reported is the first written.
TPlantValue tableOf(const toml::table& table) {
    TPlantValue value;
    value.kind = TPlantValue::Kind::table;
    value.line = lineOf(table.source());
    struct TPlaced {
        toml::source_position at;
        const toml::key* key;
        const toml::node* node;
    };
    std::vector<TPlaced> placed;
    placed.reserve(table.size());
    for (const auto& [key, node] : table)
        placed.push_back({key.source().begin, &key, &node});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.at < b.at; });
    value.entries.reserve(placed.size());
    for (const auto& each : placed)
        value.entries.push_back(
            {std::string(each.key->str()), valueOf(*each.node), lineOf(each.key->source())});
    return value;
}

TPlantValue valueOf(const toml::node& node) {
    if (const auto* table = node.as_table())
        return tableOf(*table);
    TPlantValue value;
    value.line = lineOf(node.source());
    value.kind = TPlantValue::Kind::other;
    if (const auto* integer = node.as_integer()) {
        value.kind = TPlantValue::Kind::number;
        value.number = static_cast<double>(integer->get());
    } else if (const auto* floating = node.as_floating_point()) {
        value.kind = TPlantValue::Kind::number;
        value.number = floating->get();
    } else if (const auto* flag = node.as_boolean()) {
        value.kind = TPlantValue::Kind::boolean;
        value.boolean = flag->get();
    } else if (const auto* text = node.as_string()) {
        value.kind = TPlantValue::Kind::text;
        value.text = text->get();
    } else if (const auto* array = node.as_array()) {
        value.kind = TPlantValue::Kind::list;
        value.items.reserve(array->size());
        for (const auto& element : *array)
            value.items.push_back(valueOf(element));
    }
    return value;
}

// The file's TOML as keyed values; the TOML tree is let go at once, so that a large file is not
// held three times over.
TPlantValue valuesOf(std::string_view text, std::string_view sourceName) {
    try {
        return tableOf(toml::parse(text, sourceName));
    } catch (const toml::parse_error& error) {
        const auto at = error.source().begin;
        const std::string detail =
            std::string(error.description()) + " (column " + std::to_string(at.column) + ")";
        fileFault(sourceName, static_cast<int>(at.line), detail);
    }
}

} // namespace

process::TPlantDescription parsePlantText(std::string_view text, std::string_view sourceName) {
    process::TPlantDescription plant = describePlant(valuesOf(text, sourceName), sourceName, TPlantWords());
    if (plant.streams.empty())
        fileFault(sourceName, 0, "the file holds no streams");
    return plant;
}

process::TPlantDescription readPlantFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        fileFault(name, 0, "cannot be read: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fileFault(name, 0, std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        fileFault(name, 0, std::string("cannot be read: ") + std::strerror(errno));
    return parsePlantText(text.str(), name);
}

} // namespace io
