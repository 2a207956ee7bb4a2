#pragma once

// What the components share: the checks of their inputs, the
// flow exergy split at T0, and the balance from fuel and product. Include only from the process
// library.

#include "gases/TgasesE.h"
#include "process/Combustion.h"
#include "process/Components.h"
#include "process/Errors.h"
#include "process/InverseStates.h"
#include "process/MessageText.h"

#include <string>
#include <string_view>

namespace process {
struct TWaterStream;
}

namespace process::detail {

// ArgumentError naming the stream (`name`: "inlet", "hot inlet", ...) unless its composition
// passes checkStream, its flow is finite and 0 or above, its T inside `range` and its p finite and
// above 0.
void requireStream(const TStream& stream, std::string_view name, TTemperatureRange range);

// ArgumentError naming the water stream unless its mass flow is finite and 0 or above, its p
// finite and above 0 and its h finite (WaterComponents.h).
void requireWaterStream(const TWaterStream& stream, std::string_view name);

// ArgumentError unless the pressure [kPa] is finite and above 0.
void requirePressure(double p, std::string_view name);

// ArgumentError unless the value is finite and in (0, 1].
void requireFraction(double value, std::string_view name);

// The flow exergy of a state in three parts [kJ/kmol]: the thermal exergy of a state at or above
// T0 (above) or below it (below; the other one 0) and the mechanical exergy. Since the thermal
// exergy is 0 at T0, the change of `above` between two states is the change of thermal exergy
// above T0, and of `below` the change below T0, even when the states lie on either side.
struct TFlowExergyParts {
    double above;
    double below;
    double mechanical;
};

TFlowExergyParts flowExergyParts(const TComposition& c, double T, double p);

// The heat exchanger's rule over the rates of change [kW] of each side's parts, outlet minus inlet
// (Components.h): E_P = the thermal exergy gained, by the cold side above T0 and by the hot side
// below T0; E_F = the thermal exergy spent (by the hot side above T0, by the cold side below T0)
// and the mechanical exergy both sides lose to friction. A part meant to be gained that falls
// (water's thermal exergy with a pressure drop) is spent. `component` names it in an error.
TExergyBalance exchangerBalance(const TFlowExergyParts& hotChange, const TFlowExergyParts& coldChange,
                                std::string_view component);

// The balance of fuel and product [kW]: E_D = E_F − E_P, ε = E_P / E_F. NoSolutionError unless
// E_F is above 0, so that ε means something.
TExergyBalance fuelAndProduct(double exF, double exP, std::string_view component);

// A balance per kmol [kJ/kmol] times a molar flow [kmol/s]: the rates [kW], with ε as it was.
TExergyBalance scaled(const TExergyBalance& perKmol, double molarFlow);

// A machine's outlet enthalpy from its inlet's h1 and the isentropic outlet's h2s: the work of
// the isentropic process over the efficiency where the machine takes power (compressor, pump),
// times it where it gives power (turbine); and the efficiency that gives h2.
inline double machineOutletEnthalpy(double h1, double h2s, double efficiency, bool takesPower) {
    return takesPower ? h1 + (h2s - h1) / efficiency : h1 - efficiency * (h1 - h2s);
}
inline double machineEfficiency(double h1, double h2s, double h2, bool takesPower) {
    return takesPower ? (h2s - h1) / (h2 - h1) : (h1 - h2) / (h1 - h2s);
}

// runtime::FloatError unless the value is finite: a rate that overflowed on the way.
double requireFinite(double value);
void requireFinite(const TStream& stream);
void requireFinite(const TExergyBalance& balance);

// Runs `solve`; a NoSolutionError gets `what` in front of its message ("The turbine's outlet: no
// temperature ...").
template <class Solve> double solvedTemperature(std::string_view what, Solve solve) {
    try {
        return solve();
    } catch (const NoSolutionError& e) {
        throw NoSolutionError(prefixed(what, e.what()));
    }
}

} // namespace process::detail
