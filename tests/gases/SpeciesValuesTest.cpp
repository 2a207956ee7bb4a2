// Values_X(T), the three functions of a species in one call, against Cp_X, H_X and S_X called one
// by one: the same bits and the same fault flags, at ordinary temperatures and at faulting ones.
#include "gases/TgasesE.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct TSpecies {
    const char* name;
    TSpeciesValues (*values)(double);
    double (*cp)(double);
    double (*h)(double);
    double (*s)(double);
};

const TSpecies kSpecies[] = {
    {"N2", Values_N2, Cp_N2, H_N2, S_N2},           {"N2atm", Values_N2atm, Cp_N2atm, H_N2atm, S_N2atm},
    {"O2", Values_O2, Cp_O2, H_O2, S_O2},           {"CO2", Values_CO2, Cp_CO2, H_CO2, S_CO2},
    {"H2O", Values_H2O, Cp_H2O, H_H2O, S_H2O},      {"CO", Values_CO, Cp_CO, H_CO, S_CO},
    {"H2", Values_H2, Cp_H2, H_H2, S_H2},           {"CH4", Values_CH4, Cp_CH4, H_CH4, S_CH4},
    {"C2H4", Values_C2H4, Cp_C2H4, H_C2H4, S_C2H4}, {"NO", Values_NO, Cp_NO, H_NO, S_NO},
    {"C2H2", Values_C2H2, Cp_C2H2, H_C2H2, S_C2H2},
};

constexpr int kFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The bits of a value, every NaN alike (which NaN an operation passes on is not fixed).
std::uint64_t bits(double value) {
    return std::isnan(value) ? 0x7ff8000000000000 : std::bit_cast<std::uint64_t>(value);
}

TEST(SpeciesValues, EqualTheThreeFunctionsBitForBit) {
    const double temperatures[] = {298.15,
                                   250,
                                   1200,
                                   1773.15,
                                   1e-3,
                                   1e9,
                                   0,
                                   -0.0,
                                   -100,
                                   1e-300,
                                   1e300,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    for (const TSpecies& species : kSpecies)
        for (double T : temperatures) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const TSpeciesValues v = species.values(T);
            asm volatile("" : : "m"(v) : "memory");
            const int together = std::fetestexcept(kFaults);
            std::feclearexcept(FE_ALL_EXCEPT);
            const TSpeciesValues one{species.cp(T), species.h(T), species.s(T)};
            asm volatile("" : : "m"(one) : "memory");
            const int apart = std::fetestexcept(kFaults);
            std::feclearexcept(FE_ALL_EXCEPT);
            SCOPED_TRACE(std::string(species.name) + " at " + std::to_string(T));
            EXPECT_EQ(bits(v.cp), bits(one.cp));
            EXPECT_EQ(bits(v.h), bits(one.h));
            EXPECT_EQ(bits(v.s), bits(one.s));
            EXPECT_EQ(together, apart);
        }
}

} // namespace
