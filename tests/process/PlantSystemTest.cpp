// The generic core of the plant solver on small systems built by hand: Newton's method on linear,
// nonlinear and singular-at-the-start systems, the messages of systems that say too much or too
// little, chains long enough to overflow a recursive matching, and a residual that cannot be
// evaluated near the iterate.
#include "process/PlantSystem.h"
#include "process/PlantDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

using namespace process;
using namespace process::plant;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

int unknown(TSystem& system, const std::string& owner, const std::string& quantity = "x", int line = 0,
            double scale = 1) {
    return system.addUnknown({owner, quantity, scale, -kInfinity, kInfinity, line});
}

void equation(TSystem& system, const std::string& owner, std::vector<int> reads,
              std::function<double(const TValues&)> residual) {
    system.equations.push_back({owner, "balance", std::move(reads), std::move(residual)});
}

void given(TSystem& system, const std::string& owner, int u, double value, int line) {
    system.equations.push_back({owner,
                                system.unknowns[u].quantity + " given",
                                {u},
                                [u, value](const TValues& x) { return x[u] - value; },
                                true,
                                line});
}

std::string wellPosedMessage(const TSystem& system) {
    try {
        requireWellPosed(system);
    } catch (const PlantError& e) {
        return e.what();
    }
    return "";
}

// x[i + 1] = x[i] + 1 over n unknowns, each equation naming its unknowns in order, so that the
// first guess of a matching pairs each with the lower one and leaves the top one over. The values
// reach n: their scale, so that Newton may go there in one step.
TSystem chain(int n) {
    TSystem system;
    for (int i = 0; i < n; ++i)
        unknown(system, "stream " + std::to_string(i), "x", 0, n);
    for (int i = 0; i + 1 < n; ++i)
        equation(system, "link", {i, i + 1}, [i](const TValues& x) { return x[i + 1] - x[i] - 1; });
    return system;
}

TEST(PlantSystem, NewtonSolvesLinearNonlinearAndSingularStarts) {
    struct TCase {
        std::string what;
        TValues start;
        std::vector<std::function<double(const TValues&)>> residuals; // each reads x[0] and x[1]
        std::function<bool(const TValues&)> solved;
    };
    const std::vector<TCase> cases = {
        {"linear",
         {0, 0},
         {[](const TValues& x) { return 2 * x[0] + x[1] - 4; },
          [](const TValues& x) { return x[0] - x[1] + 1; }},
         [](const TValues& x) { return std::fabs(x[0] - 1) < 1e-12 && std::fabs(x[1] - 2) < 1e-12; }},
        {"nonlinear",
         {1, 1},
         {[](const TValues& x) { return x[0] * x[0] - 2; },
          [](const TValues& x) { return x[1] - std::exp(x[0]); }},
         [](const TValues& x) {
             return std::fabs(x[0] - std::sqrt(2.0)) < 1e-10 &&
                    std::fabs(x[1] - std::exp(std::sqrt(2.0))) < 1e-9;
         }},
        // The Jacobian [[1, 2], [y, x]] is singular at (0, 0): the first step is a least-squares one.
        {"singular at the start",
         {0, 0},
         {[](const TValues& x) { return x[0] + 2 * x[1] - 5; },
          [](const TValues& x) { return x[0] * x[1] - 2; }},
         [](const TValues& x) {
             return std::fabs(x[0] + 2 * x[1] - 5) < 1e-10 && std::fabs(x[0] * x[1] - 2) < 1e-10;
         }},
    };
    for (const TCase& c : cases) {
        TSystem system;
        const int x = unknown(system, "x"), y = unknown(system, "y");
        for (const auto& residual : c.residuals)
            equation(system, "c", {x, y}, residual);
        requireWellPosed(system);
        const TNewtonResult result = solveNewton(system, c.start, 1e-12, 50);
        EXPECT_TRUE(c.solved(result.x)) << c.what << ": " << result.x[0] << ", " << result.x[1];
        EXPECT_LE(result.residual, 1e-12) << c.what;
    }
}

TEST(PlantSystem, ALargeSystemSingularAtTheStartStillSteps) {
    // The singular pair above 501 times: too large for a dense QR's least-squares step.
    TSystem system;
    for (int i = 0; i < 501; ++i) {
        const int x = unknown(system, "x"), y = unknown(system, "y");
        equation(system, "c", {x, y}, [x, y](const TValues& v) { return v[x] + 2 * v[y] - 5; });
        equation(system, "c", {x, y}, [x, y](const TValues& v) { return v[x] * v[y] - 2; });
    }
    const TNewtonResult result = solveNewton(system, TValues(system.unknowns.size(), 0), 1e-12, 50);
    for (std::size_t i = 0; i < result.x.size(); i += 2)
        EXPECT_NEAR(result.x[i] * result.x[i + 1], 2, 1e-10) << i;
}

TEST(PlantSystem, OverSpecifiedNamesEachSetOfConflictingGivens) {
    // a and b each given twice: two sets. d, given once, and e = d + 1 are well posed and left out.
    TSystem system;
    const int a = unknown(system, "stream A", "T"), b = unknown(system, "stream B", "p");
    const int d = unknown(system, "stream D", "T"), e = unknown(system, "stream E", "T");
    given(system, "stream A", a, 300, 3);
    given(system, "compressor AC", a, 310, 12);
    given(system, "stream B", b, 100, 5);
    given(system, "turbine GT", b, 110, 20);
    given(system, "stream D", d, 400, 7);
    equation(system, "cooler", {d, e}, [d, e](const TValues& x) { return x[e] - x[d] - 1; });

    const std::string message = wellPosedMessage(system);
    const std::string first = message.substr(0, message.find(". "));
    const std::string second = message.substr(message.find(". ") + 2);
    EXPECT_TRUE(first.starts_with(
        "The plant is over-specified by 2: these fix the same quantities, remove one of them: "))
        << message;
    EXPECT_TRUE(second.starts_with("These too fix the same quantities, remove one of them: ")) << message;
    for (const auto& [sentence, names] :
         {std::pair{first, std::vector<std::string>{"stream A: T given (line 3)",
                                                    "compressor AC: T given (line 12)"}},
          {second, {"stream B: p given (line 5)", "turbine GT: p given (line 20)"}}})
        for (const std::string& name : names)
            EXPECT_NE(sentence.find(name), std::string::npos) << name << " in " << sentence;
    EXPECT_EQ(message.find("stream D"), std::string::npos) << message;
    EXPECT_EQ(message.find("under-specified"), std::string::npos) << message;
}

TEST(PlantSystem, ManySetsOfConflictingGivensAreCounted) {
    // 20 streams, each with its T given twice: a few sets told, ten givens at most, the rest counted.
    TSystem system;
    for (int i = 0; i < 20; ++i) {
        const std::string owner = "stream " + std::to_string(i);
        const int T = unknown(system, owner, "T");
        given(system, owner, T, 300, 2 * i + 1);
        given(system, owner, T, 310, 2 * i + 2);
    }
    const std::string message = wellPosedMessage(system);
    EXPECT_TRUE(message.starts_with("The plant is over-specified by 20: ")) << message;
    const auto count = [&message](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = message.find(what); at != std::string::npos; at = message.find(what, at + 1))
            ++n;
        return n;
    };
    std::smatch untold;
    ASSERT_TRUE(std::regex_search(message, untold,
                                  std::regex("And (\\d+) more sets of quantities given twice like "
                                             "these$")))
        << message;
    EXPECT_EQ(count("fix the same quantities") + std::stoul(untold[1]), 20u) << message;
    EXPECT_LE(count(" given ("), 10u) << message;
}

TEST(PlantSystem, UnderSpecifiedNamesTheUnknownsOneGivenCouldFixWithTheirLines) {
    // The pressures are fixed; the temperatures lack one equation between them.
    TSystem system;
    const int p1 = unknown(system, "stream 1", "p", 4), T1 = unknown(system, "stream 1", "T", 4);
    const int p2 = unknown(system, "stream 2", "p", 9), T2 = unknown(system, "stream 2", "T", 9);
    given(system, "stream 1", p1, 100, 5);
    equation(system, "heater", {p1, p2}, [p1, p2](const TValues& x) { return x[p2] - x[p1]; });
    equation(system, "heater", {T1, T2}, [T1, T2](const TValues& x) { return x[T2] - x[T1] - 10; });

    const std::string message = wellPosedMessage(system);
    EXPECT_TRUE(
        message.starts_with("The plant is under-specified by 1: give one more of these, or a component "
                            "parameter that fixes it: "))
        << message;
    const std::string candidates = message.substr(message.find("it: ") + 4);
    EXPECT_TRUE(candidates == "stream 2 (line 9): T; stream 1 (line 4): T" ||
                candidates == "stream 1 (line 4): T; stream 2 (line 9): T")
        << message;
}

TEST(PlantSystem, LongChainsAreSolvedAndToldBriefly) {
    // x0 given last, so that the matching has to walk the whole chain back to make room for it.
    TSystem solvable = chain(20000);
    given(solvable, "stream 0", 0, 0, 1);
    requireWellPosed(solvable);
    const TNewtonResult result = solveNewton(solvable, TValues(solvable.unknowns.size(), 0), 1e-9, 5);
    EXPECT_NEAR(result.x.back(), 19999, 1e-6);

    // Nothing fixes the chain: one more given anywhere would, the nearest to the unknown left over
    // first, ten of them named and the others counted.
    const TSystem loose = chain(100000);
    const std::string message = wellPosedMessage(loose);
    EXPECT_LT(message.size(), 500u) << message;
    EXPECT_TRUE(message.starts_with("The plant is under-specified by 1: ")) << message;
    EXPECT_TRUE(message.ends_with(", and 99990 more")) << message;
    std::vector<int> named;
    const std::regex streamName("stream (\\d+)");
    for (auto it = std::sregex_iterator(message.begin(), message.end(), streamName);
         it != std::sregex_iterator(); ++it)
        named.push_back(std::stoi((*it)[1]));
    ASSERT_EQ(named.size(), 10u) << message;
    // Nearest first: the ten named are next to one another in the chain, each next to one named before.
    for (std::size_t i = 1; i < named.size(); ++i) {
        bool besideOne = false;
        for (std::size_t j = 0; j < i; ++j)
            besideOne = besideOne || std::abs(named[i] - named[j]) == 1;
        EXPECT_TRUE(besideOne) << message;
    }
}

TEST(PlantSystem, AResidualThatCannotBeEvaluatedOnEitherSideIsAPlantError) {
    // Only x = 2 exactly lies in range: both finite-difference steps leave it.
    TSystem system;
    const int x = unknown(system, "stream 3", "T");
    system.equations.push_back({"heater H", "energy balance", {x}, [](const TValues& v) {
                                    if (v[0] != 2)
                                        throw std::range_error("T lies outside the range of IF97");
                                    return v[0] - 1;
                                }});
    TValues last;
    try {
        solveNewton(system, {2}, 1e-9, 10, &last);
        ADD_FAILURE() << "solved";
    } catch (const PlantError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("heater H: energy balance"), std::string::npos) << message;
        EXPECT_NE(message.find("T lies outside the range of IF97"), std::string::npos) << message;
    }
    EXPECT_EQ(last, TValues{2});
}

} // namespace
