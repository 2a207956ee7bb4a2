#include "process/ComponentSupport.h"

#include <algorithm>
#include <cmath>

// The adiabatic mixer. The sums run over the inlets in their order; with two inlets each sum is a
// single addition, so swapping them changes no bit of the result.

namespace process {

using namespace detail;

namespace {

// The share of the exergy carried below which a mixer's fuel is rounding: the outlet's temperature
// is found to within 1e-9·T.
constexpr double kReversibleRounding = 1e-9;

} // namespace

TMixer mix(const std::vector<TStream>& inlets, std::optional<double> pOut, TTemperatureRange range) {
    requireSearchRange(range);
    if (inlets.size() < 2)
        throw ArgumentError("A mixer takes two or more inlets, not " + std::to_string(inlets.size()));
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
        throw ArgumentError("The inlets carry no flow, so the outlet has no composition");
    const double p = pOut.value_or(pLowest);
    requirePressure(p, "The outlet pressure");
    if (p > pLowest)
        throw ArgumentError("The outlet pressure " + numberText(p) +
                            " kPa lies above the lowest inlet pressure " + numberText(pLowest) + " kPa");

    // The species flows and the total enthalpy flow in [kW].
    TComposition speciesFlow{};
    double enthalpyIn = 0;
    for (const TStream& inlet : inlets) {
        const TComposition& x = inlet.composition;
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            speciesFlow[i] += inlet.molarFlow * x[i];
        enthalpyIn += inlet.molarFlow * (MixEnthalpy(x, inlet.T) + MixFormationEnthalpy(x));
    }
    TComposition y{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        y[i] = speciesFlow[i] / n;
    const double hTotal = requireFinite(enthalpyIn / n);
    const double T = solvedTemperature("The mixer's outlet",
                                       [&] { return temperatureFromTotalEnthalpy(y, hTotal, range); });
    const TStream outlet{.composition = y, .molarFlow = n, .T = T, .p = p};
    requireFinite(outlet);

    // Each inlet is followed to the outlet's T and p with its own composition: the thermal exergy
    // it gains (heated above T0, cooled below T0) is the product; the thermal exergy it loses, the
    // mechanical exergy lost to the pressure drop, and the chemical exergy that the mixing of the
    // compositions destroys are the fuel. The flow exergy is linear in the fractions, so the
    // inlets at the outlet's state carry the outlet's flow exergy, and E_F − E_P is the total
    // exergy in minus out.
    double exF = 0;
    double exP = 0;
    double carried = 0; // Σ of the exergy rates in and out, the scale of their rounding [kW]
    for (const TStream& inlet : inlets) {
        const TComposition& x = inlet.composition;
        const TFlowExergyParts before = flowExergyParts(x, inlet.T, inlet.p);
        const TFlowExergyParts after = flowExergyParts(x, T, p);
        const double above = after.above - before.above;
        const double below = after.below - before.below;
        const double mechanical = after.mechanical - before.mechanical;
        const double chemical = MixChemicalExergy(x);
        exP += inlet.molarFlow * (std::fmax(above, 0) + std::fmax(below, 0));
        exF += inlet.molarFlow * (std::fmax(-above, 0) + std::fmax(-below, 0) - mechanical + chemical);
        carried += inlet.molarFlow * (std::fabs(MixFlowExergy(x, inlet.T, inlet.p)) + std::fabs(chemical));
    }
    const double chemicalOut = n * MixChemicalExergy(y);
    exF -= chemicalOut;
    carried += n * std::fabs(MixFlowExergy(y, T, p)) + std::fabs(chemicalOut);
    requireFinite(carried);

    // Streams in one state spend nothing: what is left of E_F is the rounding of the rates and of
    // the outlet's temperature, and the mixer is reversible.
    if (std::fabs(exF) <= kReversibleRounding * carried)
        return {.outlet = outlet, .exergy = {.exF = 0, .exP = 0, .exD = 0, .epsilon = 1}};
    return {.outlet = outlet, .exergy = fuelAndProduct(requireFinite(exF), requireFinite(exP), "The mixer")};
}

} // namespace process
