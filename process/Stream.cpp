#include "process/Stream.h"

#include "process/ComponentSupport.h"

#include <cmath>

namespace process {

double massFlow(const TStream& stream) {
    return detail::requireFinite(stream.molarFlow * MixMolarMass(stream.composition));
}

TStream streamFromMassFlow(const TComposition& c, double massFlow, double T, double p) {
    if (!(std::isfinite(massFlow) && massFlow >= 0))
        throw ArgumentError("The mass flow is " + numberText(massFlow) + " kg/s; a flow must be 0 or above");
    const double M = MixMolarMass(c);
    if (!(std::isfinite(M) && M > 0))
        throw ArgumentError("The molar mass of the composition is " + numberText(M) +
                            " kg/kmol, so a mass flow gives no molar flow");
    return {.composition = c, .molarFlow = detail::requireFinite(massFlow / M), .T = T, .p = p};
}

} // namespace process
