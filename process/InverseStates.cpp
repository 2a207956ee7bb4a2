#include "process/InverseStates.h"

#include "process/CpFloor.h"
#include "process/Errors.h"
#include "process/MessageText.h"
#include "runtime/FloatFaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace process {
namespace {

// A returned T lies within kTolerance·T of the root.
constexpr double kTolerance = 1e-9;
// Bounds the search; bisection alone narrows 3000 K to 1e-9 K in 42 steps.
constexpr int kMaxSteps = 200;
// The slope is taken anew unless the last step was shorter than this share of T: a slope taken so
// close to the root still gains about ten digits per step.
constexpr double kSlopeReuse = 1e-5;
// When the composition does not show that the property rises, the slope is sampled this often [K].
constexpr double kSampleStep = 5.0;

std::string rangeText(TTemperatureRange range) {
    return "from " + numberText(range.low) + " K to " + numberText(range.high) + " K";
}

void requireFinite(double value, const char* name, const char* unit) {
    if (!std::isfinite(value))
        throw ArgumentError(std::string("The target ") + name + " = " + numberText(value) + " " + unit +
                            " is not a finite number");
}

} // namespace

void requireSearchRange(TTemperatureRange range) {
    if (!(kSearchLimits.low <= range.low && range.low < range.high && range.high <= kSearchLimits.high))
        throw ArgumentError("The temperature range " + rangeText(range) + " is not usable: it needs " +
                            numberText(kSearchLimits.low) +
                            " K <= low < high <= " + numberText(kSearchLimits.high) + " K");
}

namespace {

// A property and its slope d/dT at one temperature, from one pass over the species.
struct TValueSlope {
    double value;
    double slope;
};

// ---- The properties searched -------------------------------------------------------------------
// Each gives its value as the library computes it, with its slope d/dT in the same pass, the cp it needs to
// rise (cpFloor), and the parts of a cheap model for the first guess: the value is Σ x·(h or s)(T) + offset +
// perKelvin·T.

enum class Basis { Enthalpy, Entropy };

struct TEnthalpy {
    const TComposition& c;
    double value(double T) const { return MixEnthalpy(c, T); }
    TValueSlope valueAndSlope(double T) const {
        const TEnthalpyCp r = MixEnthalpyAndCp(c, T);
        return {r.h, r.cp};
    }
    static constexpr double cpFloor = 0;
    static constexpr Basis basis = Basis::Enthalpy;
    double offset = 0;
    static constexpr double perKelvin = 0;
    static constexpr const char* name = "h";
    std::string condition() const { return ""; }
    static constexpr const char* unit = "kJ/kmol";
};

struct TTotalEnthalpy {
    const TComposition& c;
    double hf; // MixFormationEnthalpy(c)
    double value(double T) const { return runtime::checked(MixEnthalpy(c, T) + hf); }
    TValueSlope valueAndSlope(double T) const {
        const TEnthalpyCp r = MixEnthalpyAndCp(c, T);
        return {runtime::checked(r.h + hf), r.cp};
    }
    static constexpr double cpFloor = 0;
    static constexpr Basis basis = Basis::Enthalpy;
    double offset = hf;
    static constexpr double perKelvin = 0;
    static constexpr const char* name = "h + hf";
    std::string condition() const { return ""; }
    static constexpr const char* unit = "kJ/kmol";
};

struct TEntropy {
    const TComposition& c;
    double p;
    double pressureTerm; // R·ln(p/p0)·Σx, for the guess only
    double value(double T) const { return MixEntropy(c, T, p); }
    TValueSlope valueAndSlope(double T) const {
        const TEntropyCp r = MixEntropyAndCp(c, T, p);
        return {r.s, r.cp / T};
    }
    static constexpr double cpFloor = 0;
    static constexpr Basis basis = Basis::Entropy;
    double offset = -pressureTerm;
    static constexpr double perKelvin = 0;
    static constexpr const char* name = "s";
    std::string condition() const { return " at p = " + numberText(p) + " kPa"; }
    static constexpr const char* unit = "kJ/(kmol·K)";
};

// u = h - p·v with p = R·T/v, and v = R·T/p and u as MixProperties forms them.
struct TInternalEnergy {
    const TComposition& c;
    double v;
    double value(double T) const { return fromEnthalpy(MixEnthalpy(c, T), T); }
    TValueSlope valueAndSlope(double T) const {
        const TEnthalpyCp r = MixEnthalpyAndCp(c, T);
        return {fromEnthalpy(r.h, T), r.cp - kGasConstant};
    }
    double fromEnthalpy(double h, double T) const {
        const double p = runtime::checked(runtime::checked(kGasConstant * T) / v);
        const double stateVolume = runtime::checked(runtime::checked(kGasConstant * T) / p);
        return runtime::checked(h - runtime::checked(p * stateVolume));
    }
    static constexpr double cpFloor = kGasConstant;
    static constexpr Basis basis = Basis::Enthalpy;
    static constexpr double offset = 0;
    static constexpr double perKelvin = -kGasConstant;
    static constexpr const char* name = "u";
    std::string condition() const { return " at v = " + numberText(v) + " m3/kmol"; }
    static constexpr const char* unit = "kJ/kmol";
};

// ---- The species present ------------------------------------------------------------------------

// The species whose fraction is not ±0, in composition order. A sum over them of x·value, for
// finite values, is the sum over all 17 when it starts at +0, as every sum here does: it is then
// never -0, and each species left out would add ±0, which changes no sum that is not -0.
struct TPresentSpecies {
    std::array<std::uint8_t, kSpeciesCount> index;
    std::size_t count = 0;
};

TPresentSpecies presentSpecies(const TComposition& c) {
    TPresentSpecies present;
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        if (c[i] != 0)
            present.index[present.count++] = static_cast<std::uint8_t>(i);
    return present;
}

// ---- Whether the property rises over the range ---------------------------------------------------

// True when every fraction is >= 0, each species present keeps cp above kCpFloor over the range,
// and kCpFloor·Σx exceeds the cp the property needs. A fraction present is >= 0 when it is > 0.
bool shownRising(const TComposition& c, const TPresentSpecies& present, TTemperatureRange range,
                 double cpFloor) {
    double sum = 0;
    for (std::size_t k = 0; k < present.count; ++k) {
        const std::size_t i = present.index[k];
        if (!(c[i] > 0 && kCpAboveFloor[i].low <= range.low && range.high <= kCpAboveFloor[i].high))
            return false;
        sum += c[i];
    }
    return kCpFloor * sum > cpFloor;
}

struct TSlopeFault {
    double T;
    double cp;
};

// The first sampled temperature at which the mixture cp does not exceed cpFloor.
std::optional<TSlopeFault> firstFlatPoint(const TComposition& c, TTemperatureRange range, double cpFloor) {
    const int intervals = static_cast<int>(std::ceil((range.high - range.low) / kSampleStep));
    for (int k = 0; k <= intervals; ++k) {
        const double T = k == intervals ? range.high : range.low + (range.high - range.low) * k / intervals;
        const double cp = MixCp(c, T);
        if (!(cp > cpFloor))
            return TSlopeFault{T, cp};
    }
    return std::nullopt;
}

template <class Property> std::string targetText(const Property& f, double target) {
    return std::string(f.name) + " = " + numberText(target) + " " + f.unit;
}

template <class Property> std::string endsText(const Property& f, TTemperatureRange range) {
    return std::string(f.name) + " runs from " + numberText(f.value(range.low)) + " " + f.unit + " at " +
           numberText(range.low) + " K to " + numberText(f.value(range.high)) + " " + f.unit + " at " +
           numberText(range.high) + " K";
}

template <class Property>
[[noreturn]] void throwOutOfRange(const Property& f, double target, TTemperatureRange range) {
    throw NoSolutionError("No temperature " + rangeText(range) + " gives " + targetText(f, target) +
                          f.condition() + ": " + endsText(f, range));
}

template <class Property>
void requireRising(const Property& f, const TComposition& c, const TPresentSpecies& present, double target,
                   TTemperatureRange range) {
    if (shownRising(c, present, range, f.cpFloor))
        return;
    const auto flat = firstFlatPoint(c, range, f.cpFloor);
    if (!flat)
        return;
    const std::string slopeName = f.cpFloor == 0 ? "cp" : "cp - R";
    const double slope = f.cpFloor == 0 ? flat->cp : flat->cp - f.cpFloor;
    throw NoSolutionError(std::string("The mixture's ") + f.name + f.condition() +
                          " does not rise steadily with T " + rangeText(range) + " (the mixture " +
                          slopeName + " is " + numberText(slope) + " kJ/(kmol·K) at " + numberText(flat->T) +
                          " K), so no single temperature gives " + targetText(f, target) + ": " +
                          endsText(f, range));
}

// ---- The first guess ----------------------------------------------------------------------------
// Each species' h, s at p0 and cp at nodes every 50 K from 100 K to 5000 K, taken once; a mixture
// property at the nodes is then a weighted sum, and a cubic through the two nodes around the
// target (values and slopes) puts the guess within about 1e-4 K of the root.

constexpr double kNodeFirst = 100.0;
constexpr double kNodeStep = 50.0;
constexpr int kNodeCount = 99;

using TNodeValues = std::array<std::array<double, kSpeciesCount>, kNodeCount>;

struct TSpeciesNodes {
    TNodeValues h{}, s{}, cp{};
};

const TSpeciesNodes& speciesNodes() {
    static const TSpeciesNodes nodes = [] {
        TSpeciesNodes n;
        for (int k = 0; k < kNodeCount; ++k) {
            const double T = kNodeFirst + kNodeStep * k;
            for (std::size_t i = 0; i < kSpeciesCount; ++i) {
                TComposition pure{};
                pure[i] = 1;
                n.h[k][i] = MixEnthalpy(pure, T);
                n.s[k][i] = MixEntropy(pure, T, p0);
                n.cp[k][i] = MixCp(pure, T);
            }
        }
        return n;
    }();
    return nodes;
}

double weighted(const TComposition& c, const TPresentSpecies& present,
                const std::array<double, kSpeciesCount>& values) {
    double sum = 0;
    for (std::size_t k = 0; k < present.count; ++k)
        sum += c[present.index[k]] * values[present.index[k]];
    return sum;
}

// Two such sums in one pass, so that neither waits on the other.
std::array<double, 2> weighted(const TComposition& c, const TPresentSpecies& present,
                               const std::array<double, kSpeciesCount>& first,
                               const std::array<double, kSpeciesCount>& second) {
    double firstSum = 0, secondSum = 0;
    for (std::size_t k = 0; k < present.count; ++k) {
        const std::size_t i = present.index[k];
        firstSum += c[i] * first[i];
        secondSum += c[i] * second[i];
    }
    return {firstSum, secondSum};
}

template <class Property> struct TNodeModel {
    const Property& f;
    const TComposition& c;
    const TPresentSpecies& present;
    const TSpeciesNodes& nodes = speciesNodes();
    const TNodeValues& basis = Property::basis == Basis::Enthalpy ? nodes.h : nodes.s;

    static double temperature(int k) { return kNodeFirst + kNodeStep * k; }
    double value(int k, double sum) const { return sum + f.offset + Property::perKelvin * temperature(k); }
    double value(int k) const { return value(k, weighted(c, present, basis[k])); }
    std::array<double, 2> values(int k, int l) const {
        const auto [atK, atL] = weighted(c, present, basis[k], basis[l]);
        return {value(k, atK), value(l, atL)};
    }
    double slope(int k, double cp) const {
        return Property::basis == Basis::Enthalpy ? cp + Property::perKelvin : cp / temperature(k);
    }
    std::array<double, 2> slopes(int k, int l) const {
        const auto [atK, atL] = weighted(c, present, nodes.cp[k], nodes.cp[l]);
        return {slope(k, atK), slope(l, atL)};
    }
};

// Halves the bracket of nodes a < b, ya <= target < yb, down to neighbours. Each arm tests the end
// itself, which keeps the choice a branch: a predicted branch lets the next probe start at once,
// where the selection a compiler makes of one arm waits for every probe's sum.
template <class Property>
void bisectNodes(const TNodeModel<Property>& model, double target, int& a, double& ya, int& b, double& yb) {
    if (b - a == 1)
        return;
    for (;;) {
        const int m = (a + b) / 2;
        const double ym = model.value(m);
        if (ym <= target) {
            a = m;
            ya = ym;
            if (b - a == 1)
                return;
        } else {
            b = m;
            yb = ym;
            if (b - a == 1)
                return;
        }
    }
}

template <class Property>
double firstGuess(const Property& f, const TComposition& c, const TPresentSpecies& present, double target,
                  TTemperatureRange range) {
    const TNodeModel<Property> model{f, c, present};
    const int first =
        std::clamp(static_cast<int>(std::floor((range.low - kNodeFirst) / kNodeStep)), 0, kNodeCount - 2);
    const int last = std::clamp(static_cast<int>(std::ceil((range.high - kNodeFirst) / kNodeStep)), first + 1,
                                kNodeCount - 1);
    int a = first, b = last;
    auto [ya, yb] = model.values(a, b);
    if (!(target > ya))
        return range.low;
    if (!(target < yb))
        return range.high;
    bisectNodes(model, target, a, ya, b, yb);
    // The cubic with the nodes' values and slopes, in t = (T - Ta)/step; a few Newton steps on it.
    const auto [slopeA, slopeB] = model.slopes(a, b);
    const double ma = slopeA * kNodeStep, mb = slopeB * kNodeStep;
    double t = (target - ya) / (yb - ya);
    // A step that leaves t where it is would be repeated to the end: stopping there changes nothing.
    for (int n = 0; n < 4; ++n) {
        const double t2 = t * t, t3 = t2 * t;
        const double y =
            (2 * t3 - 3 * t2 + 1) * ya + (t3 - 2 * t2 + t) * ma + (-2 * t3 + 3 * t2) * yb + (t3 - t2) * mb;
        const double dy = (6 * t2 - 6 * t) * ya + (3 * t2 - 4 * t + 1) * ma + (-6 * t2 + 6 * t) * yb +
                          (3 * t2 - 2 * t) * mb;
        if (!(dy > 0))
            break;
        const double next = std::clamp(t - (y - target) / dy, 0.0, 1.0);
        if (next == t)
            break;
        t = next;
    }
    const double guess = TNodeModel<Property>::temperature(a) + t * kNodeStep;
    return std::isfinite(guess) ? std::clamp(guess, range.low, range.high) : range.low;
}

// ---- The search ---------------------------------------------------------------------------------

// Newton's method on T with the property's slope, kept inside the bracket of the root: a step
// that leaves the bracket, or that does not halve the step before last, is replaced by bisection.
// A range end is evaluated only when a step heads past it; the target lies beyond it when the
// property there falls short of it.
template <class Property>
double search(const Property& f, const TComposition& c, const TPresentSpecies& present, double target,
              TTemperatureRange range) {
    double low = range.low, high = range.high; // the bracket
    bool lowChecked = false, highChecked = false;
    double T = firstGuess(f, c, present, target, range);
    double slope = 0, step = range.high - range.low, stepBefore = step;
    for (int n = 0; n < kMaxSteps; ++n) {
        // The slope is taken anew, in the same pass as the value, unless the last step was tiny.
        double value;
        if (n == 0 || std::abs(step) > kSlopeReuse * T) {
            const TValueSlope both = f.valueAndSlope(T);
            value = both.value;
            slope = both.slope;
        } else {
            value = f.value(T);
        }
        if (value == target)
            return T;
        if (value < target) {
            low = T;
            lowChecked = lowChecked || T == range.low;
        } else {
            high = T;
            highChecked = highChecked || T == range.high;
        }
        double next = slope > 0 ? T - (value - target) / slope : low;
        if (!(slope > 0 && next > low && next < high && std::abs(next - T) <= 0.5 * std::abs(stepBefore))) {
            if (next <= low && low == range.low && !lowChecked) {
                const double atLow = f.value(range.low);
                if (target < atLow)
                    throwOutOfRange(f, target, range);
                if (target == atLow)
                    return range.low;
                lowChecked = true;
            } else if (next >= high && high == range.high && !highChecked) {
                const double atHigh = f.value(range.high);
                if (target > atHigh)
                    throwOutOfRange(f, target, range);
                if (target == atHigh)
                    return range.high;
                highChecked = true;
            }
            next = low + (high - low) / 2;
        }
        stepBefore = step;
        step = next - T;
        if (std::abs(step) <= 0.25 * kTolerance * next || high - low <= kTolerance * low)
            return next;
        T = next;
    }
    throw NoSolutionError("The search for the temperature that gives " + targetText(f, target) +
                          f.condition() + " " + rangeText(range) + " did not converge");
}

// Clears the fault flags however the search ends: a Newton step thrown away, or a guess from huge
// fractions, may have raised one that no result depends on. Looking costs a fifth of clearing.
struct TFaultsClearedAtExit {
    TFaultsClearedAtExit() = default;
    TFaultsClearedAtExit(const TFaultsClearedAtExit&) = delete;
    TFaultsClearedAtExit& operator=(const TFaultsClearedAtExit&) = delete;
    ~TFaultsClearedAtExit() {
        if (runtime::floatFaultRaised())
            runtime::clearFloatFaults();
    }
};

template <class Property>
double solveTemperature(const Property& f, const TComposition& c, double target, TTemperatureRange range) {
    const TFaultsClearedAtExit clearedAtExit;
    requireFinite(target, f.name, f.unit);
    requireSearchRange(range);
    const TPresentSpecies present = presentSpecies(c);
    requireRising(f, c, present, target, range);
    return search(f, c, present, target, range);
}

} // namespace

double temperatureFromEnthalpy(const TComposition& c, double h, TTemperatureRange range) {
    return solveTemperature(TEnthalpy{c}, c, h, range);
}

double temperatureFromTotalEnthalpy(const TComposition& c, double hTotal, TTemperatureRange range) {
    return solveTemperature(TTotalEnthalpy{c, MixFormationEnthalpy(c)}, c, hTotal, range);
}

double temperatureFromEntropy(const TComposition& c, double s, double p, TTemperatureRange range) {
    if (!std::isfinite(p))
        throw ArgumentError("The pressure p = " + numberText(p) + " kPa is not a finite number");
    const double guessTerm = p > 0 ? kGasConstant * std::log(p / p0) * FractionSum(c) : 0;
    return solveTemperature(TEntropy{c, p, guessTerm}, c, s, range); // clears any flag the guess term raised
}

TTemperaturePressure stateFromInternalEnergy(const TComposition& c, double u, double v,
                                             TTemperatureRange range) {
    if (!std::isfinite(v))
        throw ArgumentError("The molar volume v = " + numberText(v) + " m3/kmol is not a finite number");
    if (!(v > 0))
        throw ArgumentError("The molar volume v = " + numberText(v) + " m3/kmol is not positive");
    const double T = solveTemperature(TInternalEnergy{c, v}, c, u, range);
    return {T, runtime::checked(runtime::checked(kGasConstant * T) / v)};
}

TTemperaturePressure stateFromEnthalpyEntropy(const TComposition& c, double h, double s,
                                              TTemperatureRange range) {
    requireFinite(s, "s", "kJ/(kmol·K)");
    const double sum = FractionSum(c);
    if (sum == 0)
        throw ArgumentError("The fractions sum to 0, so the entropy does not depend on the pressure and "
                            "cannot give it");
    const double T = temperatureFromEnthalpy(c, h, range);
    const double atP0 = MixEntropy(c, T, p0);
    const double exponent = runtime::checked((atP0 - s) / runtime::checked(kGasConstant * sum));
    const double p = runtime::checked(p0 * runtime::checked(std::exp(exponent)));
    if (!(p > 0))
        throw NoSolutionError(
            "No pressure gives s = " + numberText(s) + " kJ/(kmol·K) at T = " + numberText(T) +
            " K: it lies below the smallest positive number (ln(p/p0) = " + numberText(exponent) + ")");
    return {T, p};
}

} // namespace process
