#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

// Water and steam by IAPWS-IF97, in the units of the gas side: T [K], p [kPa], v [m3/kg], u and h
// [kJ/kg], s, cp and cv [kJ/(kg·K)], w [m/s]. Every state, whatever pair it is found from, is a
// state of the forward equations: an inverse state starts from the standard's backward equation
// and is then polished until the forward equations give the target to 1e-9 relative, so it never
// lands on the wrong side of saturation or of a region boundary.
//
// The range is the standard's (kRange): 273.15 K to 1073.15 K up to 100 MPa, and 1073.15 K to
// 2273.15 K up to 50 MPa. An input outside it, a non-finite input, a quality outside [0, 1] or a quality
// above the critical pressure is refused with water::RangeError, whose message names the quantity, its value
// and the valid range; no state is ever extrapolated, NaN or the end of an endless iteration.

namespace water {

// An input outside the range of the formulation, or one no state answers.
class RangeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class Phase { liquid, vapour, supercritical, twoPhase };

// "liquid", "vapour", "supercritical", "two-phase".
std::string_view phaseName(Phase phase);

// The range of the formulation [K], [kPa]: from TMin to T25 up to pMax, and from T25 to TMax
// (region 5) up to pMax5.
struct TWaterRange {
    double TMin, T25, TMax, pMax, pMax5;
};
inline constexpr TWaterRange kRange = {
    .TMin = 273.15, .T25 = 1073.15, .TMax = 2273.15, .pMax = 100000, .pMax5 = 50000};

// The critical point, where the saturation line ends: no saturated state exists at or above its
// pressure.
inline constexpr double kCriticalTemperature = 647.096; // [K]
inline constexpr double kCriticalPressure = 22064;      // [kPa]

// The dead state of the exergies, the gas side's: liquid water at T0 = 298.15 K, p0 = 101.325 kPa.
inline constexpr double kT0 = 298.15;           // [K]
inline constexpr double kP0 = 101.325;          // [kPa]
inline constexpr double kMolarMass = 18.015268; // [kg/kmol], IF97's: the molar form is M times

struct TWaterState {
    double T;   // [K]
    double p;   // [kPa]
    int region; // 1 to 5; 4 for a saturated (two-phase) state
    Phase phase;
    std::optional<double> x; // quality, for a saturated state only
    double v;                // [m3/kg]
    double u;                // [kJ/kg]
    double h;                // [kJ/kg]
    double s;                // [kJ/(kg·K)]
    // Single-phase values, and those of the saturated liquid (x = 0) or vapour (x = 1); none
    // inside the dome, where cp is infinite and the speed of sound is not that of either phase. At
    // the critical point (T and p within 1e-10 of 647.096 K and 22064 kPa) cp and w are none, cv
    // is kept: cp diverges there and the fluid's speed of sound vanishes.
    std::optional<double> cp; // [kJ/(kg·K)]
    std::optional<double> cv; // [kJ/(kg·K)]
    std::optional<double> w;  // [m/s]
    double exFlow;            // flow exergy (h − h0) − T0·(s − s0) [kJ/kg]
};

// From temperature and pressure: a single-phase state (on the saturation line itself the liquid).
TWaterState waterFromTp(double T, double p);
// From pressure and enthalpy or entropy: single-phase, or saturated below the critical pressure
// when h or s lies between the saturated liquid's and vapour's.
TWaterState waterFromPh(double p, double h);
TWaterState waterFromPs(double p, double s);
// Saturated states from pressure or temperature and quality, 0 <= x <= 1, from 273.15 K
// (p_sat = 0.611213 kPa) to the critical point (647.096 K, 22064 kPa).
TWaterState waterFromPx(double p, double x);
TWaterState waterFromTx(double T, double x);
// From enthalpy and entropy, in regions 1 to 4 (p up to 100 MPa, T up to 1073.15 K).
TWaterState waterFromHs(double h, double s);

// The same state per kmol, for mixing with the gas side: v [m3/kmol], u, h and exFlow [kJ/kmol],
// s, cp and cv [kJ/(kmol·K)], each the specific value times kMolarMass; T, p, w and x unchanged.
TWaterState molar(const TWaterState& state);

// The saturation line [K], [kPa].
double saturationPressure(double T);
double saturationTemperature(double p);

// h0 and s0, the liquid at T0 and p0 [kJ/kg], [kJ/(kg·K)].
double deadStateEnthalpy();
double deadStateEntropy();

} // namespace water
