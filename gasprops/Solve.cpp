#include "gasprops/Solve.h"

#include "gasprops/Commands.h"
#include "gasprops/Inputs.h"
#include "gasprops/Text.h"
#include "runtime/NumberText.h"

#include <algorithm>
#include <vector>

namespace gasprops {

namespace {

// "solve needs one pair: ...; given: --h, --u".
std::string pairUsage(const std::vector<std::string_view>& givenOptions) {
    std::string text = "solve needs one pair: ";
    for (std::size_t i = 0; i < kPairs.size(); ++i) {
        text += i == 0 ? "" : i + 1 == kPairs.size() ? " or " : ", ";
        text += kPairs[i].options;
    }
    text += "; given: ";
    if (givenOptions.empty())
        text += "none";
    for (std::size_t i = 0; i < givenOptions.size(); ++i)
        (text += i == 0 ? "" : ", ") += givenOptions[i];
    return text;
}

} // namespace

int runSolve(const TSolveArguments& arguments, const TOutputOptions& options, std::ostream& out,
             std::ostream& err) {
    Diagnostics diagnostics(err);
    return reportingErrors(diagnostics, [&] {
        // The pair and the range first: a command line that cannot be understood computes nothing.
        const struct {
            std::string_view key, option;
            const std::optional<std::string>& text;
        } quantities[] = {{"h", "--h", arguments.h}, {"h_total", "--h-total", arguments.hTotal},
                          {"s", "--s", arguments.s}, {"u", "--u", arguments.u},
                          {"p", "-p", arguments.p},  {"v", "-v", arguments.v}};
        std::vector<std::string_view> keys, givenOptions;
        for (const auto& quantity : quantities)
            if (quantity.text) {
                keys.push_back(quantity.key);
                givenOptions.push_back(quantity.option);
            }
        const auto pair = pairOf(keys);
        if (!pair)
            throw UsageError(pairUsage(givenOptions));
        const auto textOf = [&](std::string_view key) -> const std::string& {
            return *std::ranges::find(quantities, key, [](const auto& q) { return q.key; })->text;
        };
        const process::TTemperatureRange range = parseTemperatureRange(arguments.temperatureRange);

        // Then as state: the fractions, their sum and the molar mass; the pair in its order.
        const TComposition c = parseMix(arguments.mix);
        const TMixSummary summary = summarise(c);
        const double first = runtime::parseNumber(textOf(pair->first), kSeparator);
        const double second = runtime::parseNumber(textOf(pair->second), kSeparator);
        const auto state = solvePair(c, pair->pair, first, second, range);
        const TStateValues values = evaluate(c, summary, state.T, state.p, options.breakdown);
        for (const auto& warning : stateWarnings(c, summary.sum, state.T))
            diagnostics.warn(warning);
        writeState(out, values, options);
        return kExitSuccess;
    });
}

} // namespace gasprops
