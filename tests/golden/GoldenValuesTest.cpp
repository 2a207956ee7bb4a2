// Every species function and every mixture operation against the values recorded in
// tools/golden/golden-values.txt: the same double to the last bit, or the same FloatError message.
// Any change of a digit, of a species' place in a table or of a constant shows here first.
#include "tools/golden/GoldenValues.h"

#include "gases/TgasesE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

const golden::GoldenFile& recorded() {
    static const golden::GoldenFile file = [] {
        std::ifstream in(ZANDRIL_GOLDEN_VALUES);
        if (!in)
            throw std::runtime_error("cannot read " ZANDRIL_GOLDEN_VALUES);
        return golden::read(in);
    }();
    return file;
}

bool isSpeciesFunction(const golden::Call& call) { return call.composition.empty(); }

// Calls every recorded function of one kind again. Each difference names the call (the species
// function or the composition, the quantity and the state), the value now and the recorded one;
// after the first few only their number is given.
void expectRecordedOutcomes(bool species) {
    constexpr int kShownDifferences = 20;
    int calls = 0, differences = 0;
    for (const golden::Record& record : recorded().records) {
        if (isSpeciesFunction(record.call) != species)
            continue;
        ++calls;
        const TComposition fractions =
            species ? TComposition{} : golden::compositionNamed(recorded(), record.call.composition);
        const golden::Outcome now = golden::evaluate(record.call, fractions);
        if (golden::sameOutcome(now, record.outcome))
            continue;
        if (++differences <= kShownDifferences)
            ADD_FAILURE() << golden::callText(record.call) << " gives " << golden::describe(now)
                          << "; recorded " << golden::describe(record.outcome) << " (golden-values.txt line "
                          << record.line << ")";
    }
    EXPECT_EQ(differences, 0) << "of " << calls << " recorded calls";
    EXPECT_GT(calls, 0);
}

TEST(GoldenValues, SpeciesFunctionsGiveTheirRecordedValues) { expectRecordedOutcomes(true); }

TEST(GoldenValues, MixtureOperationsGiveTheirRecordedOutcomes) { expectRecordedOutcomes(false); }

// A file cut short, or written by a tool that skipped something, would compare too little.
TEST(GoldenValues, EveryFunctionIsRecordedOverTheWholeRange) {
    for (std::string_view name : golden::speciesFunctionNames()) {
        SCOPED_TRACE(std::string(name));
        std::set<double> temperatures;
        for (const golden::Record& record : recorded().records)
            if (record.call.function == name)
                temperatures.insert(record.call.T);
        EXPECT_GE(temperatures.size(), 40u);
        EXPECT_TRUE(temperatures.contains(1));
        EXPECT_TRUE(temperatures.contains(T0));
        EXPECT_TRUE(temperatures.contains(5000));
    }
}

TEST(GoldenValues, EveryOperationIsRecordedForEveryComposition) {
    std::vector<std::string> quantities;
    for (auto names :
         {golden::compositionOperations(), golden::temperatureOperations(), golden::stateOperations()})
        quantities.insert(quantities.end(), names.begin(), names.end());
    for (std::string_view field : golden::propertyFields())
        quantities.push_back("MixProperties." + std::string(field));

    ASSERT_GE(recorded().compositions.size(), 50u);
    for (const auto& [composition, fractions] : recorded().compositions) {
        SCOPED_TRACE(composition);
        std::set<std::string> found;
        bool belowT0 = false, awayFromP0 = false;
        for (const golden::Record& record : recorded().records) {
            if (record.call.composition != composition)
                continue;
            found.insert(record.call.field.empty() ? record.call.function
                                                   : record.call.function + "." + record.call.field);
            belowT0 |= record.call.function == "MixProperties" && record.call.T < T0;
            awayFromP0 |= record.call.function == "MixProperties" && record.call.p != p0;
        }
        for (const std::string& quantity : quantities)
            EXPECT_TRUE(found.contains(quantity)) << quantity;
        EXPECT_TRUE(belowT0);
        EXPECT_TRUE(awayFromP0);
    }
    const auto isError = [](const golden::Record& r) {
        return std::holds_alternative<std::string>(r.outcome);
    };
    EXPECT_TRUE(std::any_of(recorded().records.begin(), recorded().records.end(), isError));
}

} // namespace
