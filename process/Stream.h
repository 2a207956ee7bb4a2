#pragma once

#include "mixture/TgmistE.h"

// A gas stream between two process components.

namespace process {

// Mole fractions, molar flow [kmol/s], temperature [K] and pressure [kPa]. A stream's rates are
// its molar flow times the molar properties: [kJ/kmol]·[kmol/s] = [kW].
struct TStream {
    TComposition composition;
    double molarFlow; // [kmol/s]
    double T;         // [K]
    double p;         // [kPa]
};

// Mass flow [kg/s] of a stream, through the molar mass Σ x·M.
double massFlow(const TStream& stream);

// The stream whose mass flow is `massFlow` [kg/s] (a finite value, 0 or above). ArgumentError
// for a flow below 0 or a composition without mass.
TStream streamFromMassFlow(const TComposition& c, double massFlow, double T, double p);

} // namespace process
