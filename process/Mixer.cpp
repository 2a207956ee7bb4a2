#include "process/ComponentSupport.h"

#include <algorithm>

// The adiabatic mixer. The sums run over the inlets in their order; with two inlets each sum is a
// single addition, so swapping them changes no bit of the result.

namespace process {

using namespace detail;

TMixer mix(const std::vector<TStream>& inlets, std::optional<double> pOut, TTemperatureRange range) {
    requireRange(range);
    if (inlets.size() < 2)
        throw ArgumentError("a mixer takes two or more inlets, not " + std::to_string(inlets.size()));
    for (std::size_t j = 0; j < inlets.size(); ++j)
        requireStream(inlets[j], "inlet " + std::to_string(j + 1), range);

    double n = 0;
    double pLowest = inlets.front().p;
    for (const TStream& inlet : inlets) {
        n += inlet.molarFlow;
        pLowest = std::min(pLowest, inlet.p);
    }
    requireFinite(n);
    if (!(n > 0))
        throw ArgumentError("the inlets carry no flow, so the outlet has no composition");
    const double p = pOut.value_or(pLowest);
    requirePressure(p, "the outlet pressure");
    if (p > pLowest)
        throw ArgumentError("the outlet pressure " + numberText(p) +
                            " kPa lies above the lowest inlet pressure " + numberText(pLowest) + " kPa");

    // The species flows, the total enthalpy flow [kW] and the total exergy flow [kW] in.
    TComposition speciesFlow{};
    double enthalpyIn = 0;
    double exergyIn = 0;
    for (const TStream& inlet : inlets) {
        const TComposition& x = inlet.composition;
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            speciesFlow[i] += inlet.molarFlow * x[i];
        enthalpyIn += inlet.molarFlow * (MixEnthalpy(x, inlet.T) + MixFormationEnthalpy(x));
        exergyIn += inlet.molarFlow * MixTotalExergy(x, inlet.T, inlet.p);
    }
    TComposition y{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        y[i] = speciesFlow[i] / n;
    const double hTotal = requireFinite(enthalpyIn / n);
    const double T = solvedTemperature("the mixer's outlet",
                                       [&] { return temperatureFromTotalEnthalpy(y, hTotal, range); });
    const double exergyOut = requireFinite(n * MixTotalExergy(y, T, p));

    TMixer result{.outlet = {.composition = y, .molarFlow = n, .T = T, .p = p},
                  .exergy = fuelAndProduct(requireFinite(exergyIn), exergyOut, "the mixer")};
    requireFinite(result.outlet);
    return result;
}

} // namespace process
