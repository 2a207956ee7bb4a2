#include "mixture/TgmistE.h"

namespace {

// Molar mass, enthalpy of formation and standard chemical exergy of each species, sized by its
// rows so that a missing row cannot compile.
// hf of SO2 is negative: sulphur dioxide forms exothermically (about -296.8 MJ/kmol in the
// reference tables); the sign printed in the original data was wrong.
constexpr auto kRows = std::to_array<TSpecies>({
    //  name     M [kg/kmol]  hf [kJ/kmol]  ex [kJ/kmol]
    {"N2atm", 28.1541, -157.408, 690},    // 0
    {"O2", 31.9988, 0, 3970},             // 1
    {"CO2", 44.0095, -393520, 19870},     // 2
    {"H2O", 18.01534, -241820, 9500},     // 3
    {"CO", 28.0105, -110530, 275100},     // 4
    {"CH4", 16.04303, -74850, 831650},    // 5
    {"C2H4", 28.05418, 52280, 1361100},   // 6
    {"C2H6", 30.07012, -84680, 1495840},  // 7
    {"H2", 2.01594, 0, 236100},           // 8
    {"N2", 28.0134, 0, 720},              // 9
    {"H2S", 34.08, -20180, 812000},       // 10
    {"C3H8", 44.09721, -103847, 2154000}, // 11
    {"C4H10", 58.1243, -126148, 2805800}, // 12
    {"NO2", 46.0055, 33723, 55600},       // 13
    {"NO", 30.0061, 90592, 88900},        // 14
    {"C2H2", 26.03824, 226730, 1265800},  // 15
    {"SO2", 64.0628, -297095.3, 313400},  // 16
});
static_assert(kRows.size() == kSpeciesCount, "a row per composition index");

} // namespace

const std::array<TSpecies, kSpeciesCount> kCatalogue = kRows;
