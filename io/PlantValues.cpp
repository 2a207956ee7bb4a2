/*
 * Turns a parsed tree of plant values into a process::TPlantDescription, stopping at the first
 * fault with an exception that carries its site. describePlant makes a Reader, whose read hands
 * each top-level table to a method that fills plant_ and gathers the stream names met in
 * references_. Tables may stand in any order, so the stream names, and after them the
 * optimisation, are checked once the last table is read. Until then the Reader holds views into
 * the tree, which must stay alive and unchanged throughout the call.
 */
#include "io/PlantValues.h"

#include "io/Inputs.h"
#include "process/MessageText.h"
#include "process/PlantOptimise.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace io {

using process::PlantError;
using process::TComponentType;
using process::TPortInfo;
using process::TPortSide;
using Kind = process::TPlantSite::Kind;

namespace {

using process::inQuotes;

// Linear search that gives the first entry with this key, or null when there is none. The pointer
// points into the vector itself, so it holds only while the tree is left as it is.
const TPlantEntry* findEntry(const std::vector<TPlantEntry>& entries, std::string_view key) {
    for (const auto& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The names come from the component type table, so the message for an unknown type follows that
// table by itself. The separator is written before each name but the first, which finds the list
// still empty.
std::string typeList() {
    std::string list;
    for (const process::TComponentTypeInfo* info : process::componentTypes())
        list += (list.empty() ? "" : ", ") + std::string(info->name);
    return list;
}

// "a compressor", "an economizer".
std::string withArticle(std::string_view name) {
    // Judged by the first letter alone, in lower case; an empty name skips the call to front(),
    // which would be undefined, and takes "a".
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

// "the keys of a compressor: type, inlet, outlet, pressure_ratio, ..."
std::string keyList(const process::TComponentTypeInfo& info) {
    // type, Z and cost_function are spelt out here because they belong to no port or parameter
    // table: readComponent handles them apart. A further key common to the components has to be
    // added in both places.
    std::string list = "the keys of " + withArticle(info.name) + ": type";
    for (const TPortInfo& port : info.ports)
        list += ", " + std::string(port.key);
    for (const process::TParameterInfo& parameter : info.parameters)
        list += ", " + std::string(parameter.name);
    return list + ", Z, cost_function";
}

// The part of the plant a value belongs to, as a fault's site names it.
struct TPart {
    Kind kind = Kind::plant;
    // A view into the tree's key, not a copy; parts are kept in references_ until checkReferences
    // has run.
    std::string_view name;
    // TPlantWords::part reads it for Kind::plant alone and ignores it for the other kinds.
    std::string_view key; // of [plant], for the streams it names ("[plant] fuel")
};

// A stream named by a component or by [plant], checked once every stream is known.
struct TReference {
    // Kept with the reference because the fault, if there is one, is raised long after the entry
    // that named the stream was read.
    TPart owner;
    std::string_view key; // the key that names it
    std::string_view stream;
    int line = 0;
    // Set by readComponent from the port. Without a side a reference is checked for existence but
    // does not count as entering or leaving a component.
    std::optional<TPortSide> side; // of a component; none for [plant]
};

class Reader {
public:
    // Neither argument is copied: the source name and the words must outlive the Reader, which
    // they do as describePlant uses it within one call.
    Reader(std::string_view source, const TPlantWords& words) : source_(source), words_(words) {}

    // Walks the top-level entries in the order of the tree and fills plant_ as it goes. Runs once
    // per Reader, since it gives plant_ away at the end.
    process::TPlantDescription read(const TPlantValue& root) {
        for (const auto& entry : root.entries) {
            if (entry.key == "ambient")
                readAmbient(entry);
            else if (entry.key == "plant")
                readPlant(entry);
            else if (entry.key == "streams")
                for (const auto& stream : table(entry).entries)
                    readStream(stream);
            else if (entry.key == "components")
                for (const auto& component : table(entry).entries)
                    readComponent(component);
            else if (entry.key == "economics")
                readEconomics(entry);
            else if (entry.key == "optimise")
                readOptimise(entry);
            else
                fail({}, entry.key, entry.line,
                     std::string(entry.value.kind == TPlantValue::Kind::table ? "unknown table "
                                                                              : "unknown key ") +
                         inQuotes(entry.key) +
                         " (the tables of a plant file: ambient, plant, streams, components, economics, "
                         "optimise)");
        }
        // Has to follow the loop: a fuel or a component may name a stream whose table comes later
        // in the file.
        checkReferences();
        if (plant_.optimisation) {
            try {
                // Comes after the references, so that it works on a plant whose stream names are
                // known to exist.
                process::checkOptimisation(plant_);
            } catch (const PlantError& e) {
                // Thrown anew through fail, with the key, line and detail kept, so that the
                // message gains the source's place and the optimise part like the other faults of
                // the file.
                fail(TPart{Kind::optimise, "", ""}, e.site().key, e.site().line, e.detail());
            }
        }
        // A member is not moved from implicitly on return, so without std::move the whole
        // description would be copied.
        return std::move(plant_);
    }

private:
    // A fault of `part` (none for the file as a whole) at its `key` and `line`.
    [[noreturn]] void fail(std::optional<TPart> part, std::string_view key, int line,
                           const std::string& detail, bool wrongType = false,
                           std::string_view join = ": ") const {
        // The site holds owned strings, since the exception outlives the Reader and its views.
        // Without a part the kind falls back to plant, so such a fault differs from one of [plant]
        // in its message rather than in its kind.
        process::TPlantSite site{part ? part->kind : Kind::plant, std::string(part ? part->name : ""),
                                 std::string(key), line, std::string(source_)};
        std::string message = words_.place(source_, line);
        if (part)
            message += words_.part(part->kind, part->name, part->key) + std::string(join);
        message += detail;
        // A value of the wrong kind gets its own exception type, so a caller can tell it from a
        // value of the right kind that is not acceptable.
        if (wrongType)
            throw PlantTypeError(std::move(site), detail, message);
        throw PlantError(std::move(site), detail, message);
    }

    // A table of the plant (its entry's value); a table that is not one names only itself.
    const TPlantValue& table(const TPlantEntry& entry, std::optional<TPart> part = std::nullopt) const {
        // With a part, the join is a space instead of a colon, so that the part becomes the
        // subject of "must be a table". The part is then the value at fault, hence the empty key.
        if (entry.value.kind != TPlantValue::Kind::table) {
            if (part)
                fail(part, "", entry.line, "must be a table", true, " ");
            fail({}, entry.key, entry.line, entry.key + " must be a table", true);
        }
        return entry.value;
    }

    // A number: a float or an integer, finite.
    double number(const TPlantEntry& entry, const TPart& part) const {
        if (entry.value.kind != TPlantValue::Kind::number)
            fail(part, entry.key, entry.line, entry.key + " must be a number", true);
        // NaN and infinities are numbers by kind, so they raise PlantError and not PlantTypeError.
        // Sign and range are not looked at here; a caller with limits, such as tolerance or
        // budget, tests them itself.
        if (!std::isfinite(entry.value.number))
            fail(part, entry.key, entry.line, entry.key + " must be a finite number");
        return entry.value.number;
    }

    // Returns a reference into the tree, not a copy, which is what lets a TReference keep a view
    // of a stream's name. `what` completes the sentence "key must be ...".
    const std::string& text(const TPlantEntry& entry, const TPart& part, std::string_view what) const {
        if (entry.value.kind != TPlantValue::Kind::text)
            fail(part, entry.key, entry.line, entry.key + " must be " + std::string(what), true);
        return entry.value.text;
    }

    // The names in a list of stream names, each with its line.
    std::vector<TReference> streamList(const TPlantEntry& entry, const TPart& part,
                                       const TPart& owner) const {
        // Two parts are taken because faults come at two times: `part` names the place for a
        // malformed list now, `owner` goes into each reference for checkReferences later. For fuel
        // they read "[plant]" and "[plant] fuel".
        const std::string malformed = entry.key + " must be a list of stream names";
        if (entry.value.kind != TPlantValue::Kind::list)
            fail(part, entry.key, entry.line, malformed, true);
        std::vector<TReference> names;
        for (const auto& element : entry.value.items) {
            // An element without a line of its own (0) takes the list's line. An empty list passes
            // and gives no names; a caller that needs some must check the size.
            if (element.kind != TPlantValue::Kind::text)
                fail(part, entry.key, element.line ? element.line : entry.line, malformed, true);
            names.push_back(
                {owner, entry.key, element.text, element.line ? element.line : entry.line, std::nullopt});
        }
        return names;
    }

    // A key left out leaves the description's own initial value in place, since nothing is written
    // for it and nothing is reported.
    void readAmbient(const TPlantEntry& entry) {
        const TPart part{Kind::ambient, "", ""};
        for (const auto& each : table(entry).entries) {
            if (each.key == "T")
                plant_.ambientT = number(each, part);
            else if (each.key == "p")
                plant_.ambientP = number(each, part);
            else
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) + " (the keys of " + words_.table("ambient") +
                         ": T, p)");
        }
    }

    void readPlant(const TPlantEntry& entry) {
        const TPart part{Kind::plant, "", ""};
        for (const auto& each : table(entry).entries) {
            if (each.key == "net_power") {
                plant_.netPower = number(each, part);
                // The line is kept beside the value so that a later fault about the net power can
                // still point into the file.
                plant_.netPowerLine = each.line;
            } else if (each.key == "fuel") {
                // Each fuel goes to two places: its name into the exergy settings, and a reference
                // without a side into references_. A fuel stream may therefore also be the inlet
                // of a component without being taken for a second use.
                for (auto& fuel : streamList(each, part, {Kind::plant, "", "fuel"})) {
                    plant_.exergy.fuelStreams.emplace_back(fuel.stream);
                    references_.push_back(fuel);
                }
            } else if (each.key == "product_net_power") {
                if (each.value.kind != TPlantValue::Kind::boolean)
                    fail(part, each.key, each.line, "product_net_power must be true or false", true);
                plant_.exergy.netPowerIsProduct = each.value.boolean;
            } else if (each.key == "product_gains") {
                readProductGains(each, part);
            } else {
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) + " (the keys of " + words_.table("plant") +
                         ": net_power, fuel, product_net_power, product_gains)");
            }
        }
    }

    void readProductGains(const TPlantEntry& entry, const TPart& part) {
        const std::string malformed = "product_gains must be a list of [to, from] pairs of stream names";
        if (entry.value.kind != TPlantValue::Kind::list)
            fail(part, entry.key, entry.line, malformed, true);
        const TPart owner{Kind::plant, "", "product_gains"};
        for (const auto& gain : entry.value.items) {
            const auto& pair = gain.items;
            // The order of the tests matters: the size is known to be 2 before pair[0] and pair[1]
            // are read. One malformed pair refuses the whole list, at the pair's own line if it
            // has one.
            if (gain.kind != TPlantValue::Kind::list || pair.size() != 2 ||
                pair[0].kind != TPlantValue::Kind::text || pair[1].kind != TPlantValue::Kind::text)
                fail(part, entry.key, gain.line ? gain.line : entry.line, malformed, true);
            // The order written is the order stored: ["4", "3"] is a gain to 4 from 3. Both names
            // are then queued for the existence check, without a side.
            plant_.exergy.productGains.push_back({pair[0].text, pair[1].text});
            for (const auto& name : pair)
                references_.push_back(
                    {owner, entry.key, name.text, name.line ? name.line : entry.line, std::nullopt});
        }
    }

    // --- Economics: what the plant's exergy costing takes ---

    void readEconomics(const TPlantEntry& entry) {
        const TPart part{Kind::economics, "", ""};
        // Filled apart and moved into the plant at the end, so plant_.economics is set once the
        // whole table has been read without fault. No key is required at this point, and an empty
        // table still sets it.
        process::TEconomics economics;
        economics.line = entry.line;
        for (const auto& each : table(entry).entries) {
            if (each.key == "crf")
                economics.crf = number(each, part);
            else if (each.key == "interest")
                economics.interest = number(each, part);
            else if (each.key == "life")
                economics.life = number(each, part);
            else if (each.key == "maintenance")
                economics.maintenance = number(each, part);
            else if (each.key == "hours")
                economics.hours = number(each, part);
            else if (each.key == "currency")
                economics.currency = text(each, part, "a string");
            else
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) + " (the keys of " + words_.table("economics") +
                         ": crf, interest, life, maintenance, hours, currency)");
        }
        plant_.economics = std::move(economics);
    }

    // --- Optimisation: variables, objective, constraints; their names are checked once the plant
    // is read (process::checkOptimisation) ---

    void readOptimise(const TPlantEntry& entry) {
        const TPart part{Kind::optimise, "", ""};
        process::TOptimisation o;
        o.line = entry.line;
        // Set by either minimise or maximise, so it catches the two together as well as a missing
        // objective after the loop.
        bool sense = false;
        for (const auto& each : table(entry).entries) {
            if (each.key == "minimise" || each.key == "maximise") {
                if (sense)
                    fail(part, each.key, each.line, "give one objective: minimise or maximise");
                sense = true;
                // Only the kind of value is checked here; whether the name is that of a reported
                // quantity is left for later.
                o.objective =
                    text(each, part, "the name of a reported quantity (\"costs.plant.C_products\")");
                o.maximise = each.key == "maximise";
                o.objectiveLine = each.line;
            } else if (each.key == "variables") {
                readVariables(each, part, o);
            } else if (each.key == "constraints") {
                const std::string malformed =
                    "constraints must be a list of texts (\"streams.7.T >= 378.15\")";
                if (each.value.kind != TPlantValue::Kind::list)
                    fail(part, each.key, each.line, malformed, true);
                for (const auto& item : each.value.items) {
                    const int line = item.line ? item.line : each.line;
                    if (item.kind != TPlantValue::Kind::text)
                        fail(part, each.key, line, malformed, true);
                    o.constraints.push_back(constraint(item.text, part, line));
                }
            } else if (each.key == "method") {
                const std::string& method = text(each, part, "a string");
                using M = process::TOptimisationMethod;
                // The names are matched exactly, in lower case. A new method needs an entry here
                // and a mention in the message below.
                const std::map<std::string_view, M> methods{{"auto", M::automatic},
                                                            {"slsqp", M::slsqp},
                                                            {"cobyla", M::cobyla},
                                                            {"bobyqa", M::bobyqa}};
                const auto found = methods.find(method);
                if (found == methods.end())
                    fail(part, each.key, each.line,
                         "unknown method " + inQuotes(method) + " (auto, slsqp, cobyla or bobyqa)");
                o.method = found->second;
            } else if (each.key == "tolerance") {
                o.tolerance = number(each, part);
                // Written as a negated comparison, so that zero, negative values and anything that
                // does not compare fail alike.
                if (!(o.tolerance > 0))
                    fail(part, each.key, each.line, "tolerance must be above 0");
            } else if (each.key == "budget") {
                const double budget = number(each, part);
                // The upper limit keeps the cast below within a 32-bit int, as converting a double
                // out of range is undefined. So 200 passes, 2.5 fails because its floor is 2, and
                // 0 fails the first test.
                if (budget < 1 || budget != std::floor(budget) || budget > 1e9)
                    fail(part, each.key, each.line,
                         "budget must be a whole number of evaluations, 1 or more");
                o.budget = static_cast<int>(budget);
            } else {
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) + " (the keys of " + words_.table("optimise") +
                         ": variables, minimise, maximise, constraints, method, tolerance, budget)");
            }
        }
        // Both tests wait for the end of the loop, as the keys may come in any order. They point
        // at the table's own line, there being no entry to point at.
        if (!sense)
            fail(part, "", entry.line, "no objective: give minimise or maximise, a reported quantity");
        if (o.variables.empty())
            fail(part, "variables", entry.line, "variables: none given: give each with its bounds");
        plant_.optimisation = std::move(o);
    }

    // variables: a table of targets, each [lower, upper] or {lower, upper, start}.
    void readVariables(const TPlantEntry& entry, const TPart& part, process::TOptimisation& o) const {
        const std::string malformed = "must be a table of targets, each [lower, upper] or "
                                      "{ lower, upper, start }";
        if (entry.value.kind != TPlantValue::Kind::table)
            fail(part, entry.key, entry.line, "variables " + malformed, true);
        for (const auto& each : entry.value.entries) {
            process::TOptimisationVariable v;
            v.target = each.key;
            v.line = each.line;
            // Serves both as the key in the fault's site and as the start of its message, so that
            // a fault names the variable and not just the table.
            const std::string what = "variables " + inQuotes(each.key);
            // Used for the start value as well as the bounds. Unlike number(), it reports a value
            // that is not finite as one of the wrong type too.
            const auto bound = [&](const TPlantValue& value) {
                if (value.kind != TPlantValue::Kind::number || !std::isfinite(value.number))
                    fail(part, what, each.line, what + ": its bounds must be finite numbers", true);
                return value.number;
            };
            // The short form: [300, 400] gives lower 300 and upper 400 and leaves start as the
            // description sets it. A list of another length falls through to the fault at the end
            // of the chain.
            if (each.value.kind == TPlantValue::Kind::list && each.value.items.size() == 2) {
                v.lower = bound(each.value.items[0]);
                v.upper = bound(each.value.items[1]);
            } else if (each.value.kind == TPlantValue::Kind::table) {
                // Record that each bound was written, which the values themselves need not show.
                // start is optional and has no such flag.
                bool lower = false, upper = false;
                for (const auto& key : each.value.entries) {
                    if (key.key == "lower")
                        v.lower = bound(key.value), lower = true;
                    else if (key.key == "upper")
                        v.upper = bound(key.value), upper = true;
                    else if (key.key == "start")
                        v.start = bound(key.value);
                    else
                        fail(part, what, key.line,
                             "unknown key " + inQuotes(key.key) + " (lower, upper, start)");
                }
                if (!lower || !upper)
                    fail(part, what, each.line, what + ": give its lower and upper bounds");
            } else {
                fail(part, what, each.line, what + ": " + malformed, true);
            }
            o.variables.push_back(std::move(v));
        }
    }

    // "streams.7.T >= 378.15", or a bound that is another quantity: "streams.6.T >= streams.3.T".
    process::TOptimisationConstraint constraint(const std::string& written, const TPart& part,
                                                int line) const {
        process::TOptimisationConstraint c;
        c.text = written;
        c.line = line;
        // The first ">=" wins, and "<=" is looked for when there is none. In "streams.7.T >=
        // 378.15" it is found at 12, so the quantity is the text before 12 and the bound the text
        // from 14 on, both trimmed.
        const auto at = written.find(">=") != std::string::npos ? written.find(">=") : written.find("<=");
        if (at == std::string::npos)
            fail(part, "constraints", line,
                 "constraints: " + inQuotes(written) +
                     " is no constraint: write a quantity, >= or <=, and a number or quantity");
        c.atLeast = written[at] == '>';
        // Strips spaces and no other character. It returns a string of its own because strtod
        // below needs a terminated text, which a view into the middle of the constraint would not
        // give.
        const auto trim = [](std::string_view text) {
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            return std::string(text);
        };
        c.quantity = trim(std::string_view(written).substr(0, at));
        const std::string bound = trim(std::string_view(written).substr(at + 2));
        // The empty bound must be refused before strtod: it would consume nothing, end at the
        // text's end all the same, and be taken for a bound of 0.
        if (c.quantity.empty() || bound.empty())
            fail(part, "constraints", line,
                 "constraints: " + inQuotes(written) +
                     " is no constraint: write a quantity, >= or <=, and a number or quantity");
        char* end = nullptr;
        const double value = std::strtod(bound.c_str(), &end);
        // A number must use up the whole text: "378.15" does, while "streams.3.T" stops at its
        // first letter and becomes a quantity's name. So do "378.15 K", which is left half read,
        // and "inf", which is read whole but is not finite.
        if (end == bound.c_str() + bound.size() && std::isfinite(value))
            c.bound = value;
        else
            c.boundQuantity = bound;
        return c;
    }

    // A component's purchase cost, Z or cost_function; false for any other key.
    bool readPurchaseCost(const TPlantEntry& entry, const TPart& part,
                          process::TComponentDescription& component) const {
        // Writes to the component as it answers; the false return tells readComponent to go on and
        // try the key as a port or a parameter.
        if (entry.key == "Z") {
            component.purchaseCost = number(entry, part);
        } else if (entry.key == "cost_function") {
            component.costFunction = text(entry, part, "a formula in a string");
            component.costFunctionLine = entry.line;
        } else {
            return false;
        }
        return true;
    }

    void readStream(const TPlantEntry& entry) {
        const TPart part{Kind::stream, entry.key, ""};
        const auto& entries = table(entry, part).entries;
        process::TStreamDescription stream;
        stream.name = entry.key;
        stream.line = entry.line;
        // The fluid first: which keys a stream takes depends on it.
        if (const auto* fluid = findEntry(entries, "fluid")) {
            // Separates the two faults: a number here is a wrong type, while a text other than the
            // two names is a wrong value. Without the key the stream keeps the description's
            // initial fluid.
            const bool isText = fluid->value.kind == TPlantValue::Kind::text;
            if (isText && fluid->value.text == "gas")
                stream.fluid = process::TFluid::gas;
            else if (isText && fluid->value.text == "water")
                stream.fluid = process::TFluid::water;
            else
                fail(part, fluid->key, fluid->line, "fluid must be \"gas\" or \"water\"", !isText);
        }
        const bool water = stream.fluid == process::TFluid::water;
        for (const auto& each : entries) {
            if (each.key == "fluid")
                continue;
            if (each.key == "mix") {
                if (water)
                    fail(part, each.key, each.line, "mix is for gas streams only");
                // The tree may already carry a composition in the value, which is then taken as it
                // is; otherwise the value must be a text for parseMix.
                if (each.value.composition)
                    stream.composition = *each.value.composition;
                else
                    stream.composition = composition(text(each, part, "a string"), each, part);
            } else if (each.key == "T") {
                stream.T = number(each, part);
            } else if (each.key == "p") {
                stream.p = number(each, part);
            } else if (each.key == "m" || each.key == "n") {
                const double flow = number(each, part);
                // Tested before the flow is stored, and against both fields, so the second flow is
                // refused whichever of m and n came first.
                if (stream.massFlow || stream.molarFlow)
                    fail(part, each.key, each.line, "both m and n given (give one flow)");
                (each.key == "m" ? stream.massFlow : stream.molarFlow) = flow;
            } else if (each.key == "x") {
                if (!water)
                    fail(part, each.key, each.line, "x is for water streams only");
                stream.quality = number(each, part);
            } else if (each.key == "cost" || each.key == "cost_lhv") {
                (each.key == "cost" ? stream.cost : stream.costLhv) = number(each, part);
            } else {
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) +
                         " (the keys of a stream: fluid, mix, T, p, m, n, x, cost, cost_lhv)");
            }
        }
        plant_.streams.push_back(std::move(stream));
    }

    // A composition as gasprops --mix reads it (a bare species name is that species alone).
    TComposition composition(const std::string& mix, const TPlantEntry& entry, const TPart& part) const {
        // Faults of the mix are turned into faults of the plant, so that they carry the file's
        // line and the stream's name. Exceptions of other types pass through. No return follows
        // the handlers because fail does not return.
        try {
            return parseMix(mix, "mix");
        } catch (const UsageError& error) {
            fail(part, entry.key, entry.line, error.what());
        } catch (const runtime::ConvertError& error) {
            fail(part, entry.key, entry.line, std::string("mix: ") + error.what());
        } catch (const runtime::FloatError& error) {
            fail(part, entry.key, entry.line, std::string("mix: ") + error.what());
        }
    }

    void readComponent(const TPlantEntry& entry) {
        const TPart part{Kind::component, entry.key, ""};
        const auto& entries = table(entry, part).entries;
        process::TComponentDescription component;
        component.name = entry.key;
        component.line = entry.line;

        // Looked up ahead of the loop, wherever it stands in the table, because the type decides
        // which other keys are ports or parameters.
        const auto* typeEntry = findEntry(entries, "type");
        if (!typeEntry)
            fail(part, "type", entry.line, "missing key 'type'");
        const auto& typeName = text(*typeEntry, part, "a string");
        const auto type = process::componentTypeOf(typeName);
        if (!type)
            fail(part, "type", typeEntry->line,
                 "type " + inQuotes(typeName) + " is not a component type (" + typeList() + ")");
        component.type = *type;

        const process::TComponentTypeInfo& info = process::componentInfo(*type);
        const auto& ports = info.ports;
        // Both run parallel to `ports`: index k holds the streams given for port k and the line of
        // its key. Collecting by port first is what frees the result from the order of the keys in
        // the file.
        std::vector<std::vector<TReference>> given(ports.size());
        std::vector<int> givenLine(ports.size(), 0);
        for (const auto& each : entries) {
            if (each.key == "type" || readPurchaseCost(each, part, component))
                continue;
            const auto port = std::find_if(ports.begin(), ports.end(),
                                           [&](const TPortInfo& p) { return p.key == each.key; });
            if (port != ports.end()) {
                const auto k = static_cast<std::size_t>(port - ports.begin());
                givenLine[k] = each.line;
                if (port->list) {
                    given[k] = streamList(each, part, part);
                    // A list port stands for several streams, so an empty list or a single name is
                    // refused here; streamList itself accepts both.
                    if (given[k].size() < 2)
                        fail(part, each.key, each.line, each.key + " must list at least 2 streams");
                } else {
                    given[k] = {{part, each.key, text(each, part, "a stream name"), each.line, std::nullopt}};
                }
                for (auto& reference : given[k]) {
                    // streamList and the line above leave the side empty; it has to be set before
                    // the reference is queued, or checkReferences would skip the test for double
                    // use.
                    reference.side = port->side;
                    references_.push_back(reference);
                }
                continue;
            }
            // Reached by keys that are neither type, a purchase cost nor a port, so what is left
            // must be a parameter of this type. One that is left out is not reported here.
            if (!process::findParameter(*type, each.key))
                fail(part, each.key, each.line,
                     "unknown key " + inQuotes(each.key) + " (" + keyList(info) + ")");
            component.parameters.emplace(each.key, number(each, part));
        }

        // Every port but the optional ones; the optional ones all or none.
        const TPortInfo* givenOptional = nullptr;
        const TPortInfo* missingOptional = nullptr;
        int optionalLine = 0;
        for (std::size_t k = 0; k < ports.size(); ++k) {
            // The line alone would not do: a tree without line numbers gives 0 for a key that is
            // present, and then the streams collected show it.
            const bool present = givenLine[k] != 0 || !given[k].empty();
            if (!ports[k].optional && !present)
                fail(part, ports[k].key, entry.line, "missing key " + inQuotes(ports[k].key));
            if (ports[k].optional && present && !givenOptional) {
                givenOptional = &ports[k];
                optionalLine = givenLine[k];
            }
            if (ports[k].optional && !present && !missingOptional)
                missingOptional = &ports[k];
        }
        // One optional port given and another missing is a fault whichever comes first in the
        // table. With all given or none given, one of the two pointers stays null and the
        // component passes.
        if (givenOptional && missingOptional)
            fail(part, givenOptional->key, optionalLine,
                 std::string(givenOptional->key) + " given without " + std::string(missingOptional->key));

        // Inlets and outlets are filled in the order of the type's ports, and within a list port
        // in the order written. Their positions thus depend on the type and not on how the file
        // orders its keys.
        for (std::size_t k = 0; k < ports.size(); ++k)
            for (const auto& reference : given[k])
                (ports[k].side == TPortSide::inlet ? component.inlets : component.outlets)
                    .emplace_back(reference.stream);
        plant_.components.push_back(std::move(component));
    }

    // Every stream named is described, and enters and leaves at most one component.
    void checkReferences() const {
        // Views of the names in plant_.streams, which no longer changes at this point. Sorted
        // because binary_search requires it.
        std::vector<std::string_view> described;
        described.reserve(plant_.streams.size());
        for (const auto& stream : plant_.streams)
            described.push_back(stream.name);
        std::sort(described.begin(), described.end());
        std::map<std::string_view, std::string_view> enters, leaves; // stream -> component
        for (const auto& reference : references_) {
            if (!std::binary_search(described.begin(), described.end(), reference.stream))
                fail(reference.owner, reference.key, reference.line,
                     "the stream " + inQuotes(reference.stream) + " is not described in " +
                         words_.table("streams"));
            // References from [plant] end here: they need the stream to exist and may repeat one
            // that components use.
            if (!reference.side)
                continue;
            const bool inlet = *reference.side == TPortSide::inlet;
            auto& seen = inlet ? enters : leaves;
            // emplace leaves an existing entry alone, so on a second use at->second is the
            // component that came first, for the message. Stream 3 leaving one component and
            // entering another fills one entry in each map and passes; entering twice fails, even
            // at the same component.
            const auto [at, first] = seen.emplace(reference.stream, reference.owner.name);
            if (!first)
                fail(reference.owner, reference.key, reference.line,
                     "the stream " + inQuotes(reference.stream) + " is already the " +
                         (inlet ? "inlet" : "outlet") + " of " +
                         words_.part(Kind::component, at->second, ""));
        }
    }

    std::string_view source_;
    const TPlantWords& words_;
    process::TPlantDescription plant_;
    // They hold views into the tree rather than copies; with several faulty names, the one queued
    // first is reported.
    std::vector<TReference> references_; // in the order the plant names them
};

} // namespace

std::string TPlantWords::part(Kind kind, std::string_view name, std::string_view key) const {
    switch (kind) {
    case Kind::stream:
        return "stream " + inQuotes(name);
    case Kind::component:
        return "component " + inQuotes(name);
    case Kind::ambient:
        return "[ambient]";
    case Kind::economics:
        return "[economics]";
    case Kind::optimise:
        return "[optimise]";
    // Leaves the switch for the return below, the one place where the key is used: "[plant]"
    // alone, or "[plant] fuel" for the streams it names.
    case Kind::plant:
        break;
    }
    return key.empty() ? "[plant]" : "[plant] " + std::string(key);
}

std::string TPlantWords::table(std::string_view name) const { return "[" + std::string(name) + "]"; }

std::string TPlantWords::place(std::string_view source, int line) const {
    // A line of 0 or less means that none is known and is left out: "a" with 12 gives "a:12: ",
    // with 0 it gives "a: ".
    return std::string(source) + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
}

process::TPlantDescription describePlant(const TPlantValue& root, std::string_view source,
                                         const TPlantWords& words) {
    // A new Reader for each call, since read empties the one it runs on; the description is
    // returned by value and the Reader's views end with this statement.
    return Reader(source, words).read(root);
}

} // namespace io
