#include "io/PlantFile.h"

#include "io/Inputs.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace io {

namespace {

using process::PlantError;
using process::TComponentType;

std::string inQuotes(std::string_view name) { return "'" + std::string(name) + "'"; }

int lineOf(const toml::source_region& region) { return static_cast<int>(region.begin.line); }

// A key of a table, its value and the line the key is written on.
struct TEntry {
    std::string_view key;
    const toml::node* value = nullptr;
    int line = 0;
};

// The entries of a table in the order the file writes them (toml++ keeps them sorted by key), so
// that the description keeps the file's order and the first fault reported is the first written.
std::vector<TEntry> inFileOrder(const toml::table& table) {
    struct TPlaced {
        toml::source_position at;
        TEntry entry;
    };
    std::vector<TPlaced> placed;
    for (const auto& [key, value] : table)
        placed.push_back({key.source().begin, {key.str(), &value, lineOf(key.source())}});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.at < b.at; });
    std::vector<TEntry> entries;
    for (const auto& each : placed)
        entries.push_back(each.entry);
    return entries;
}

const TEntry* findEntry(const std::vector<TEntry>& entries, std::string_view key) {
    for (const auto& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

using process::TPortInfo;
using TSide = process::TPortSide;

// The keys of a type that name its streams: inlets first, then outlets, each side in the order
// TComponentDescription takes them.
const std::vector<TPortInfo>& streamKeys(TComponentType type) { return process::componentInfo(type).ports; }

std::string typeList() {
    std::string list;
    for (const process::TComponentTypeInfo* info : process::componentTypes())
        list += (list.empty() ? "" : ", ") + std::string(info->name);
    return list;
}

// "a compressor", "an economizer".
std::string withArticle(std::string_view name) {
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

// A stream named by a component or by [plant], checked once every stream is known.
struct TReference {
    std::string owner; // "component 'GT'", "[plant] fuel"
    std::string stream;
    int line = 0;
    std::optional<TSide> side; // of a component; none for [plant]
};

class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    process::TPlantDescription read(const toml::table& root) {
        for (const auto& entry : inFileOrder(root)) {
            if (entry.key == "ambient")
                readAmbient(entry);
            else if (entry.key == "plant")
                readPlant(entry);
            else if (entry.key == "streams")
                for (const auto& stream : inFileOrder(table(entry, "streams")))
                    readStream(stream);
            else if (entry.key == "components")
                for (const auto& component : inFileOrder(table(entry, "components")))
                    readComponent(component);
            else if (entry.key == "economics")
                readEconomics(entry);
            else
                fail(entry.line, std::string(entry.value->is_table() ? "unknown table " : "unknown key ") +
                                     inQuotes(entry.key) +
                                     " (the tables of a plant file: ambient, plant, streams, components, "
                                     "economics)");
        }
        checkReferences();
        return std::move(plant_);
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw PlantError(std::string(source_) + ":" + std::to_string(line) + ": " + what);
    }

    const toml::table& table(const TEntry& entry, const std::string& what) const {
        const auto* table = entry.value->as_table();
        if (!table)
            fail(entry.line, what + " must be a table");
        return *table;
    }

    // A number: a float or an integer, finite.
    double number(const TEntry& entry, const std::string& owner) const {
        double value = 0;
        if (const auto* integer = entry.value->as_integer())
            value = static_cast<double>(integer->get());
        else if (const auto* floating = entry.value->as_floating_point())
            value = floating->get();
        else
            fail(entry.line, owner + ": " + std::string(entry.key) + " must be a number");
        if (!std::isfinite(value))
            fail(entry.line, owner + ": " + std::string(entry.key) + " must be a finite number");
        return value;
    }

    std::string text(const TEntry& entry, const std::string& owner, std::string_view what) const {
        const auto* text = entry.value->as_string();
        if (!text)
            fail(entry.line, owner + ": " + std::string(entry.key) + " must be " + std::string(what));
        return text->get();
    }

    // The names in a list of stream names, each with its line.
    std::vector<TReference> streamList(const TEntry& entry, const std::string& owner,
                                       const std::string& referenceOwner) const {
        const std::string malformed =
            owner + ": " + std::string(entry.key) + " must be a list of stream names";
        const auto* array = entry.value->as_array();
        if (!array)
            fail(entry.line, malformed);
        std::vector<TReference> names;
        for (const auto& element : *array) {
            const auto* name = element.as_string();
            if (!name)
                fail(lineOf(element.source()), malformed);
            names.push_back({referenceOwner, name->get(), lineOf(element.source()), std::nullopt});
        }
        return names;
    }

    void readAmbient(const TEntry& entry) {
        const std::string owner = "[ambient]";
        for (const auto& each : inFileOrder(table(entry, "ambient"))) {
            if (each.key == "T")
                plant_.ambientT = number(each, owner);
            else if (each.key == "p")
                plant_.ambientP = number(each, owner);
            else
                fail(each.line,
                     owner + ": unknown key " + inQuotes(each.key) + " (the keys of [ambient]: T, p)");
        }
    }

    void readPlant(const TEntry& entry) {
        const std::string owner = "[plant]";
        for (const auto& each : inFileOrder(table(entry, "plant"))) {
            if (each.key == "net_power") {
                plant_.netPower = number(each, owner);
                plant_.netPowerLine = each.line;
            } else if (each.key == "fuel") {
                for (auto& fuel : streamList(each, owner, "[plant] fuel")) {
                    plant_.exergy.fuelStreams.push_back(fuel.stream);
                    references_.push_back(std::move(fuel));
                }
            } else if (each.key == "product_net_power") {
                const auto* flag = each.value->as_boolean();
                if (!flag)
                    fail(each.line, owner + ": product_net_power must be true or false");
                plant_.exergy.netPowerIsProduct = flag->get();
            } else if (each.key == "product_gains") {
                readProductGains(each, owner);
            } else {
                fail(each.line,
                     owner + ": unknown key " + inQuotes(each.key) +
                         " (the keys of [plant]: net_power, fuel, product_net_power, product_gains)");
            }
        }
    }

    void readProductGains(const TEntry& entry, const std::string& owner) {
        const std::string malformed =
            owner + ": product_gains must be a list of [to, from] pairs of stream names";
        const auto* gains = entry.value->as_array();
        if (!gains)
            fail(entry.line, malformed);
        for (const auto& gain : *gains) {
            const auto* pair = gain.as_array();
            if (!pair || pair->size() != 2 || !(*pair)[0].is_string() || !(*pair)[1].is_string())
                fail(lineOf(gain.source()), malformed);
            const auto& to = *(*pair)[0].as_string();
            const auto& from = *(*pair)[1].as_string();
            plant_.exergy.productGains.push_back({to.get(), from.get()});
            references_.push_back({"[plant] product_gains", to.get(), lineOf(to.source()), std::nullopt});
            references_.push_back({"[plant] product_gains", from.get(), lineOf(from.source()), std::nullopt});
        }
    }

    void readStream(const TEntry& entry) {
        const std::string owner = "stream " + inQuotes(entry.key);
        const auto entries = inFileOrder(table(entry, owner));
        process::TStreamDescription stream;
        stream.name = entry.key;
        stream.line = entry.line;
        // The fluid first: which keys a stream takes depends on it.
        if (const auto* fluid = findEntry(entries, "fluid")) {
            const auto* name = fluid->value->as_string();
            if (name && name->get() == "gas")
                stream.fluid = process::TFluid::gas;
            else if (name && name->get() == "water")
                stream.fluid = process::TFluid::water;
            else
                fail(fluid->line, owner + ": fluid must be \"gas\" or \"water\"");
        }
        const bool water = stream.fluid == process::TFluid::water;
        for (const auto& each : entries) {
            if (each.key == "fluid")
                continue;
            if (each.key == "mix") {
                if (water)
                    fail(each.line, owner + ": mix is for gas streams only");
                const auto mix = text(each, owner, "a string");
                stream.composition = composition(mix, each.line, owner);
            } else if (each.key == "T") {
                stream.T = number(each, owner);
            } else if (each.key == "p") {
                stream.p = number(each, owner);
            } else if (each.key == "m" || each.key == "n") {
                const double flow = number(each, owner);
                if (stream.massFlow || stream.molarFlow)
                    fail(each.line, owner + ": both m and n given (give one flow)");
                (each.key == "m" ? stream.massFlow : stream.molarFlow) = flow;
            } else if (each.key == "x") {
                if (!water)
                    fail(each.line, owner + ": x is for water streams only");
                stream.quality = number(each, owner);
            } else if (each.key == "cost" || each.key == "cost_lhv") {
                (each.key == "cost" ? stream.cost : stream.costLhv) = number(each, owner);
            } else {
                fail(each.line, owner + ": unknown key " + inQuotes(each.key) +
                                    " (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)");
            }
        }
        plant_.streams.push_back(std::move(stream));
    }

    // A composition as gasprops --mix reads it (a bare species name is that species alone).
    TComposition composition(const std::string& mix, int line, const std::string& owner) const {
        try {
            return parseMix(mix, "mix");
        } catch (const UsageError& error) {
            fail(line, owner + ": " + error.what());
        } catch (const runtime::ConvertError& error) {
            fail(line, owner + ": mix: " + error.what());
        } catch (const runtime::FloatError& error) {
            fail(line, owner + ": mix: " + error.what());
        }
    }

    void readComponent(const TEntry& entry) {
        const std::string owner = "component " + inQuotes(entry.key);
        const auto entries = inFileOrder(table(entry, owner));
        process::TComponentDescription component;
        component.name = entry.key;
        component.line = entry.line;

        const auto* typeEntry = findEntry(entries, "type");
        if (!typeEntry)
            fail(entry.line, owner + ": missing key 'type'");
        const auto typeName = text(*typeEntry, owner, "a string");
        const auto type = process::componentTypeOf(typeName);
        if (!type)
            fail(typeEntry->line,
                 owner + ": type " + inQuotes(typeName) + " is not a component type (" + typeList() + ")");
        component.type = *type;

        const auto keys = streamKeys(*type);
        const auto parameters = process::componentParameters(*type);
        std::vector<std::vector<TReference>> given(keys.size());
        std::vector<int> givenLine(keys.size(), 0);
        for (const auto& each : entries) {
            if (each.key == "type" || readPurchaseCost(each, owner, component))
                continue;
            const auto key =
                std::find_if(keys.begin(), keys.end(), [&](const TPortInfo& k) { return k.key == each.key; });
            if (key != keys.end()) {
                const auto k = static_cast<std::size_t>(key - keys.begin());
                givenLine[k] = each.line;
                if (key->list) {
                    given[k] = streamList(each, owner, owner);
                    if (given[k].size() < 2)
                        fail(each.line,
                             owner + ": " + std::string(each.key) + " must list at least 2 streams");
                } else {
                    given[k] = {{owner, text(each, owner, "a stream name"), each.line, std::nullopt}};
                }
                for (auto& reference : given[k]) {
                    reference.side = key->side;
                    references_.push_back(reference);
                }
                continue;
            }
            const auto parameter =
                std::find_if(parameters.begin(), parameters.end(),
                             [&](const process::TParameterInfo& p) { return p.name == each.key; });
            if (parameter == parameters.end())
                fail(each.line, owner + ": unknown key " + inQuotes(each.key) + " (" +
                                    keyList(*type, keys, parameters) + ")");
            component.parameters.emplace(std::string(each.key), number(each, owner));
        }

        // Every key but the optional ones; the optional ones all or none.
        const TPortInfo* givenOptional = nullptr;
        const TPortInfo* missingOptional = nullptr;
        int optionalLine = 0;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const bool present = givenLine[k] != 0;
            if (!keys[k].optional && !present)
                fail(entry.line, owner + ": missing key " + inQuotes(keys[k].key));
            if (keys[k].optional && present && !givenOptional) {
                givenOptional = &keys[k];
                optionalLine = givenLine[k];
            }
            if (keys[k].optional && !present && !missingOptional)
                missingOptional = &keys[k];
        }
        if (givenOptional && missingOptional)
            fail(optionalLine, owner + ": " + std::string(givenOptional->key) + " given without " +
                                   std::string(missingOptional->key));

        for (std::size_t k = 0; k < keys.size(); ++k)
            for (const auto& reference : given[k])
                (keys[k].side == TSide::inlet ? component.inlets : component.outlets)
                    .push_back(reference.stream);
        plant_.components.push_back(std::move(component));
    }

    static std::string keyList(TComponentType type, const std::vector<TPortInfo>& keys,
                               const std::vector<process::TParameterInfo>& parameters) {
        std::string list = "the keys of " + withArticle(process::componentTypeName(type)) + ": type";
        for (const auto& key : keys)
            list += ", " + std::string(key.key);
        for (const auto& parameter : parameters)
            list += ", " + std::string(parameter.name);
        return list + ", Z, cost_function";
    }

    // --- Economics: what the plant's exergy costing takes ---

    void readEconomics(const TEntry& entry) {
        const std::string owner = "[economics]";
        process::TEconomics economics;
        economics.line = entry.line;
        for (const auto& each : inFileOrder(table(entry, "economics"))) {
            if (each.key == "crf")
                economics.crf = number(each, owner);
            else if (each.key == "interest")
                economics.interest = number(each, owner);
            else if (each.key == "life")
                economics.life = number(each, owner);
            else if (each.key == "maintenance")
                economics.maintenance = number(each, owner);
            else if (each.key == "hours")
                economics.hours = number(each, owner);
            else if (each.key == "currency")
                economics.currency = text(each, owner, "a string");
            else
                fail(each.line, owner + ": unknown key " + inQuotes(each.key) +
                                    " (the keys of [economics]: crf, interest, life, maintenance, hours, "
                                    "currency)");
        }
        plant_.economics = std::move(economics);
    }

    // A component's purchase cost, Z or cost_function; false for any other key.
    bool readPurchaseCost(const TEntry& entry, const std::string& owner,
                          process::TComponentDescription& component) const {
        if (entry.key == "Z") {
            component.purchaseCost = number(entry, owner);
        } else if (entry.key == "cost_function") {
            component.costFunction = text(entry, owner, "a formula in a string");
            component.costFunctionLine = entry.line;
        } else {
            return false;
        }
        return true;
    }

    // Every stream named is described, and enters and leaves at most one component.
    void checkReferences() const {
        std::vector<std::string_view> described;
        for (const auto& stream : plant_.streams)
            described.push_back(stream.name);
        std::sort(described.begin(), described.end());
        std::map<std::string_view, std::string_view> enters, leaves; // stream -> owner
        for (const auto& reference : references_) {
            if (!std::binary_search(described.begin(), described.end(), std::string_view(reference.stream)))
                fail(reference.line, reference.owner + ": the stream " + inQuotes(reference.stream) +
                                         " is not described in [streams]");
            if (!reference.side)
                continue;
            const bool inlet = *reference.side == TSide::inlet;
            auto& seen = inlet ? enters : leaves;
            const auto [at, first] = seen.emplace(reference.stream, reference.owner);
            if (!first)
                fail(reference.line, reference.owner + ": the stream " + inQuotes(reference.stream) +
                                         " is already the " + (inlet ? "inlet" : "outlet") + " of " +
                                         std::string(at->second));
        }
    }

    std::string_view source_;
    process::TPlantDescription plant_;
    std::vector<TReference> references_; // in the order the file names them
};

} // namespace

process::TPlantDescription parsePlantText(std::string_view text, std::string_view sourceName) {
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        const auto at = error.source().begin;
        throw PlantError(std::string(sourceName) + ":" + std::to_string(at.line) + ": " +
                         std::string(error.description()) + " (column " + std::to_string(at.column) + ")");
    }
    return Reader(sourceName).read(root);
}

process::TPlantDescription readPlantFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw PlantError(name + ": cannot be read: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PlantError(name + ": cannot be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw PlantError(name + ": cannot be read: " + std::strerror(errno));
    return parsePlantText(text.str(), name);
}

} // namespace io
