// SpeciesValues: the terms that several species' correlations form from T, each formed once for the
// wanted species that use it, then each family's wanted species from them.

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr TGasSet gasSet(std::initializer_list<gas::Index> species) {
    TGasSet set = 0;
    for (gas::Index g : species)
        set |= 1u << g;
    return set;
}

using namespace gas;
constexpr TGasSet kTabulated = gasSet({N2, N2atm, O2, CO2, H2O, CO, H2});
constexpr TGasSet kPowerLaw = gasSet({CH4, C2H4, NO, NO2});
constexpr TGasSet kCubic = gasSet({C2H6, H2S, C3H8, C4H10});
constexpr TGasSet kAcetyleneSulphurDioxide = gasSet({C2H2, SO2});
static_assert((kTabulated | kPowerLaw | kCubic | kAcetyleneSulphurDioxide) == kAllGases, "every family");

// The users of each shared term, as TSharedTerms lists them.
constexpr TGasSet kUseLnT = gasSet({CH4, C2H4, C2H6, H2S, C3H8, C4H10});
constexpr TGasSet kUseLnTheta = gasSet({CH4, C2H4});
constexpr TGasSet kUseLnTOverT0 = gasSet({NO, NO2, C2H2, SO2});
constexpr TGasSet kUseRoots = gasSet({NO, NO2});
constexpr TGasSet kUseInverseTSquared = gasSet({NO2, SO2});

} // namespace

void SpeciesValues(double T, TGasSet wanted, TSpeciesValues* values) {
    if (wanted & kTabulated)
        tabulatedValues(T, wanted, values);

    TSharedTerms x{};
    x.T = T;
    x.theta = T / 100.0;
    if (wanted & kUseLnT)
        x.lnT = std::log(T);
    if (wanted & kUseLnTheta)
        x.lnTheta = std::log(T / 100.0);
    if (wanted & kUseLnTOverT0)
        x.lnTOverT0 = std::log(T / T0);
    if (wanted & kUseRoots) {
        x.rootT = std::pow(T, 0.5);
        x.inverseRootT = std::pow(T, -0.5);
        x.inverseRootTheta = std::pow(x.theta, -0.5);
    }
    if (wanted & kUseInverseTSquared)
        x.inverseTSquared = std::pow(T, -2.0);

    if (wanted & kPowerLaw)
        powerLawValues(x, wanted, values);
    if (wanted & kCubic)
        cubicValues(x, wanted, values);
    if (wanted & kAcetyleneSulphurDioxide)
        acetyleneSulphurDioxideValues(x, wanted, values);
}
