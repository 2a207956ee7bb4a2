// SpeciesValues: the terms that several species' correlations form from T, each formed once for the
// wanted species that use it, then each family's wanted species from them. Only where no species
// function raises a floating-point flag: elsewhere each wanted species' three functions are called
// as they are, so that the flags are theirs whatever the compiler keeps of a loop's last step (a
// tabulated loop forms one power of t past its last term, which can overflow alone above 1.8e37 K;
// one compiler keeps that multiplication, another drops it).

#include "gases/SharedTerms.h"
#include "gases/TgasesE.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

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

// Temperatures [K] at which every species function is finite and raises no flag: T, T·T and
// t = T/1000 stay above 1e-7 and every intermediate below 1e60 (the reasoning of kSkipLow and
// kSkipHigh in mixture/FastOperations.h, whose range this is).
constexpr double kQuietLow = 1e-3;
constexpr double kQuietHigh = 1e9;

// The three functions of each species, in the order of gas::Index.
struct TFunctions {
    double (*cp)(double T);
    double (*h)(double T);
    double (*s)(double T);
};
constexpr TFunctions kFunctions[] = {
    {Cp_N2, H_N2, S_N2},       {Cp_N2atm, H_N2atm, S_N2atm}, {Cp_O2, H_O2, S_O2},
    {Cp_CO2, H_CO2, S_CO2},    {Cp_H2O, H_H2O, S_H2O},       {Cp_CO, H_CO, S_CO},
    {Cp_H2, H_H2, S_H2},       {Cp_CH4, H_CH4, S_CH4},       {Cp_C2H4, H_C2H4, S_C2H4},
    {Cp_NO, H_NO, S_NO},       {Cp_NO2, H_NO2, S_NO2},       {Cp_C2H6, H_C2H6, S_C2H6},
    {Cp_H2S, H_H2S, S_H2S},    {Cp_C3H8, H_C3H8, S_C3H8},    {Cp_C4H10, H_C4H10, S_C4H10},
    {Cp_C2H2, H_C2H2, S_C2H2}, {Cp_SO2, H_SO2, S_SO2},
};
static_assert(std::size(kFunctions) == kCount, "a row per species");

} // namespace

void SpeciesValues(double T, TGasSet wanted, TSpeciesValues* values) {
    if (!(std::isgreaterequal(T, kQuietLow) && std::islessequal(T, kQuietHigh))) [[unlikely]] {
        for (unsigned g = 0; g < kCount; ++g)
            if (wanted & (1u << g))
                values[g] = {kFunctions[g].cp(T), kFunctions[g].h(T), kFunctions[g].s(T)};
        return;
    }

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
