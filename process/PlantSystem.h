#pragma once

// The equations of a plant and how they are solved: unknowns, equations that name the unknowns
// they read, the matching of equations to unknowns that finds what is missing or given twice, and
// Newton's method. Their cost grows with the size of the system, not with its square: the matching
// walks alternating paths without recursion, the Jacobian is sparse. Include only from the process
// library and its tests.

#include "process/Cancel.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace process::plant {

// One unknown: whose it is and what, its typical size (for the finite-difference step and the
// step's norm) and the bounds its iterates keep.
struct TUnknown {
    std::string owner;    // "stream 7", "compressor AC"
    std::string quantity; // "T", "p", "flow of CO2", "h", "power"
    double scale;
    double low;
    double high;
    int line = 0; // of its stream's or component's table in the plant file
    // Whether a user fixes it directly (a stream's T, p or flow, a component's power or duty), and
    // so is among the first quantities a plant that lacks one is offered; a model's inner quantity
    // is not.
    bool givable = true;
    // What a user gives to fix it, where that is not the quantity itself: a gas's species flows
    // are fixed together by "m or n". Empty: the quantity.
    std::string offered = {};
};

using TValues = std::vector<double>;

// One equation, residual(x) = 0, scaled so that 1 is a large residual; it reads only `unknowns`.
// A residual may throw (a state outside the correlations' or IF97's range): the step that led
// there is then shortened, and where it throws on both sides of a finite-difference step the
// solve ends with a PlantError naming the equation and the cause.
struct TEquation {
    std::string owner; // "compressor AC", "stream 7", "the plant"
    std::string what;  // "energy balance", "T given", "pressure ratio"
    std::vector<int> unknowns;
    std::function<double(const TValues&)> residual;
    bool given = false; // a quantity the description gives
    int line = 0;       // where it is given
    // Among given quantities that conflict, the order a message lists them in: what a user sets
    // inside the plant (a component's parameter, the state of a stream within or leaving it) is
    // more often the one given twice than the state of a stream entering it, and a composition
    // least often.
    enum class TRank { setting, inletState, composition } rank = TRank::setting;
};

// At most this many items in one message; the others are counted.
constexpr std::size_t kListed = 10;
// ", and 12 more" after the `listed` first of `all` items; nothing when all are.
inline std::string moreText(std::size_t listed, std::size_t all) {
    return all > listed ? ", and " + std::to_string(all - listed) + " more" : "";
}
// "a, b, c", or "a, b, ..., j, and 12 more".
inline std::string listedText(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kListed; ++i)
        text += (i ? ", " : "") + items[i];
    return text + moreText(std::min(items.size(), kListed), items.size());
}

// " (line 12)" after a part of the plant file, nothing for a plant built in code.
inline std::string lineText(int line) { return line > 0 ? " (line " + std::to_string(line) + ")" : ""; }

struct TSystem {
    std::vector<TUnknown> unknowns;
    std::vector<TEquation> equations;

    int addUnknown(TUnknown unknown) {
        unknowns.push_back(std::move(unknown));
        return static_cast<int>(unknowns.size()) - 1;
    }
};

// Throws PlantError unless every equation can be matched to its own unknown and every unknown to
// its own equation. An over-specified system is told by the given quantities that conflict (one
// set per equation too many, each set as small as the structure allows, listed by rank), an
// under-specified one
// by the unknowns that one more given quantity could fix, nearest to the unknown left over first.
// No list in the message grows with the system: past ten items it says how many more there are.
void requireWellPosed(const TSystem& system);

struct TNewtonResult {
    TValues x;
    int iterations;
    double residual; // the largest |residual| at x
};

// Newton's method from x0 until every |residual| <= tolerance, on a sparse Jacobian; PlantError
// naming the equation with the largest residual and the iterations done when it does not get
// there, or the equation whose derivatives cannot be evaluated, its last iterate then left in
// `last` (when given) for the caller to look for the cause. PlantCancelled (process/Cancel.h)
// between the parts of a step (the Jacobian, the step, its shortening) once `cancel` is set.
TNewtonResult solveNewton(const TSystem& system, TValues x0, double tolerance, int maxIterations,
                          TValues* last = nullptr, const std::atomic<bool>* cancel = nullptr);

} // namespace process::plant
