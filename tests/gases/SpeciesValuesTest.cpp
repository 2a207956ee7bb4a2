// SpeciesValues against the 51 functions of the species, called one by one: the same bits and the
// same fault flags, at ordinary temperatures and at faulting ones.
#include "gases/TgasesE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace {

constexpr int kFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The bits of a value, every NaN alike (an operation may pass on either NaN).
std::uint64_t bits(double value) {
    return std::isnan(value) ? 0x7ff8000000000000 : std::bit_cast<std::uint64_t>(value);
}

// The ends of the range where SpeciesValues shares work and beyond it, where only a power that a
// tabulated loop forms past its last term overflows (t^9 from 1.8e37 K) or where every function
// raises a flag.
const double kTemperatures[] = {298.15,
                                250,
                                1200,
                                1773.15,
                                1e-3,
                                1e9,
                                std::nextafter(1e-3, 0.0),
                                std::nextafter(1e9, 2e9),
                                0,
                                -0.0,
                                -100,
                                1e-300,
                                1e-120,
                                1e38,
                                1e39,
                                1e41,
                                1e103,
                                1e300,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};

// Every species in the order of gas::Index.
struct TFunctions {
    const char* name;
    double (*cp)(double);
    double (*h)(double);
    double (*s)(double);
};
const TFunctions kGases[] = {
    {"N2", Cp_N2, H_N2, S_N2},
    {"N2atm", Cp_N2atm, H_N2atm, S_N2atm},
    {"O2", Cp_O2, H_O2, S_O2},
    {"CO2", Cp_CO2, H_CO2, S_CO2},
    {"H2O", Cp_H2O, H_H2O, S_H2O},
    {"CO", Cp_CO, H_CO, S_CO},
    {"H2", Cp_H2, H_H2, S_H2},
    {"CH4", Cp_CH4, H_CH4, S_CH4},
    {"C2H4", Cp_C2H4, H_C2H4, S_C2H4},
    {"NO", Cp_NO, H_NO, S_NO},
    {"NO2", Cp_NO2, H_NO2, S_NO2},
    {"C2H6", Cp_C2H6, H_C2H6, S_C2H6},
    {"H2S", Cp_H2S, H_H2S, S_H2S},
    {"C3H8", Cp_C3H8, H_C3H8, S_C3H8},
    {"C4H10", Cp_C4H10, H_C4H10, S_C4H10},
    {"C2H2", Cp_C2H2, H_C2H2, S_C2H2},
    {"SO2", Cp_SO2, H_SO2, S_SO2},
};
static_assert(std::size(kGases) == gas::kCount);

// SpeciesValues, which shares the terms several correlations form from T, against the 51 functions:
// each species wanted alone and all together, for every combination of cp, h and s asked for, give
// the bits and the flags of the functions asked for and leave the others' entries and the fields
// not asked for alone. The temperatures reach the ends of the range where the work is shared, and
// beyond, where only a power that a tabulated loop forms past its last term overflows (t^9 from
// 1.8e37 K) or where every function raises a flag.
TEST(SpeciesValues, AllSpeciesAtOneTemperatureEqualTheirFunctions) {
    const TSpeciesValues untouched{-1, -2, -3};
    for (double T : kTemperatures)
        for (TQuantities quantities = 1; quantities <= kAllQuantities; ++quantities)
            for (unsigned alone = 0; alone <= gas::kCount; ++alone) {
                const TGasSet wanted = alone < gas::kCount ? 1u << alone : kAllGases;
                TSpeciesValues one[gas::kCount];
                std::fill(std::begin(one), std::end(one), untouched);
                std::feclearexcept(FE_ALL_EXCEPT);
                for (unsigned g = 0; g < gas::kCount; ++g)
                    if (wanted & (1u << g)) {
                        if (quantities & quantity::cp)
                            one[g].cp = kGases[g].cp(T);
                        if (quantities & quantity::h)
                            one[g].h = kGases[g].h(T);
                        if (quantities & quantity::s)
                            one[g].s = kGases[g].s(T);
                    }
                asm volatile("" : : "m"(one) : "memory");
                const int apart = std::fetestexcept(kFaults);

                TSpeciesValues together[gas::kCount];
                std::fill(std::begin(together), std::end(together), untouched);
                std::feclearexcept(FE_ALL_EXCEPT);
                if (quantities == kAllQuantities)
                    SpeciesValues(T, wanted, together); // all three, the property set's request
                else
                    SpeciesValues(T, wanted, together, quantities);
                asm volatile("" : : "m"(together) : "memory");
                const int flags = std::fetestexcept(kFaults);

                const std::string where = " at " + std::to_string(T) +
                                          (alone < gas::kCount ? " alone" : " with all") + ", quantities " +
                                          std::to_string(quantities);
                for (unsigned g = 0; g < gas::kCount; ++g) {
                    SCOPED_TRACE(kGases[g].name + where);
                    EXPECT_EQ(bits(together[g].cp), bits(one[g].cp));
                    EXPECT_EQ(bits(together[g].h), bits(one[g].h));
                    EXPECT_EQ(bits(together[g].s), bits(one[g].s));
                }
                EXPECT_EQ(flags, apart) << where;
            }
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace
