#pragma once

// The golden values: every species function and every mixture operation called on fixed inputs,
// with the outcome the code gave when the values were written. The tool in this folder writes
// them into golden-values.txt; tests/golden calls everything again and compares bit for bit.
//
// One line per call, in the notation of the code:
//   composition air = 0.7901 0.2099 0 ...        the 17 fractions in composition order
//   Cp_NO(1000) = 36.47...                        a species function at T [K]
//   MixMolarMass(air) = 28.96...                  a composition-only operation
//   MixCp(air, 1000) = ...                        with T [K]
//   MixEntropy(air, 1000, 250) = ...              with T [K] and p [kPa]
//   MixProperties(air, 1000, 250).cp = ...        one field of the property set
//   MixEntropy(air, 500, 0) = FloatError: Floating point division by zero
// Numbers are the shortest decimal texts that read back to the same double (at most 17
// significant digits), so each value is recorded to the last bit.

#include "mixture/TgmistE.h"

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace golden {

// The value of a call, or the message of the runtime::FloatError that ended it.
using Outcome = std::variant<double, std::string>;

// One call: a species function takes T only; a mixture operation takes a named composition, and
// T and p where its signature has them; MixProperties is recorded field by field.
struct Call {
    std::string function;    // "Cp_NO", "MixCp", "MixProperties"
    std::string composition; // empty for a species function
    double T = 0;            // [K]
    double p = 0;            // [kPa]
    std::string field;       // MixProperties only: the member of TPropertySet, "cp", "totalExergy"
};

// The names the calls may use, in the order the tool writes them.
std::vector<std::string_view> speciesFunctionNames();  // "Cp_N2atm", "H_N2atm", ... (51)
std::vector<std::string_view> compositionOperations(); // take the composition only
std::vector<std::string_view> temperatureOperations(); // take the composition and T
std::vector<std::string_view> stateOperations();       // take the composition, T and p
std::vector<std::string_view> propertyFields();        // the members of TPropertySet

// Calls the function named by `call` (on `composition` for a mixture operation). Throws
// std::invalid_argument for a name that is not one of the above.
Outcome evaluate(const Call& call, const TComposition& composition);

// Bit for bit: the same double (NaNs of the same sign count as equal: a text keeps no payload),
// or the same message.
bool sameOutcome(const Outcome& a, const Outcome& b);

// An outcome as the file writes it, and a double both ways with its bits in hexadecimal:
// "29.1 (0x1.d19999999999ap+4)".
std::string outcomeText(const Outcome& outcome);
std::string describe(const Outcome& outcome);

// The left-hand side of a call's line: "MixCp(air, 1000)".
std::string callText(const Call& call);

// A file's contents.
struct Record {
    Call call;
    Outcome outcome;
    int line; // in the file, from 1
};
struct GoldenFile {
    std::vector<std::pair<std::string, TComposition>> compositions;
    std::vector<Record> records;
};

// Writes `file` after the comment lines of `header` (each written after "# ").
void write(std::ostream& out, const std::vector<std::string>& header, const GoldenFile& file);

// Reads a file written by write(); comment and blank lines are skipped. Throws std::runtime_error
// naming the line for anything else it cannot read, and for a composition used before it is
// declared.
GoldenFile read(std::istream& in);

// The composition declared under `name`; throws std::out_of_range when there is none.
const TComposition& compositionNamed(const GoldenFile& file, std::string_view name);

} // namespace golden
