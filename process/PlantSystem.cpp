#include "process/PlantSystem.h"

#include "process/MessageText.h"
#include "process/PlantDescription.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <tuple>

namespace process::plant {

namespace {

// --- The structure of the system ---------------------------------------------------------------

// The equations that read each unknown, in one array: those of unknown u are
// equations[first[u]] .. equations[first[u + 1] - 1].
struct TReaders {
    std::vector<int> first;
    std::vector<int> equations;

    std::span<const int> of(int unknown) const {
        return {equations.data() + first[unknown], equations.data() + first[unknown + 1]};
    }
};

TReaders readersOf(const TSystem& system) {
    TReaders readers{std::vector<int>(system.unknowns.size() + 1, 0), {}};
    for (const TEquation& equation : system.equations)
        for (const int u : equation.unknowns)
            ++readers.first[u + 1];
    std::partial_sum(readers.first.begin(), readers.first.end(), readers.first.begin());
    readers.equations.resize(readers.first.back());
    std::vector<int> next(readers.first.begin(), readers.first.end() - 1);
    for (std::size_t e = 0; e < system.equations.size(); ++e)
        for (const int u : system.equations[e].unknowns)
            readers.equations[next[u]++] = static_cast<int>(e);
    return readers;
}

// --- The matching of equations to unknowns ----------------------------------------------------

struct TMatching {
    std::vector<int> unknownOf;  // per equation, its unknown or -1
    std::vector<int> equationOf; // per unknown, its equation or -1
};

// A maximum matching by Hopcroft and Karp: phases of shortest augmenting paths, each phase one
// breadth-first layering and depth-first walks on an explicit stack (a chain of 100,000 unknowns
// would overflow the call stack), in O(E·sqrt(V)).
TMatching maximumMatching(const TSystem& system) {
    const auto equations = static_cast<int>(system.equations.size());
    TMatching m{std::vector<int>(system.equations.size(), -1), std::vector<int>(system.unknowns.size(), -1)};
    const auto match = [&m](int equation, int unknown) {
        m.unknownOf[equation] = unknown;
        m.equationOf[unknown] = equation;
    };
    // Greedily first: most equations of a plant find a free unknown at once, and the phases only
    // mend the rest. The given quantities come last, so that a quantity given twice is what is
    // left over rather than a component's equation: the messages start from it.
    for (const bool given : {false, true})
        for (int e = 0; e < equations; ++e)
            if (system.equations[e].given == given)
                for (const int u : system.equations[e].unknowns)
                    if (m.equationOf[u] < 0) {
                        match(e, u);
                        break;
                    }
    constexpr int kUnreached = INT_MAX;
    std::vector<int> layer(system.equations.size());
    std::vector<std::size_t> tried(system.equations.size());
    std::vector<int> queue;
    std::vector<int> path;
    queue.reserve(system.equations.size());
    for (;;) {
        // The layers: each equation's distance from the unmatched ones along alternating paths.
        queue.clear();
        for (int e = 0; e < equations; ++e) {
            layer[e] = m.unknownOf[e] < 0 ? 0 : kUnreached;
            if (layer[e] == 0)
                queue.push_back(e);
        }
        bool reachesFree = false;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (const int u : system.equations[queue[i]].unknowns) {
                const int next = m.equationOf[u];
                if (next < 0)
                    reachesFree = true;
                else if (layer[next] == kUnreached) {
                    layer[next] = layer[queue[i]] + 1;
                    queue.push_back(next);
                }
            }
        if (!reachesFree)
            return m;
        // Augmenting paths down the layers. The top of `path` is the equation being extended; each
        // equation on it goes on by the unknown it tried last. A dead end leaves the layers.
        std::fill(tried.begin(), tried.end(), 0);
        for (int root = 0; root < equations; ++root) {
            if (m.unknownOf[root] >= 0)
                continue;
            path.assign(1, root);
            while (!path.empty()) {
                const int e = path.back();
                const std::vector<int>& reads = system.equations[e].unknowns;
                if (tried[e] == reads.size()) {
                    layer[e] = kUnreached;
                    path.pop_back();
                    continue;
                }
                const int u = reads[tried[e]++];
                const int next = m.equationOf[u];
                if (next < 0) {
                    for (const int each : path)
                        match(each, system.equations[each].unknowns[tried[each] - 1]);
                    break;
                }
                if (layer[next] != kUnreached && layer[next] == layer[e] + 1)
                    path.push_back(next);
            }
        }
    }
}

// --- What a message lists -----------------------------------------------------------------------

// The sets of conflicting given quantities told one by one, as far as kListed items go; the rest
// are counted.
constexpr std::size_t kToldSets = 3;

std::string describe(const TEquation& equation) {
    return equation.owner + ": " + equation.what + lineText(equation.line);
}

// What a user gives to fix an unknown.
std::string_view offeredText(const TUnknown& unknown) {
    return unknown.offered.empty() ? std::string_view(unknown.quantity) : std::string_view(unknown.offered);
}

// "stream 7 (line 12): T, p; stream 8: T": the first kListed unknowns grouped by owner, owners in
// the order of their first unknown.
std::string describe(const TSystem& system, std::span<const int> unknowns) {
    const std::size_t listed = std::min(unknowns.size(), kListed);
    std::vector<std::string> owners;
    std::map<std::string, std::string> quantities;
    for (const int u : unknowns.first(listed)) {
        const TUnknown& unknown = system.unknowns[u];
        const std::string owner = unknown.owner + lineText(unknown.line);
        auto [at, fresh] = quantities.try_emplace(owner, offeredText(unknown));
        if (fresh)
            owners.push_back(owner);
        else
            at->second += ", " + std::string(offeredText(unknown));
    }
    std::string text;
    for (const std::string& owner : owners)
        text += (text.empty() ? "" : "; ") + owner + ": " + quantities[owner];
    return text + moreText(listed, unknowns.size());
}

// The equations that alternating paths reach from the unmatched equation `start`, nearest first:
// they and the unknowns they read hold one equation more than unknowns, and dropping any one of
// them ends the conflict. `reached` marks with `mark` the equations met; it is reused from
// one start to the next without clearing.
std::vector<int> overDetermined(const TSystem& system, const TMatching& m, int start,
                                std::vector<int>& reached, int mark) {
    std::vector<int> block{start};
    reached[start] = mark;
    for (std::size_t i = 0; i < block.size(); ++i)
        for (const int u : system.equations[block[i]].unknowns)
            if (const int next = m.equationOf[u]; next >= 0 && reached[next] != mark) {
                reached[next] = mark;
                block.push_back(next);
            }
    return block;
}

// The unknowns that alternating paths reach from the unmatched ones, those a user gives directly
// first, nearest first: giving any one of them would fix an unknown left over.
std::vector<int> underDetermined(const TSystem& system, const TMatching& m) {
    const TReaders readers = readersOf(system);
    std::vector<char> reached(system.unknowns.size(), 0);
    std::vector<int> found;
    for (std::size_t u = 0; u < system.unknowns.size(); ++u)
        if (m.equationOf[u] < 0) {
            reached[u] = 1;
            found.push_back(static_cast<int>(u));
        }
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const int e : readers.of(found[i]))
            if (const int next = m.unknownOf[e]; next >= 0 && !reached[next]) {
                reached[next] = 1;
                found.push_back(next);
            }
    // What a user gives directly first, each kind nearest first, and each thing to give once (the
    // species flows of a gas are one "m or n").
    std::stable_partition(found.begin(), found.end(),
                          [&system](int u) { return system.unknowns[static_cast<std::size_t>(u)].givable; });
    std::set<std::pair<std::string_view, std::string_view>> offered;
    std::erase_if(found, [&](int u) {
        const TUnknown& unknown = system.unknowns[static_cast<std::size_t>(u)];
        return !offered.emplace(unknown.owner, offeredText(unknown)).second;
    });
    return found;
}

std::string countText(std::size_t n) { return n == 1 ? "one" : std::to_string(n); }

} // namespace

void requireWellPosed(const TSystem& system) {
    const TMatching m = maximumMatching(system);
    std::vector<std::string> sentences;

    // Given twice: each equation left without an unknown conflicts with those its alternating
    // paths reach; the quantities given among them are the ones to choose from.
    std::vector<int> extra;
    for (std::size_t e = 0; e < system.equations.size(); ++e)
        if (m.unknownOf[e] < 0)
            extra.push_back(static_cast<int>(e));
    std::vector<int> reached(system.equations.size(), -1);
    std::size_t budget = kListed; // the items all sets list together
    std::size_t told = 0;
    for (; told < extra.size() && told < kToldSets && budget > 0; ++told) {
        std::vector<int> given;
        for (const int e : overDetermined(system, m, extra[told], reached, static_cast<int>(told)))
            if (system.equations[e].given)
                given.push_back(e);
        // Any one of them may go: those most often given twice first, each rank in the order of
        // the file (of the equations, for a plant built in code).
        std::sort(given.begin(), given.end(), [&system](int a, int b) {
            const TEquation& x = system.equations[a];
            const TEquation& y = system.equations[b];
            return std::tuple(x.rank, x.line, a) < std::tuple(y.rank, y.line, b);
        });
        const std::size_t shown = std::min(given.size(), budget);
        budget -= shown;
        std::string listed;
        for (std::size_t j = 0; j < shown; ++j)
            listed += (j ? ", " : "") + describe(system.equations[given[j]]);
        listed = given.empty() ? "(no given quantity: the components alone fix them twice)"
                               : listed + moreText(shown, given.size());
        sentences.push_back(told == 0 ? "The plant is over-specified by " + std::to_string(extra.size()) +
                                            ": these fix the same quantities, remove one of them: " + listed
                                      : "These too fix the same quantities, remove one of them: " + listed);
    }
    if (const std::size_t untold = extra.size() - told; untold > 0)
        sentences.push_back("And " + std::to_string(untold) + " more " + (untold == 1 ? "set" : "sets") +
                            " of quantities given twice like these");

    // Nothing fixes it: the unknowns left over and those that alternating paths reach from them.
    const std::size_t missing =
        static_cast<std::size_t>(std::count(m.equationOf.begin(), m.equationOf.end(), -1));
    if (missing > 0)
        sentences.push_back(
            (sentences.empty() ? "The plant is under-specified by " : "It is also under-specified by ") +
            std::to_string(missing) + ": give " + countText(missing) +
            " more of these, or a component parameter that fixes " + (missing == 1 ? "it: " : "them: ") +
            describe(system, underDetermined(system, m)));
    if (sentences.empty())
        return;
    std::string message;
    for (const std::string& sentence : sentences)
        message += (message.empty() ? "" : ". ") + sentence;
    throw PlantError(message);
}

namespace {

// An equation's residual at x, or the reason it has none there.
struct TEvaluation {
    std::optional<double> value;
    std::string failure;
};

TEvaluation evaluate(const TEquation& equation, const TValues& x) {
    try {
        const double value = equation.residual(x);
        if (std::isfinite(value))
            return {value, {}};
        return {std::nullopt, "its residual is not finite"};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

// The residuals at x, or none when one of them cannot be evaluated there.
std::optional<Eigen::VectorXd> residuals(const TSystem& system, const TValues& x) {
    Eigen::VectorXd r(system.equations.size());
    for (std::size_t i = 0; i < system.equations.size(); ++i) {
        const std::optional<double> value = evaluate(system.equations[i], x).value;
        if (!value)
            return std::nullopt;
        r[static_cast<Eigen::Index>(i)] = *value;
    }
    return r;
}

using TSparse = Eigen::SparseMatrix<double>;

// Each equation's derivatives by forward differences over the unknowns it reads (one evaluation per
// nonzero), backward where the forward step leaves the range of the properties.
TSparse jacobian(const TSystem& system, const TValues& x, const Eigen::VectorXd& r,
                 const std::atomic<bool>* cancel) {
    std::size_t nonzeros = 0;
    for (const TEquation& equation : system.equations)
        nonzeros += equation.unknowns.size();
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(nonzeros);
    TValues shifted = x;
    for (std::size_t i = 0; i < system.equations.size(); ++i) {
        // A large plant's Jacobian takes long enough for a cancel to be read within it.
        if (i % 1024 == 0)
            throwIfCancelled(cancel);
        const TEquation& equation = system.equations[i];
        const auto row = static_cast<Eigen::Index>(i);
        for (const int u : equation.unknowns) {
            const TUnknown& unknown = system.unknowns[u];
            double step = 1e-7 * std::max(std::fabs(x[u]), unknown.scale);
            // Step away from the bound the unknown sits on.
            if (x[u] + step > unknown.high)
                step = -step;
            shifted[u] = x[u] + step;
            TEvaluation shiftedValue = evaluate(equation, shifted);
            if (!shiftedValue.value) {
                step = -step;
                shifted[u] = x[u] + step;
                shiftedValue = evaluate(equation, shifted);
            }
            shifted[u] = x[u];
            if (!shiftedValue.value)
                throw PlantError("The plant did not converge: " + describe(equation) +
                                 " cannot be evaluated on either side of " + unknown.owner + "'s " +
                                 unknown.quantity + " = " + numberText(x[u]) + ": " + shiftedValue.failure);
            entries.emplace_back(row, u, (*shiftedValue.value - r[row]) / step);
        }
    }
    TSparse J(static_cast<Eigen::Index>(system.equations.size()),
              static_cast<Eigen::Index>(system.unknowns.size()));
    // An equation that names an unknown twice has one derivative by it.
    J.setFromTriplets(entries.begin(), entries.end(), [](double, double later) { return later; });
    return J;
}

// Newton's step, J dx = -r, by sparse LU. Where J is singular at this iterate, a least-squares
// step: the part of the step the equations determine. A small system takes the dense QR's, whose
// column pivoting picks the unknowns the equations determine best. A large one takes the shortest
// in the unknowns' own scales, from the normal equations damped by a small share of their largest
// term so that they can be factorised: a dense QR would cost the cube of the system's size, and
// Eigen's sparse QR grows as fast on a rank-deficient matrix.
constexpr Eigen::Index kLargestDenseQr = 1000;
constexpr double kDamping = 1e-10;

Eigen::VectorXd newtonStep(const TSystem& system, const TSparse& J, const Eigen::VectorXd& r) {
    if (J.rows() == J.cols()) {
        Eigen::SparseLU<TSparse, Eigen::COLAMDOrdering<int>> lu;
        lu.compute(J);
        if (lu.info() == Eigen::Success) {
            Eigen::VectorXd dx = lu.solve(-r);
            if (lu.info() == Eigen::Success && dx.allFinite())
                return dx;
        }
    }
    if (J.cols() <= kLargestDenseQr)
        return Eigen::MatrixXd(J).colPivHouseholderQr().solve(-r);
    // min |J dx + r|^2 + damping·sum (dx_j / scale_j)^2. No step where nothing can be factorised:
    // the halving then fails and says so.
    const auto squaredScale = [&system](Eigen::Index j) {
        const double scale = system.unknowns[static_cast<std::size_t>(j)].scale;
        return scale * scale;
    };
    double largest = 0;
    for (Eigen::Index j = 0; j < J.cols(); ++j)
        largest = std::max(largest, J.col(j).squaredNorm() * squaredScale(j));
    if (!(largest > 0))
        return Eigen::VectorXd::Zero(J.cols());
    std::vector<Eigen::Triplet<double>> damping;
    damping.reserve(static_cast<std::size_t>(J.cols()));
    for (Eigen::Index j = 0; j < J.cols(); ++j)
        damping.emplace_back(j, j, kDamping * largest / squaredScale(j));
    TSparse normal(J.cols(), J.cols());
    normal.setFromTriplets(damping.begin(), damping.end());
    normal += TSparse(J.transpose() * J);
    const Eigen::SimplicialLDLT<TSparse> ldlt(normal);
    if (ldlt.info() != Eigen::Success)
        return Eigen::VectorXd::Zero(J.cols());
    return ldlt.solve(-(J.transpose() * r));
}

// The largest share of its size an unknown may move by in one step.
constexpr double kLargestStep = 0.5;

// x + alpha·dx with each unknown kept inside its bounds (a step that would cross one stops just
// short of it, and the other unknowns go on): an unknown held at a bound by a poor first guess
// does not stop the others.
void project(const TSystem& system, const TValues& x, const Eigen::VectorXd& dx, double alpha,
             TValues& next) {
    for (std::size_t j = 0; j < x.size(); ++j) {
        const TUnknown& unknown = system.unknowns[j];
        const double margin = 1e-9 * std::max(1.0, unknown.scale);
        next[j] = std::clamp(x[j] + alpha * dx[static_cast<Eigen::Index>(j)], unknown.low + margin,
                             unknown.high - margin);
        if (x[j] <= unknown.low + margin || x[j] >= unknown.high - margin)
            next[j] = std::clamp(next[j], unknown.low, unknown.high);
    }
}

// x + alpha·dx, with alpha shortened until the residuals fall below `norm` (or at least can be
// evaluated): a first step that would move any unknown by more than a share of its size is
// shortened as a whole, since far from the solution a step may leap out of the region where the
// equations look like their linearisation; then halved. The residuals at `next`, the step taken.
std::optional<Eigen::VectorXd> shortenedStep(const TSystem& system, const TValues& x,
                                             const Eigen::VectorXd& dx, double norm, TValues& next) {
    double alpha = 1;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double limit = kLargestStep * std::max(std::fabs(x[j]), system.unknowns[j].scale);
        const double d = std::fabs(dx[static_cast<Eigen::Index>(j)]);
        if (d > limit)
            alpha = std::min(alpha, limit / d);
    }
    std::optional<Eigen::VectorXd> rNext;
    for (int halving = 0; halving < 40; ++halving, alpha *= 0.5) {
        project(system, x, dx, alpha, next);
        rNext = residuals(system, next);
        if (rNext && rNext->norm() < norm)
            break;
    }
    return rNext;
}

// The direction of steepest descent of |r|^2 in the unknowns' scales, -S²·Jᵀr, at the length that
// minimises the linearised residuals along it (Cauchy's point).
Eigen::VectorXd steepestDescent(const TSystem& system, const TSparse& J, const Eigen::VectorXd& r) {
    Eigen::VectorXd g = J.transpose() * r;
    for (Eigen::Index j = 0; j < g.size(); ++j) {
        const double scale = system.unknowns[static_cast<std::size_t>(j)].scale;
        g[j] *= -scale * scale;
    }
    const Eigen::VectorXd Jg = J * g;
    const double curvature = Jg.squaredNorm();
    if (!(curvature > 0))
        return Eigen::VectorXd::Zero(g.size());
    return g * (-(r.dot(Jg)) / curvature);
}

std::string largestResidual(const TSystem& system, const Eigen::VectorXd& r) {
    Eigen::Index worst = 0;
    r.cwiseAbs().maxCoeff(&worst);
    return "the largest residual, " + numberText(r[worst]) + ", is " +
           describe(system.equations[static_cast<std::size_t>(worst)]);
}

} // namespace

TNewtonResult solveNewton(const TSystem& system, TValues x, double tolerance, int maxIterations,
                          TValues* last, const std::atomic<bool>* cancel) {
    std::optional<Eigen::VectorXd> r = residuals(system, x);
    if (!r)
        for (const TEquation& equation : system.equations) {
            try {
                equation.residual(x);
            } catch (const std::exception& e) {
                throw PlantError("The plant's first guesses lie outside the range of the properties at " +
                                 describe(equation) + ": " + e.what() +
                                 "; give the streams' T and p where they are known");
            }
        }
    if (!r)
        throw PlantError(
            "The plant's first guesses give a residual that is not finite; give the streams' T and p "
            "where they are known");
    // Nothing to solve (a plant without streams): the largest of no residuals would be undefined.
    if (r->size() == 0)
        return {x, 0, 0};
    for (int iteration = 0;; ++iteration) {
        const double largest = r->cwiseAbs().maxCoeff();
        if (largest <= tolerance)
            return {x, iteration, largest};
        if (iteration == maxIterations) {
            if (last)
                *last = x;
            throw PlantError("The plant did not converge in " + std::to_string(iteration) +
                             " iterations: " + largestResidual(system, *r));
        }
        throwIfCancelled(cancel);
        TSparse J;
        Eigen::VectorXd dx;
        try {
            J = jacobian(system, x, *r, cancel);
            throwIfCancelled(cancel);
            dx = newtonStep(system, J, *r);
        } catch (const PlantError&) {
            if (last)
                *last = x;
            throw;
        }
        throwIfCancelled(cancel);
        const double norm = r->norm();
        TValues next = x;
        std::optional<Eigen::VectorXd> rNext = shortenedStep(system, x, dx, norm, next);
        // Where no share of Newton's step lowers the residuals (an unknown held at a bound, a
        // linearisation far from the equations), the steepest descent of their squares in the
        // unknowns' own scales may: it lowers them for a step short enough, bounds aside.
        if (!rNext || !(rNext->norm() < norm))
            rNext = shortenedStep(system, x, steepestDescent(system, J, *r), norm, next);
        if (!rNext || !(rNext->norm() < norm)) {
            if (last)
                *last = x;
            throw PlantError("The plant did not converge: after " + std::to_string(iteration) +
                             " iterations no step reduces the residuals; " + largestResidual(system, *r));
        }
        x = next;
        r = rNext;
    }
}

} // namespace process::plant
