#include "water/Water.h"

#include "runtime/NumberText.h"
#include "water/IF97.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace water {

namespace {

using if97::TProperties;
using runtime::numberText;

constexpr double kPerMPa = 1000; // kPa per MPa

// The range of the formulation [K], [MPa]: regions 1 to 3 and 2 up to kT25 at up to kPMax, region 5
// above it at up to kPMax5. IF97 covers every p > 0; 1 Pa keeps every property finite and lies
// far below any state of a plant.
constexpr double kTMin = kRange.TMin;
constexpr double kT13 = 623.15; // the boundary of regions 1 and 3
constexpr double kT25 = kRange.T25;
constexpr double kTMax = kRange.TMax;
constexpr double kPMin = 1e-6;
constexpr double kPMax = kRange.pMax / kPerMPa;
constexpr double kPMax5 = kRange.pMax5 / kPerMPa;

static_assert(kCriticalTemperature == if97::kTc && kCriticalPressure == if97::kPc * kPerMPa);

// The saturation pressure at kTMin [MPa]: no liquid below it within the range.
double lowestSaturationPressure() {
    static const double p = if97::saturationPressure(kTMin);
    return p;
}

// The saturation pressure at kT13, where the saturation line leaves regions 1 and 2 for region 3.
double region3SaturationPressure() {
    static const double p = if97::saturationPressure(kT13);
    return p;
}

std::string kPaText(double pMPa) { return numberText(pMPa * kPerMPa) + " kPa"; }

[[noreturn]] void outOfRange(const std::string& quantity, const std::string& range) {
    throw RangeError(quantity + " lies outside the range of IF97: " + range);
}

// h and s have no range of their own: theirs is that of the isobar.
void requireFinite(const char* quantity, double value, const char* unit) {
    if (!std::isfinite(value))
        throw RangeError(std::string(quantity) + " = " + numberText(value) + " " + unit +
                         " is not a finite number");
}

// NaN fails every comparison, so a non-finite input takes the same message as any other outside
// the range.
double checkedPressure(double pkPa, double pMax = kPMax) {
    const double p = pkPa / kPerMPa;
    if (!(p >= kPMin && p <= pMax))
        outOfRange("The pressure p = " + numberText(pkPa) + " kPa", kPaText(kPMin) + " to " + kPaText(pMax));
    return p;
}

void checkTemperature(double T) {
    if (!(T >= kTMin && T <= kTMax))
        outOfRange("The temperature T = " + numberText(T) + " K",
                   numberText(kTMin) + " K to " + numberText(kTMax) + " K");
}

// The phase of a single-phase state, by where (T, p) lies against the saturation line and the
// critical point.
Phase phaseOf(double T, double p) {
    if (T < if97::kTc)
        return p >= if97::saturationPressure(T) ? Phase::liquid : Phase::vapour;
    return p >= if97::kPc ? Phase::supercritical : Phase::vapour;
}

// --- Region 3 from (T, p): the density that the Helmholtz equation gives p at ---------------------

// Newton's method on p(rho, T) = p from a first guess, kept on the liquid (rho > rho_c) or the
// vapour (rho < rho_c) side below the critical temperature, where the isotherm's unstable loop
// lies between the two. Stops when p is met to 1e-13 relative or the step no longer changes rho.
double region3Density(double T, double p, double rhoGuess) {
    const bool subcritical = T < if97::kTc;
    const bool liquid = subcritical && rhoGuess > if97::kRhoc;
    const bool vapour = subcritical && rhoGuess < if97::kRhoc;
    double rho = rhoGuess;
    // Near the critical point the isotherm is flat: p is met to rounding long before rho is, so
    // the steps go on until they no longer change rho (Newton's convergence is only linear there).
    for (int iteration = 0; iteration < 200; ++iteration) {
        const if97::TRegion3 state = if97::region3(rho, T);
        const double residual = state.p - p;
        if (residual == 0)
            return rho;
        // A flat or unstable isotherm (at the critical point itself) takes a small step downhill.
        double step = state.dpdrho > 0 ? -residual / state.dpdrho : std::copysign(1e-6 * rho, -residual);
        step = std::clamp(step, -0.1 * rho, 0.1 * rho);
        double next = rho + step;
        if (liquid && next <= if97::kRhoc)
            next = 0.5 * (rho + if97::kRhoc);
        if (vapour && next >= if97::kRhoc)
            next = 0.5 * (rho + if97::kRhoc);
        if (std::fabs(next - rho) <= 1e-15 * rho)
            return next;
        rho = next;
    }
    return rho;
}

TProperties region3AtTp(double T, double p) {
    const double rho = region3Density(T, p, 1 / if97::region3VolumeFromTp(T, p));
    return if97::region3(rho, T).properties;
}

// The saturated liquid or vapour of region 3 at T and its saturation pressure p: the first guess
// taken just off the line, on the side of the phase asked for.
TProperties region3Saturated(double T, double p, bool liquid) {
    if (T >= if97::kTc)
        return if97::region3(if97::kRhoc, if97::kTc).properties;
    const double pGuess = liquid ? p * (1 + 1e-7) : p * (1 - 1e-7);
    const double rho = region3Density(T, p, 1 / if97::region3VolumeFromTp(T, pGuess));
    return if97::region3(rho, T).properties;
}

// --- Single-phase states of a known region ------------------------------------------------------

TProperties propertiesIn(int region, double T, double p) {
    switch (region) {
    case 1:
        return if97::region1(T, p);
    case 2:
        return if97::region2(T, p);
    case 3:
        return region3AtTp(T, p);
    default:
        return if97::region5(T, p);
    }
}

int regionOfTp(double T, double p) {
    if (T <= kT13)
        return p >= if97::saturationPressure(T) ? 1 : 2;
    if (T <= kT25)
        return p > if97::b23Pressure(std::min(T, 863.15)) ? 3 : 2;
    return 5;
}

struct TSaturation {
    double T; // [K]
    double p; // [MPa]
    TProperties liquid;
    TProperties vapour;
};

// Regions 1 and 2 meet on the saturation line up to kT13; decided by p, so that a saturation
// temperature that rounds a hair above kT13 keeps them.
TSaturation saturationAt(double T, double p) {
    if (p <= region3SaturationPressure())
        return {T, p, if97::region1(T, p), if97::region2(T, p)};
    return {T, p, region3Saturated(T, p, true), region3Saturated(T, p, false)};
}

// Near the critical point region 3's cp and w may come out of any sign: a value that is not finite
// and above 0 is none.
std::optional<double> positiveOrNone(double value) {
    return std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
}

// At the critical point cp diverges and the fluid's speed of sound vanishes, which region 3, an
// analytic equation, does not follow: neither value is the fluid's, so both are left out there. The
// band is where region 3's cp leaves its divergence's trend for rounding and the formulation's own
// offsets (its critical point lies 1.6e-11 below kPc; the saturation line ends within 2e-11 of it).
bool atCriticalPoint(double T, double p) {
    constexpr double kBand = 1e-10; // relative
    return std::fabs(T - if97::kTc) < kBand * if97::kTc && std::fabs(p - if97::kPc) < kBand * if97::kPc;
}

TWaterState stateOf(double T, double pkPa, int region, Phase phase, std::optional<double> x,
                    const TProperties& q) {
    TWaterState state{};
    state.T = T;
    state.p = pkPa;
    state.region = region;
    state.phase = phase;
    state.x = x;
    state.v = q.v;
    state.u = q.u;
    state.h = q.h;
    state.s = q.s;
    state.cp = positiveOrNone(q.cp);
    state.cv = positiveOrNone(q.cv);
    state.w = positiveOrNone(q.w);
    if (atCriticalPoint(T, pkPa / kPerMPa))
        state.cp = state.w = std::nullopt;
    state.exFlow = (q.h - deadStateEnthalpy()) - kT0 * (q.s - deadStateEntropy());
    return state;
}

TWaterState singlePhase(int region, double T, double p, double pkPa) {
    const TProperties q = propertiesIn(region, T, p);
    // In region 3 below the critical temperature the density tells the phase: a state a hair from
    // the saturation line has the phase of the branch its density lies on.
    Phase phase = phaseOf(T, p);
    if (region == 3 && T < if97::kTc)
        phase = q.v < 1 / if97::kRhoc ? Phase::liquid : Phase::vapour;
    return stateOf(T, pkPa, region, phase, std::nullopt, q);
}

// A saturated state of quality x: v, u, h and s weighted by x; cp, cv and w those of the phase at
// x = 0 or 1, none inside the dome.
TWaterState saturated(const TSaturation& sat, double pkPa, double x) {
    const auto weighted = [x](double liquid, double vapour) { return liquid + x * (vapour - liquid); };
    TProperties q{};
    q.v = weighted(sat.liquid.v, sat.vapour.v);
    q.u = weighted(sat.liquid.u, sat.vapour.u);
    q.h = weighted(sat.liquid.h, sat.vapour.h);
    q.s = weighted(sat.liquid.s, sat.vapour.s);
    const double nan = std::nan("");
    const TProperties& phase = x == 0 ? sat.liquid : sat.vapour;
    const bool onePhase = x == 0 || x == 1;
    q.cp = onePhase ? phase.cp : nan;
    q.cv = onePhase ? phase.cv : nan;
    q.w = onePhase ? phase.w : nan;
    return stateOf(sat.T, pkPa, 4, Phase::twoPhase, x, q);
}

// --- Inverse states: T at a given p from h or s --------------------------------------------------

// The property that fixes T at constant p, and its slope: dh/dT = cp, ds/dT = cp/T.
enum class Given { h, s };

const char* nameOf(Given given) { return given == Given::h ? "enthalpy h" : "entropy s"; }
const char* unitOf(Given given) { return given == Given::h ? "kJ/kg" : "kJ/(kg·K)"; }
double valueOf(Given given, const TProperties& q) { return given == Given::h ? q.h : q.s; }
double slopeOf(Given given, const TProperties& q, double T) { return given == Given::h ? q.cp : q.cp / T; }

// A temperature inside (low, high) itself: an end of a stretch may be the saturation temperature,
// where region 3's equations would take the other phase.
double strictlyInside(double T, double low, double high) {
    return std::clamp(T, std::nextafter(low, high), std::nextafter(high, low));
}

// The temperature in [low, high] of `region` at which the property equals `target`. The property
// rises with T, so the root is kept in a bracket: Newton steps from `guess` while they stay inside
// it, halving otherwise; T is returned once a step changes it by less than 1e-8·T. A target that
// lies beyond an end by the formulation's small inconsistency between two regions gives that end.
double temperatureFrom(Given given, int region, double p, double target, double stretchLow,
                       double stretchHigh, double guess) {
    double low = stretchLow;
    double high = stretchHigh;
    double T = std::isfinite(guess) && guess > low && guess < high ? guess : 0.5 * (low + high);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const TProperties q = propertiesIn(region, T, p);
        const double residual = valueOf(given, q) - target;
        if (residual == 0)
            return T;
        (residual < 0 ? low : high) = T;
        double next = T - residual / slopeOf(given, q, T);
        const bool newton = next > low && next < high;
        if (!newton)
            next = 0.5 * (low + high);
        // Newton's error squares at each step: after a step below 1e-8·T the next is below
        // rounding, so `next` is returned without another evaluation.
        if ((newton && std::fabs(next - T) <= 1e-8 * T) || high - low <= 1e-13 * T)
            return strictlyInside(next, stretchLow, stretchHigh);
        T = next;
    }
    return T;
}

// The first guess of the backward equation of the region, where the standard gives one.
double backwardGuess(Given given, int region, double p, double target) {
    switch (region) {
    case 1:
        return given == Given::h ? if97::region1TemperatureFromPh(p, target)
                                 : if97::region1TemperatureFromPs(p, target);
    case 2:
        return given == Given::h ? if97::region2TemperatureFromPh(p, target)
                                 : if97::region2TemperatureFromPs(p, target);
    case 3:
        return given == Given::h ? if97::region3TemperatureFromPh(p, target)
                                 : if97::region3TemperatureFromPs(p, target);
    default:
        return std::nan(""); // region 5: the bracket's middle
    }
}

// One stretch of the isobar in one region, from T `low` to `high`.
struct TStretch {
    int region;
    double low;
    double high;
};

// Where (p, h) or (p, s) lies, or why it lies nowhere: below the lowest or above the highest value
// the isobar reaches within the range.
struct TPlace {
    enum Kind { singlePhase, twoPhase, belowRange, aboveRange } kind;
    TStretch stretch{};
    double T = 0;
    double x = 0;
    TSaturation saturation{};
    double lowest = 0;  // the property at the lowest T of the isobar
    double highest = 0; // at the highest
};

TPlace stretchOnIsobar(Given given, double p, double target) {
    TPlace place{};
    const auto value = [&](int region, double T) { return valueOf(given, propertiesIn(region, T, p)); };
    // Whether the region reaches the target at or below the boundary temperature Tb by its own
    // equation. Where two regions meet, their equations differ by the formulation's small
    // inconsistency, so a target just beside the boundary may be reached by both, on either side
    // of Tb: the lower region takes it.
    const auto reachedBelow = [&](int region, double Tb) { return target <= value(region, Tb); };
    const int lastRegion = p <= kPMax5 ? 5 : 2;
    // The stretches of the isobar from kTMin up, each with its region; the dome between the liquid
    // and the vapour below the critical pressure.
    double vapourStart = kTMin; // where the vapour (or the fluid above the critical pressure) begins
    if (p >= lowestSaturationPressure()) {
        const bool subcritical = p < if97::kPc;
        const double TLiquidEnd = subcritical ? if97::saturationTemperature(p) : if97::kTc;
        const bool region3Liquid = p > region3SaturationPressure();
        if (subcritical) {
            place.saturation = saturationAt(TLiquidEnd, p);
            const double liquid = valueOf(given, place.saturation.liquid);
            const double vapour = valueOf(given, place.saturation.vapour);
            if (target > liquid && target < vapour) {
                place.kind = TPlace::twoPhase;
                place.T = TLiquidEnd;
                place.x = (target - liquid) / (vapour - liquid);
                return place;
            }
            vapourStart = TLiquidEnd;
            if (target <= liquid) {
                place.kind = TPlace::singlePhase;
                place.stretch = !region3Liquid || reachedBelow(1, kT13)
                                    ? TStretch{1, kTMin, std::min(kT13, TLiquidEnd)}
                                    : TStretch{3, kT13, TLiquidEnd};
                return place;
            }
        } else if (reachedBelow(1, kT13)) {
            place.kind = TPlace::singlePhase;
            place.stretch = {1, kTMin, kT13};
            return place;
        } else {
            vapourStart = kT13;
        }
    }
    place.kind = TPlace::singlePhase;
    if (p > region3SaturationPressure()) {
        const double TB23 = if97::b23Temperature(p);
        if (TB23 > vapourStart) {
            if (reachedBelow(3, TB23)) {
                place.stretch = {3, vapourStart, TB23};
                return place;
            }
            vapourStart = TB23;
        }
    }
    if (lastRegion == 5 && !reachedBelow(2, kT25))
        place.stretch = {5, kT25, kTMax};
    else
        place.stretch = {2, vapourStart, kT25}; // the last stretch above 50 MPa
    return place;
}

// How far the branches of region 3 may reach across the critical density: IF97's region 3 puts
// its own critical point a hair off (p(322 kg/m3, 647.096 K) is 3.5e-10 MPa below 22.064 MPa), so
// within 1e-9 K of the critical temperature a saturated phase's density lies just across it
// [kg/m3].
constexpr double kBranchOverlap = 0.01;

struct TRhoT {
    double rho; // [kg/m3]
    double T;   // [K]
};

// Region 3 from (p, h) or (p, s): Newton's method on p(rho, T) = p and h or s (rho, T) = target
// together. Near the critical point the isotherms are flat, so that p fixes rho only to about the
// cube root of the rounding and a search on T alone, each T's density found from p, meets a noisy
// property; the pair stays well conditioned (its determinant holds (∂p/∂T)²/rho², never 0). The
// start is the backward equations' T and v; T is kept in the stretch and rho on the branch of its
// phase below the critical temperature. None when the steps do not converge: the search on T
// takes over.
std::optional<TRhoT> region3From(Given given, double p, double target, const TStretch& stretch,
                                 double TGuess) {
    const double low = stretch.low;
    const double high = stretch.high;
    double T = std::isfinite(TGuess) && TGuess > low && TGuess < high ? TGuess : 0.5 * (low + high);
    const double vGuess =
        given == Given::h ? if97::region3VolumeFromPh(p, target) : if97::region3VolumeFromPs(p, target);
    // Below the critical temperature the stretch lies wholly on one side of the dome.
    const bool liquidSide = high <= if97::kTc && low == kT13;
    const bool vapourSide = low < if97::kTc && low > kT13 && p < if97::kPc;
    double rho = std::isfinite(vGuess) && vGuess > 0 ? 1 / vGuess : if97::kRhoc;
    if ((liquidSide && !(rho > if97::kRhoc)) || (vapourSide && !(rho < if97::kRhoc)))
        rho = 1 / if97::region3VolumeFromTp(T, p);
    const double scale = std::max(1.0, std::fabs(target));
    const auto residuals = [&](double r, double temperature, if97::TRegion3& state) {
        state = if97::region3(r, temperature);
        return std::array<double, 2>{(state.p - p) / p, (valueOf(given, state.properties) - target) / scale};
    };
    const auto norm = [](const std::array<double, 2>& f) { return std::hypot(f[0], f[1]); };
    if97::TRegion3 state{};
    std::array<double, 2> f = residuals(rho, T, state);
    for (int iteration = 0; iteration < 100; ++iteration) {
        if (f[0] == 0 && f[1] == 0)
            return TRhoT{rho, T};
        // The derivatives at constant T and at constant rho, p in kPa so that p/rho is in kJ/kg.
        const TProperties& q = state.properties;
        const double pRho = 1000 * state.dpdrho;
        const double pT = 1000 * state.dpdT;
        const double valueRho = given == Given::h ? (pRho - T * pT / rho) / rho : -pT / (rho * rho);
        const double valueT = given == Given::h ? q.cv + pT / rho : q.cv / T;
        const double a = pRho / (1000 * p), b = pT / (1000 * p), c = valueRho / scale, d = valueT / scale;
        const double determinant = a * d - b * c;
        if (!(std::isfinite(determinant) && determinant != 0))
            return std::nullopt;
        const double dRho = (-f[0] * d + f[1] * b) / determinant;
        const double dT = (f[0] * c - f[1] * a) / determinant;
        // Halve the step until the residuals fall, T staying in the stretch and rho on its side.
        double alpha = 1;
        bool better = false;
        double nextRho = rho, nextT = T;
        std::array<double, 2> next{};
        // A step that would leave the stretch or the branch stops at its edge, and the other
        // unknown goes on: the states next to the dome lie right at the stretch's end.
        const double rhoLow = liquidSide ? if97::kRhoc - kBranchOverlap : 0.5 * rho;
        const double rhoHigh = vapourSide ? if97::kRhoc + kBranchOverlap : 2 * rho;
        for (int halving = 0; halving < 60 && !better; ++halving, alpha *= 0.5) {
            nextRho = std::clamp(rho + alpha * dRho, rhoLow, rhoHigh);
            nextT = strictlyInside(T + alpha * dT, low, high);
            next = residuals(nextRho, nextT, state);
            better = norm(next) < norm(f);
        }
        if (!better) {
            // No step reduces the residuals: converged to rounding if they are at its level.
            if (std::fabs(f[0]) <= 1e-13 && std::fabs(f[1]) <= 1e-12)
                return TRhoT{rho, T};
            return std::nullopt;
        }
        const bool settled = std::fabs(nextRho - rho) <= 1e-15 * rho && std::fabs(nextT - T) <= 1e-15 * T;
        rho = nextRho;
        T = nextT;
        f = next;
        if (settled)
            return TRhoT{rho, T};
    }
    return std::nullopt;
}

// The stretch, then whether the target lies beyond the isobar's ends: only the first and the last
// stretch reach them, so only their ends are evaluated.
TPlace placeOnIsobar(Given given, double p, double target) {
    TPlace place = stretchOnIsobar(given, p, target);
    if (place.kind != TPlace::singlePhase)
        return place;
    const double TMax = p <= kPMax5 ? kTMax : kT25;
    const int lastRegion = p <= kPMax5 ? 5 : 2;
    const auto value = [&](int region, double T) { return valueOf(given, propertiesIn(region, T, p)); };
    const bool first = place.stretch.low == kTMin;
    const bool last = place.stretch.high == TMax;
    if ((first && target < value(place.stretch.region, kTMin)) ||
        (last && target > value(lastRegion, TMax))) {
        place.kind =
            first && target < value(place.stretch.region, kTMin) ? TPlace::belowRange : TPlace::aboveRange;
        place.lowest = value(p >= lowestSaturationPressure() ? 1 : 2, kTMin);
        place.highest = value(lastRegion, TMax);
    }
    return place;
}

// The state at `place` on the isobar p, found from (p, h) or (p, s).
TWaterState stateAt(const TPlace& place, Given given, double p, double pkPa, double target) {
    switch (place.kind) {
    case TPlace::belowRange:
    case TPlace::aboveRange:
        outOfRange("The " + std::string(nameOf(given)) + " = " + numberText(target) + " " + unitOf(given) +
                       " at p = " + numberText(pkPa) + " kPa",
                   numberText(place.lowest) + " to " + numberText(place.highest) + " " + unitOf(given) +
                       " at that pressure");
    case TPlace::twoPhase:
        return saturated(place.saturation, pkPa, place.x);
    case TPlace::singlePhase:
        break;
    }
    const TStretch& stretch = place.stretch;
    const double guess = backwardGuess(given, stretch.region, p, target);
    if (stretch.region == 3)
        if (const std::optional<TRhoT> found = region3From(given, p, target, stretch, guess)) {
            const TProperties q = if97::region3(found->rho, found->T).properties;
            const Phase phase = found->T >= if97::kTc   ? phaseOf(found->T, p)
                                : q.v < 1 / if97::kRhoc ? Phase::liquid
                                                        : Phase::vapour;
            return stateOf(found->T, pkPa, 3, phase, std::nullopt, q);
        }
    const double T = temperatureFrom(given, stretch.region, p, target, stretch.low, stretch.high, guess);
    return singlePhase(stretch.region, T, p, pkPa);
}

TWaterState stateFromPressureAnd(Given given, double pkPa, double target) {
    const double p = checkedPressure(pkPa);
    requireFinite(given == Given::h ? "The enthalpy h" : "The entropy s", target, unitOf(given));
    return stateAt(placeOnIsobar(given, p, target), given, p, pkPa, target);
}

} // namespace

std::string_view phaseName(Phase phase) {
    switch (phase) {
    case Phase::liquid:
        return "liquid";
    case Phase::vapour:
        return "vapour";
    case Phase::supercritical:
        return "supercritical";
    case Phase::twoPhase:
        return "two-phase";
    }
    return "";
}

TWaterState molar(const TWaterState& state) {
    const auto perKmol = [](std::optional<double> value) {
        return value ? std::optional<double>(*value * kMolarMass) : std::nullopt;
    };
    TWaterState m = state;
    m.v = state.v * kMolarMass;
    m.u = state.u * kMolarMass;
    m.h = state.h * kMolarMass;
    m.s = state.s * kMolarMass;
    m.cp = perKmol(state.cp);
    m.cv = perKmol(state.cv);
    m.exFlow = state.exFlow * kMolarMass;
    return m;
}

double deadStateEnthalpy() {
    static const double h0 = if97::region1(kT0, kP0 / kPerMPa).h;
    return h0;
}

double deadStateEntropy() {
    static const double s0 = if97::region1(kT0, kP0 / kPerMPa).s;
    return s0;
}

TWaterState waterFromTp(double T, double pkPa) {
    checkTemperature(T);
    const double p = pkPa / kPerMPa;
    const double pMax = T <= kT25 ? kPMax : kPMax5;
    if (!(p >= kPMin && p <= pMax))
        outOfRange("The pressure p = " + numberText(pkPa) + " kPa at T = " + numberText(T) + " K",
                   kPaText(kPMin) + " to " + kPaText(pMax) + (T <= kT25 ? " up to " : " above ") +
                       numberText(kT25) + " K");
    return singlePhase(regionOfTp(T, p), T, p, pkPa);
}

TWaterState waterFromPh(double p, double h) { return stateFromPressureAnd(Given::h, p, h); }

TWaterState waterFromPs(double p, double s) { return stateFromPressureAnd(Given::s, p, s); }

namespace {

void checkQuality(double x) {
    if (!(x >= 0 && x <= 1))
        outOfRange("The quality x = " + numberText(x), "0 to 1");
}

} // namespace

TWaterState waterFromPx(double pkPa, double x) {
    const double p = pkPa / kPerMPa;
    if (!(p >= lowestSaturationPressure() && p <= if97::kPc))
        outOfRange("The pressure p = " + numberText(pkPa) + " kPa of a saturated state",
                   kPaText(lowestSaturationPressure()) + " (273.15 K) to " + kPaText(if97::kPc) +
                       " (the critical point)");
    checkQuality(x);
    return saturated(saturationAt(if97::saturationTemperature(p), p), pkPa, x);
}

TWaterState waterFromTx(double T, double x) {
    if (!(T >= kTMin && T <= if97::kTc))
        outOfRange("The temperature T = " + numberText(T) + " K of a saturated state",
                   numberText(kTMin) + " K to " + numberText(if97::kTc) + " K (the critical point)");
    checkQuality(x);
    const double p = if97::saturationPressure(T);
    return saturated(saturationAt(T, p), p * kPerMPa, x);
}

double saturationPressure(double T) {
    if (!(T >= kTMin && T <= if97::kTc))
        outOfRange("The saturation temperature T = " + numberText(T) + " K",
                   numberText(kTMin) + " K to " + numberText(if97::kTc) + " K");
    return if97::saturationPressure(T) * kPerMPa;
}

double saturationTemperature(double pkPa) {
    const double p = pkPa / kPerMPa;
    if (!(p >= lowestSaturationPressure() && p <= if97::kPc))
        outOfRange("The saturation pressure p = " + numberText(pkPa) + " kPa",
                   kPaText(lowestSaturationPressure()) + " to " + kPaText(if97::kPc));
    return if97::saturationTemperature(p);
}

// --- (h, s) --------------------------------------------------------------------------------------

namespace {

// Where two regions meet, s jumps along an isenthalp by their inconsistency (up to 1.3e-4
// kJ/(kg·K) at 1073.15 K), and a target inside the jump is met by the state at the boundary
// within that; everywhere else to 1e-9.
double sTolerance(const TWaterState& state, double s) {
    const double p = state.p / kPerMPa;
    const bool nearB23 =
        p > region3SaturationPressure() && std::fabs(state.T - if97::b23Temperature(p)) < 0.1;
    const bool nearBoundary = std::fabs(state.T - kT13) < 0.1 || std::fabs(state.T - kT25) < 0.1 || nearB23;
    return nearBoundary ? 2e-4 : 1e-9 * std::max(1.0, std::fabs(s));
}

// The pressure at which the isenthalp reaches s. At constant h, ds/dp = -v/T < 0 in every region
// and across the dome, so s falls steadily with ln p: Newton's method on ln p, with slope -p·v/T,
// inside a bracket that starts as the whole range of pressure. An isenthalp leaves the range at
// low pressure only below the lowest saturation pressure (its h below the vapour's at 273.15 K),
// at high pressure when h lies below the liquid's at 273.15 K or above the highest the isobar
// reaches.
TWaterState stateFromEnthalpyEntropy(double h, double s, double pGuess) {
    double low = std::log(kPMin);
    double high = std::log(kPMax);
    double q =
        std::isfinite(pGuess) && pGuess > kPMin && pGuess < kPMax ? std::log(pGuess) : 0.5 * (low + high);
    bool found = false;
    TWaterState best{};
    for (int iteration = 0; iteration < 300; ++iteration) {
        const double p = std::clamp(std::exp(q), kPMin, kPMax);
        const TPlace place = placeOnIsobar(Given::h, p, h);
        double next;
        if (place.kind == TPlace::belowRange || place.kind == TPlace::aboveRange) {
            const bool pressureTooLow = place.kind == TPlace::belowRange && p < lowestSaturationPressure();
            (pressureTooLow ? low : high) = q;
            next = 0.5 * (low + high);
        } else {
            best = stateAt(place, Given::h, p, p * kPerMPa, h);
            found = true;
            const double residual = best.s - s;
            if (residual == 0)
                break;
            (residual > 0 ? low : high) = q;
            next = q + residual * best.T / (p * best.v * kPerMPa);
            if (!(next > low && next < high))
                next = 0.5 * (low + high);
        }
        if (std::fabs(next - q) <= 1e-15 * std::max(1.0, std::fabs(q)) || high - low <= 1e-15)
            break;
        q = next;
    }
    // The state found must answer s: a target beyond the isenthalp's range of s ends at an end of
    // the bracket instead.
    if (!found || std::fabs(best.s - s) > sTolerance(best, s))
        throw RangeError("No state of water within the range of IF97 (273.15 K to 2273.15 K, up to 100000 "
                         "kPa) has h = " +
                         numberText(h) + " kJ/kg and s = " + numberText(s) + " kJ/(kg·K)");
    return best;
}

} // namespace

TWaterState waterFromHs(double h, double s) {
    requireFinite("The enthalpy h", h, "kJ/kg");
    requireFinite("The entropy s", s, "kJ/(kg·K)");
    double pGuess = std::nan("");
    switch (if97::regionOfHs(h, s)) {
    case 1:
        pGuess = if97::region1PressureFromHs(h, s);
        break;
    case 2:
        pGuess = if97::region2PressureFromHs(h, s);
        break;
    case 3:
        pGuess = if97::region3PressureFromHs(h, s);
        break;
    case 4: {
        const double T = if97::region4TemperatureFromHs(h, s);
        if (T >= kTMin && T <= if97::kTc)
            pGuess = if97::saturationPressure(T);
        break;
    }
    default:
        break;
    }
    return stateFromEnthalpyEntropy(h, s, pGuess);
}

} // namespace water
