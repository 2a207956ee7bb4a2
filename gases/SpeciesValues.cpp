// SpeciesValues: the terms that several species' correlations form from T, each formed once for the
// wanted species and quantities that use it, then each family's wanted species from them. Only where
// no species function raises a floating-point flag: elsewhere the functions of the quantities asked
// for are called as they are, so that the flags are theirs whatever the compiler keeps of a loop's
// last step (a tabulated loop forms one power of t past its last term, which can overflow alone
// above 1.8e37 K; one compiler keeps that multiplication, another drops it).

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

// The users of each shared term, as TSharedTerms lists them, by the quantity that takes it.
struct TUsers {
    TGasSet cp, h, s;
};
constexpr TUsers kUseLnT = {0, gasSet({CH4, C2H4}), gasSet({CH4, C2H4, C2H6, H2S, C3H8, C4H10})};
constexpr TUsers kUseLnTheta = {gasSet({CH4, C2H4}), 0, 0};
constexpr TUsers kUseLnTOverT0 = {0, 0, gasSet({NO, NO2, C2H2, SO2})};
constexpr TUsers kUseRootT = {0, gasSet({NO, NO2}), gasSet({NO})};
constexpr TUsers kUseInverseRootT = {0, gasSet({NO}), gasSet({NO, NO2})};
constexpr TUsers kUseInverseRootTheta = {gasSet({NO, NO2}), 0, 0};
constexpr TUsers kUseInverseTSquared = {0, 0, gasSet({NO2, SO2})};

// Whether a wanted species takes the term for a quantity asked for.
bool used(const TUsers& users, TGasSet wanted, TQuantities quantities) {
    TGasSet takers = 0;
    if (quantities & quantity::cp)
        takers |= users.cp;
    if (quantities & quantity::h)
        takers |= users.h;
    if (quantities & quantity::s)
        takers |= users.s;
    return (wanted & takers) != 0;
}

// Temperatures [K] at which every species function is finite and raises no flag: T, T·T and
// t = T/1000 stay above 1e-7 and every intermediate below 1e60: the range of kSkipLow and kSkipHigh
// in mixture/FastOperations.h, where the bound is worked out.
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

void SpeciesValues(double T, TGasSet wanted, TSpeciesValues* values, TQuantities quantities) {
    if (!(std::isgreaterequal(T, kQuietLow) && std::islessequal(T, kQuietHigh))) [[unlikely]] {
        for (unsigned g = 0; g < kCount; ++g)
            if (wanted & (1u << g)) {
                const TFunctions& f = kFunctions[g];
                setValues(
                    values[g], quantities, [&] { return f.cp(T); }, [&] { return f.h(T); },
                    [&] { return f.s(T); });
            }
        return;
    }

    if (wanted & kTabulated)
        tabulatedValues(T, wanted, quantities, values);

    TSharedTerms x{};
    x.T = T;
    x.theta = T / 100.0;
    if (used(kUseLnT, wanted, quantities))
        x.lnT = std::log(T);
    if (used(kUseLnTheta, wanted, quantities))
        x.lnTheta = std::log(T / 100.0);
    if (used(kUseLnTOverT0, wanted, quantities))
        x.lnTOverT0 = std::log(T / T0);
    if (used(kUseRootT, wanted, quantities))
        x.rootT = std::pow(T, 0.5);
    if (used(kUseInverseRootT, wanted, quantities))
        x.inverseRootT = std::pow(T, -0.5);
    if (used(kUseInverseRootTheta, wanted, quantities))
        x.inverseRootTheta = std::pow(x.theta, -0.5);
    if (used(kUseInverseTSquared, wanted, quantities))
        x.inverseTSquared = std::pow(T, -2.0);

    if (wanted & kPowerLaw)
        powerLawValues(x, wanted, quantities, values);
    if (wanted & kCubic)
        cubicValues(x, wanted, quantities, values);
    if (wanted & kAcetyleneSulphurDioxide)
        acetyleneSulphurDioxideValues(x, wanted, quantities, values);
}
