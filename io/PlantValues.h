#pragma once

#include "process/PlantDescription.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A plant as keyed values: the tables and keys of a plant file (docs/plant-file.md), whoever wrote
// them. The plant-file reader turns its TOML into these, the Python package its dicts; one reader
// checks them and builds the TPlantDescription, so that both faces refuse the same plants with
// the same faults: an unknown key, a value of the wrong type, a missing port key, a stream not
// described or entered twice. Physical ranges and whether the plant is fully specified are the
// solver's to check.

namespace io {

struct TPlantEntry;

// A value as written: a number, true or false, a text, a list, a table of keys in the order
// written, or a composition a face has read already (Python's dicts of fractions). `other` is a
// value no plant takes (a TOML date).
struct TPlantValue {
    enum class Kind { number, boolean, text, list, table, composition, other };
    Kind kind = Kind::table;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::unique_ptr<TComposition> composition;
    std::vector<TPlantValue> items;   // a list's
    std::vector<TPlantEntry> entries; // a table's
    int line = 0;                     // where it is written; 0 when not in a file
};

struct TPlantEntry {
    std::string key;
    TPlantValue value;
    int line = 0; // of the key
};

// How a face names the parts of a plant in messages. The file's words by default: "stream '7'",
// "component 'AC'", "[plant] fuel", "[streams]", after "PATH:LINE: ".
class TPlantWords {
public:
    virtual ~TPlantWords() = default;
    // The part a fault concerns: a stream or component by name, [ambient], [plant], or a key of
    // [plant] that names streams (`key` set, "[plant] fuel").
    virtual std::string part(process::TPlantSite::Kind kind, std::string_view name,
                             std::string_view key) const;
    // A table of the file: "ambient", "plant", "streams".
    virtual std::string table(std::string_view name) const;
    // What stands before a message: "PATH:LINE: ", "PATH: " without a line.
    virtual std::string place(std::string_view source, int line) const;
};

// A value of the wrong type for its key ("T must be a number"): a PlantError, which a face may
// raise as its own kind of type error.
class PlantTypeError : public process::PlantError {
public:
    using process::PlantError::PlantError;
};

// The plant the table `root` describes: its keys ambient, plant, streams and components. A fault
// ends with process::PlantError whose site names the part, key, line and `source`, whose detail
// is the fault without its place, and whose message is words.place + part + ": " + detail.
process::TPlantDescription describePlant(const TPlantValue& root, std::string_view source,
                                         const TPlantWords& words);

} // namespace io
