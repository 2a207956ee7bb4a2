// The per-species functions of the tabulated family and the species numbers they stand for.
#include "gases/TgasesE.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

struct Tabulated {
    int number;
    const char* name;
    double (*cp)(double);
    double (*h)(double);
    double (*s)(double);
};

const Tabulated kTabulated[] = {
    {1, "N2", Cp_N2, H_N2, S_N2},     {2, "N2atm", Cp_N2atm, H_N2atm, S_N2atm}, {3, "O2", Cp_O2, H_O2, S_O2},
    {4, "CO2", Cp_CO2, H_CO2, S_CO2}, {5, "H2O", Cp_H2O, H_H2O, S_H2O},         {6, "CO", Cp_CO, H_CO, S_CO},
    {7, "H2", Cp_H2, H_H2, S_H2},
};

// Each per-species function returns its property's function for its number, to the last bit.
TEST(Tabulated, PerSpeciesFunctionsAreTheirNumbersColumn) {
    for (const Tabulated& sp : kTabulated) {
        for (double T : {50.0, T0, 1000.0, 1773.15, 3000.0}) {
            SCOPED_TRACE(testing::Message() << sp.name << " at " << T << " K");
            EXPECT_EQ(sp.cp(T), CpTab(sp.number, T));
            EXPECT_EQ(sp.h(T), HTab(sp.number, T));
            EXPECT_EQ(sp.s(T), STab(sp.number, T));
        }
    }
}

// A number outside 1..7 gives a quiet NaN and raises no floating-point flag.
TEST(Tabulated, UnknownSpeciesGivesQuietNaN) {
    for (int number : {0, 8, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(number);
        std::feclearexcept(FE_ALL_EXCEPT);
        const double cp = CpTab(number, 1000.0);
        const double h = HTab(number, 1000.0);
        const double s = STab(number, 1000.0);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        EXPECT_TRUE(std::isnan(cp));
        EXPECT_TRUE(std::isnan(h));
        EXPECT_TRUE(std::isnan(s));
    }
}

} // namespace
