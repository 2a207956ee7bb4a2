#include "process/Equilibrium.h"

#include "mixture/CorrelationsRange.h"
#include "process/Bracket.h"
#include "process/Combustion.h"
#include "process/MessageText.h"
#include "runtime/FloatFaults.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace process {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;
using runtime::checked;

// Atoms of C, H, O, N and S in one molecule of each species. N2atm's nitrogen is not counted: the
// species is inert and keeps its own amount.
constexpr std::array<std::array<int, kElementCount>, kSpeciesCount> kAtoms = {{
    //  C  H  O  N  S
    {0, 0, 0, 0, 0},  // 0 N2atm
    {0, 0, 2, 0, 0},  // 1 O2
    {1, 0, 2, 0, 0},  // 2 CO2
    {0, 2, 1, 0, 0},  // 3 H2O
    {1, 0, 1, 0, 0},  // 4 CO
    {1, 4, 0, 0, 0},  // 5 CH4
    {2, 4, 0, 0, 0},  // 6 C2H4
    {2, 6, 0, 0, 0},  // 7 C2H6
    {0, 2, 0, 0, 0},  // 8 H2
    {0, 0, 0, 2, 0},  // 9 N2
    {0, 2, 0, 0, 1},  // 10 H2S
    {3, 8, 0, 0, 0},  // 11 C3H8
    {4, 10, 0, 0, 0}, // 12 C4H10
    {0, 0, 2, 1, 0},  // 13 NO2
    {0, 0, 1, 1, 0},  // 14 NO
    {2, 2, 0, 0, 0},  // 15 C2H2
    {0, 0, 2, 0, 1},  // 16 SO2
}};
static_assert(kAtoms.size() == kSpeciesCount);

enum Element : std::size_t { C, H, O, N, S };

// The balances the minimisation keeps: the five elements, then N2atm's own amount.
constexpr std::size_t kBalanceCount = kElementCount + 1;
constexpr std::size_t kInert = kElementCount;

// The balances one molecule of a species enters; N2atm counts once in its own.
std::array<double, kBalanceCount> balanceRow(std::size_t species) {
    std::array<double, kBalanceCount> row{};
    for (std::size_t e = 0; e < kElementCount; ++e)
        row[e] = kAtoms[species][e];
    row[kInert] = species == species::N2atm ? 1 : 0;
    return row;
}

// O + H atoms less C and twice S atoms. Every species holds at least one O or H atom per C atom and
// two per S atom, so this is >= 0 for each; a mixture whose sum is 0 can hold only the species
// whose own is 0 (CO, C2H2, H2S, SO2, N2, N2atm).
double spareOxygenAndHydrogen(const std::array<double, kBalanceCount>& b) {
    return b[O] + b[H] - b[C] - 2 * b[S];
}

// ---- The numerical limits of the minimisation ----------------------------------------------------

// exp() of an exponent above this could overflow once summed; such a trial point is refused.
constexpr double kMaxExponent = 700;
// exp() of an exponent below this is 0 (the smallest subnormal is about e^-744.4).
constexpr double kMinExponent = -745;
// A Newton step raises no species' logarithm by more than this above where it is, or above the
// total amount for a species below it; a fall is never limited. From a poor start the amounts
// that matter move by factors of up to e^30 per step, none can overflow, and the line search only
// has to shorten a step that is too long for the curvature.
constexpr double kMaxLogStep = 30;
// The balances are met to this share of the atoms present, or, when the rounding of the
// exponentials no longer lets Newton's method gain, to kLooseBalance.
constexpr double kBalanceTolerance = 1e-14;
constexpr double kLooseBalance = 1e-12;
constexpr int kMaxNewtonSteps = 300;
constexpr int kMaxTotalSteps = 100;
// A boundary mixture (spare O and H atoms 0) within this share of its atoms.
constexpr double kBoundaryShare = 1e-13;
// The adiabatic temperature within this share of T.
constexpr double kTemperatureTolerance = 1e-12;
// The step of the scan for a temperature when the enthalpy at the range's ends does not bracket
// the target [K].
constexpr double kScanStep = 50;

// Where the enthalpy comes nearest a target that the range's ends leave on one side.
struct TExtreme {
    double T;
    double excess;
};

// The atoms and species of one mixture, fixed whatever T and p.
struct TProblem {
    std::vector<std::size_t> species; // those that can form, in composition order
    MatrixXd A;                       // an independent set of the balances (rows) by species
    VectorXd b;                       // those balances' amounts [kmol per kmol of mixture]
    double lowNu, highNu;             // bounds of ln(total amount) that every composition obeys
};

TProblem problemOf(const TComposition& mixture) {
    TProblem P{};
    std::array<double, kBalanceCount> b{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        const auto row = balanceRow(i);
        for (std::size_t e = 0; e < kBalanceCount; ++e)
            b[e] = checked(b[e] + checked(mixture[i] * row[e]));
    }
    // At the boundary the spare atoms are 0 only up to the rounding of the sums.
    const double scale = b[O] + b[H] + b[C] + 2 * b[S];
    const bool boundary = spareOxygenAndHydrogen(b) <= kBoundaryShare * scale;
    double atoms = 0;
    for (const double amount : b)
        atoms += amount;
    double fewest = 14, most = 1;
    for (std::size_t i = 0; i < kSpeciesCount; ++i) {
        const auto row = balanceRow(i);
        bool present = true;
        double own = 0;
        for (std::size_t e = 0; e < kBalanceCount; ++e) {
            present = present && (row[e] == 0 || b[e] > 0);
            own += row[e];
        }
        if (boundary && spareOxygenAndHydrogen(row) > 0)
            present = false;
        if (!present)
            continue;
        P.species.push_back(i);
        fewest = std::min(fewest, own);
        most = std::max(most, own);
    }
    // The balances whose rows are independent over the species that can form; at the boundary
    // the spare atoms tie the elements together and one balance follows from the others.
    const auto columns = static_cast<Index>(P.species.size());
    MatrixXd rows(0, columns);
    std::vector<double> amounts;
    for (std::size_t e = 0; e < kBalanceCount; ++e) {
        if (!(b[e] > 0))
            continue;
        MatrixXd trial(rows.rows() + 1, columns);
        trial.topRows(rows.rows()) = rows;
        for (Index k = 0; k < columns; ++k)
            trial(rows.rows(), k) = balanceRow(P.species[static_cast<std::size_t>(k)])[e];
        if (Eigen::FullPivLU<MatrixXd>(trial).rank() == trial.rows()) {
            rows = trial;
            amounts.push_back(b[e]);
        }
    }
    P.A = rows;
    P.b = Eigen::Map<const VectorXd>(amounts.data(), static_cast<Index>(amounts.size()));
    // Each molecule holds from `fewest` to `most` atoms (N2atm counting as one).
    P.lowNu = std::log(atoms / most) - 1e-9;
    P.highNu = std::log(atoms / fewest) + 1e-9;
    return P;
}

// μ°/(R·T) + ln(p/p0) of each species that can form.
VectorXd reducedPotentials(const TProblem& P, double T, double p) {
    const double RT = checked(kGasConstant * T);
    const double pressureTerm = checked(std::log(checked(p / p0)));
    VectorXd mu(static_cast<Index>(P.species.size()));
    for (std::size_t k = 0; k < P.species.size(); ++k)
        mu[static_cast<Index>(k)] =
            checked(checked(standardGibbsFunction(P.species[k], T) / RT) + pressureTerm);
    return mu;
}

// The minimisation at one T and p. For a fixed ν = ln N the amounts n_i = exp(a_i·π − μ_i + ν)
// that meet the balances minimise the convex Ψ(π) = Σ n_i − b·π; Newton's method with a line
// search on Ψ finds them from any start. The total N is then the root of ln Σn_i − ν, which falls
// steadily with ν (its slope −bᵀH⁻¹b/N lies in [−1, 0)): Newton's method kept in a bracket.
// Exponents are held as c_i = a_i·π − μ_i, each step folded in, so that they stay small for the
// species that matter and their rounding does not grow with the size of π and μ.
class TMinimiser {
public:
    explicit TMinimiser(const TProblem& problem) : P(problem) {}

    // The amounts per kmol of mixture at T and p, starting from the last solution's potentials.
    VectorXd solve(double T, double p) {
        const VectorXd mu = reducedPotentials(P, T, p);
        if (!pi) {
            pi = startingPotentials(mu);
            nu = std::clamp(0.0, P.lowNu, P.highNu);
        } else {
            *pi *= lastT / T; // the potentials scale roughly as 1/T
        }
        lastT = T;
        c = P.A.transpose() * *pi - mu;
        lowerExponents();
        double low = P.lowNu, high = P.highNu;
        double bestExcess = std::numeric_limits<double>::infinity();
        for (int step = 0; step < kMaxTotalSteps; ++step) {
            minimiseAtFixedTotal();
            const double total = n.sum();
            const double excess = std::log(total) - nu;
            if (std::fabs(excess) <= kBalanceTolerance ||
                (std::fabs(excess) <= kLooseBalance && std::fabs(excess) > 0.5 * bestExcess))
                return n;
            bestExcess = std::min(bestExcess, std::fabs(excess));
            (excess > 0 ? low : high) = nu;
            // d(ln N − ν)/dν = −bᵀH⁻¹b/N; the potentials follow by dπ/dν = −H⁻¹b.
            factorHessian();
            const VectorXd dPi = -solveNewton(P.b);
            const double slope = P.b.dot(dPi) / total;
            double next = slope < 0 ? nu - excess / slope : low + (high - low) / 2;
            if (!(next > low && next < high))
                next = low + (high - low) / 2;
            const double dNu = next - nu;
            *pi += dPi * dNu;
            c += P.A.transpose() * (dPi * dNu);
            nu = next;
        }
        throw NoSolutionError("The equilibrium at " + numberText(T) + " K and " + numberText(p) +
                              " kPa did not converge: the total amount still changes");
    }

private:
    const TProblem& P;
    std::optional<VectorXd> pi; // the element potentials
    double nu = 0;              // ln of the total amount
    double lastT = 0;
    VectorXd c; // a_i·π − μ_i
    VectorXd n; // the amounts at c and nu
    Eigen::LDLT<MatrixXd> factors;
    VectorXd scaling;              // 1/sqrt of the Hessian's diagonal, 0 for a balance with no amounts
    std::vector<Index> underflown; // balances all of whose species underflow

    // Least squares a_i·π ≈ μ_i.
    VectorXd startingPotentials(const VectorXd& mu) const {
        const MatrixXd normal = P.A * P.A.transpose();
        return normal.ldlt().solve(P.A * mu);
    }

    // Lowers every potential alike, by as little as it takes for no species to start above the
    // total amount, so that no exponential can overflow.
    void lowerExponents() {
        const VectorXd atoms = P.A.transpose() * VectorXd::Ones(P.A.rows());
        const double lowering = ((c.array() + nu) / atoms.array()).maxCoeff();
        if (!(lowering > 0))
            return;
        *pi -= VectorXd::Constant(pi->size(), lowering);
        c -= atoms * lowering;
    }

    // A balance whose species carry almost none of its atoms (all of them far below the amounts the
    // balance needs, or underflowing) leaves Newton's method nothing to measure: its potential is
    // raised at once until its likeliest species holds about the atoms needed.
    void supplyStarvedBalances() {
        for (Index j = 0; j < P.A.rows(); ++j) {
            const double carried = P.A.row(j).dot(n);
            if (!(carried < 1e-30 * P.b[j]))
                continue;
            double raise = std::numeric_limits<double>::infinity();
            for (Index i = 0; i < c.size(); ++i)
                if (P.A(j, i) > 0)
                    raise = std::min(raise, (std::log(P.b[j] / P.A(j, i)) - (c[i] + nu)) / P.A(j, i));
            (*pi)[j] += raise;
            c += P.A.row(j).transpose() * raise;
            amountsAt(c, n);
        }
    }

    static double amount(double exponent) { return exponent < kMinExponent ? 0 : std::exp(exponent); }

    void amountsAt(const VectorXd& exponents, VectorXd& amounts) const {
        amounts.resize(exponents.size());
        for (Index i = 0; i < exponents.size(); ++i)
            amounts[i] = amount(exponents[i] + nu);
    }

    // Factors the Hessian A·diag(n)·Aᵀ, scaled to a unit diagonal; a balance none of whose species
    // has an amount left is set aside.
    void factorHessian() {
        const MatrixXd H = P.A * n.asDiagonal() * P.A.transpose();
        const Index m = H.rows();
        scaling = VectorXd::Zero(m);
        underflown.clear();
        for (Index j = 0; j < m; ++j) {
            if (H(j, j) > 0)
                scaling[j] = 1 / std::sqrt(H(j, j));
            else
                underflown.push_back(j);
        }
        MatrixXd scaled = scaling.asDiagonal() * H * scaling.asDiagonal();
        for (Index j = 0; j < m; ++j)
            scaled(j, j) = scaling[j] > 0 ? 1 + 1e-13 : 1;
        factors.compute(scaled);
    }

    // H⁻¹·r through the scaled factors, 0 for the balances set aside.
    VectorXd solveNewton(const VectorXd& r) const {
        VectorXd x = scaling.asDiagonal() * factors.solve(scaling.asDiagonal() * r);
        for (const Index j : underflown)
            x[j] = 0;
        return x;
    }

    void minimiseAtFixedTotal() {
        amountsAt(c, n);
        double bestResidual = std::numeric_limits<double>::infinity();
        const double atoms = P.b.sum();
        for (int step = 0; step < kMaxNewtonSteps; ++step) {
            supplyStarvedBalances();
            const VectorXd gradient = P.A * n - P.b;
            const double residual = gradient.cwiseAbs().maxCoeff();
            if (residual <= kBalanceTolerance * atoms)
                return;
            // Once the rounding keeps the residual from halving, it is as small as it gets.
            if (residual <= kLooseBalance * atoms && residual > 0.5 * bestResidual)
                return;
            bestResidual = std::min(bestResidual, residual);
            factorHessian();
            VectorXd direction = -solveNewton(gradient);
            for (const Index j : underflown)
                direction[j] = kMaxLogStep; // raise the species that hold the missing element
            VectorXd change = P.A.transpose() * direction;
            // No species rises above kMaxLogStep beyond where it is or beyond the total amount,
            // whichever is higher; a fall is never limited.
            double longest = 1;
            for (Index i = 0; i < change.size(); ++i) {
                const double exponent = c[i] + nu;
                if (change[i] > 0)
                    longest =
                        std::min(longest, (std::max(exponent, 0.0) + kMaxLogStep - exponent) / change[i]);
            }
            direction *= longest;
            change *= longest;
            const double slope = gradient.dot(direction); // < 0: a descent direction of Ψ
            const double before = n.sum();
            double t = 1;
            VectorXd trial;
            bool accepted = false;
            for (int halving = 0; halving < 60 && !accepted; ++halving, t /= 2) {
                const VectorXd exponents = c + t * change;
                if ((exponents.array() + nu).maxCoeff() > kMaxExponent)
                    continue;
                amountsAt(exponents, trial);
                // Ψ relative to the current point: Σn_i(t) − t·b·Δπ.
                const double after = trial.sum() - t * P.b.dot(direction);
                const double rounding = 1e-15 * (before + trial.sum() + std::fabs(t * P.b.dot(direction)));
                accepted = after <= before + 1e-4 * t * slope + rounding;
                if (accepted) {
                    c += t * change;
                    *pi += t * direction;
                    n = trial;
                }
            }
            if (!accepted)
                break;
        }
        const double residual = (P.A * n - P.b).cwiseAbs().maxCoeff();
        if (!(residual <= kLooseBalance * atoms))
            throw NoSolutionError("The equilibrium did not converge: the element balances are off by " +
                                  numberText(residual) + " kmol");
    }
};

void warnOutsideCorrelations(std::vector<std::string>& warnings, double T) {
    if (outsideCorrelations(T))
        warnings.push_back(outsideCorrelationsWarning("the temperature " + numberText(T) + " K"));
}

void checkPressure(double p) {
    if (!(p > 0 && std::isfinite(p)))
        throw ArgumentError("The pressure " + numberText(p) + " kPa is not above 0 kPa");
}

// The amounts per kmol of mixture as a composition.
TComposition amountsOf(const TProblem& P, const VectorXd& n) {
    TComposition amounts{};
    for (std::size_t k = 0; k < P.species.size(); ++k)
        amounts[P.species[k]] = n[static_cast<Index>(k)];
    return amounts;
}

TEquilibrium resultOf(const TProblem& P, const VectorXd& n, double T, double p) {
    TEquilibrium r{};
    const TComposition amounts = amountsOf(P, n);
    r.moles = FractionSum(amounts);
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        r.x[i] = amounts[i] / r.moles;
    r.T = T;
    r.p = p;
    warnOutsideCorrelations(r.warnings, T);
    return r;
}

// Total enthalpy h + hf of amounts at T [kJ].
double totalEnthalpy(const TComposition& amounts, double T) {
    const double h = MixEnthalpy(amounts, T);
    return checked(h + MixFormationEnthalpy(amounts));
}

// Clears the status flags however the solve ends: a trial step refused may have raised one that
// no result depends on.
struct TFlagsClearedAtExit {
    TFlagsClearedAtExit() = default;
    TFlagsClearedAtExit(const TFlagsClearedAtExit&) = delete;
    TFlagsClearedAtExit& operator=(const TFlagsClearedAtExit&) = delete;
    ~TFlagsClearedAtExit() { runtime::clearFloatFaults(); }
};

} // namespace

TElementAmounts elementAmounts(const TComposition& amounts) {
    TElementAmounts b{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        for (std::size_t e = 0; e < kElementCount; ++e)
            b[e] = checked(b[e] + checked(amounts[i] * kAtoms[i][e]));
    return b;
}

double standardGibbsFunction(std::size_t species, double T) {
    TComposition pure{};
    pure.at(species) = 1;
    const double hf = kCatalogue[species].formationEnthalpy;
    const double ex = kCatalogue[species].chemicalExergy;
    const double h = MixEnthalpy(pure, T);
    const double s = MixEntropy(pure, T, p0);
    const double entropyTerm = checked(checked(checked(hf - ex) / T0) + s);
    return checked(checked(hf + h) - checked(T * entropyTerm));
}

double waterGasShiftConstant(double T) {
    using namespace species;
    const double dG = checked(checked(standardGibbsFunction(CO2, T) + standardGibbsFunction(H2, T)) -
                              checked(standardGibbsFunction(CO, T) + standardGibbsFunction(H2O, T)));
    return checked(std::exp(checked(-dG / checked(kGasConstant * T))));
}

TEquilibrium equilibrate(const TComposition& mixture, double T, double p) {
    checkStream(mixture, "mixture");
    if (!(T >= kSearchLimits.low && T <= kSearchLimits.high))
        throw ArgumentError("The temperature " + numberText(T) + " K lies outside " +
                            numberText(kSearchLimits.low) + " K to " + numberText(kSearchLimits.high) + " K");
    checkPressure(p);
    const TProblem P = problemOf(mixture);
    const TFlagsClearedAtExit clearedAtExit;
    TMinimiser minimiser(P);
    const VectorXd n = minimiser.solve(T, p);
    return resultOf(P, n, T, p);
}

TEquilibrium equilibrateAtEnthalpy(const TComposition& mixture, double hTotal, double p,
                                   TTemperatureRange range) {
    checkStream(mixture, "mixture");
    if (!std::isfinite(hTotal))
        throw ArgumentError("The total enthalpy " + numberText(hTotal) + " kJ/kmol is not a finite number");
    checkPressure(p);
    requireSearchRange(range);
    const TProblem P = problemOf(mixture);
    const TFlagsClearedAtExit clearedAtExit;
    TMinimiser minimiser(P);
    const auto excessAt = [&](double T) {
        return checked(totalEnthalpy(amountsOf(P, minimiser.solve(T, p)), T) - hTotal);
    };
    double low = range.low, high = range.high;
    double atLow = excessAt(low), atHigh = excessAt(high);
    // The ends bracket the target unless a heat capacity turns negative (C2H2's and H2S's do above
    // about 2200 K, where pyrolysis makes C2H2 the main carbon carrier): the range is then scanned
    // upward for the first interval that brackets it.
    if ((atLow > 0) == (atHigh > 0) && atLow != 0 && atHigh != 0) {
        const double ends[2] = {atLow, atHigh};
        TExtreme highest = atLow > atHigh ? TExtreme{low, atLow} : TExtreme{high, atHigh};
        const double towardTarget = atLow < 0 ? 1 : -1;
        if (towardTarget < 0)
            highest = atLow < atHigh ? TExtreme{low, atLow} : TExtreme{high, atHigh};
        bool found = false;
        const int intervals = static_cast<int>(std::ceil((range.high - range.low) / kScanStep));
        double before = atLow, beforeT = low;
        for (int k = 1; k < intervals && !found; ++k) {
            const double T = range.low + (range.high - range.low) * k / intervals;
            const double now = excessAt(T);
            if (towardTarget * now > towardTarget * highest.excess)
                highest = {T, now};
            found = (now > 0) != (before > 0) || now == 0;
            if (found) {
                low = beforeT;
                atLow = before;
                high = T;
                atHigh = now;
            }
            before = now;
            beforeT = T;
        }
        if (!found) {
            std::string message =
                "No temperature from " + numberText(range.low) + " K to " + numberText(range.high) +
                " K gives the equilibrium h + hf = " + numberText(hTotal) +
                " kJ/kmol of the mixture: it runs from " + numberText(ends[0] + hTotal) + " kJ/kmol at " +
                numberText(range.low) + " K to " + numberText(ends[1] + hTotal) + " kJ/kmol at " +
                numberText(range.high) + " K";
            if (highest.T != range.low && highest.T != range.high)
                message += (towardTarget > 0 ? ", and at most " : ", and at least ") +
                           numberText(highest.excess + hTotal) + " kJ/kmol at " + numberText(highest.T) +
                           " K";
            throw NoSolutionError(message);
        }
    }
    const double T =
        detail::rootInBracket(excessAt, low, atLow, high, atHigh, kTemperatureTolerance * high, 200);
    return resultOf(P, minimiser.solve(T, p), T, p);
}

} // namespace process
