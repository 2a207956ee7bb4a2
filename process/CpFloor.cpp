#include "process/CpFloor.h"

namespace process {

// Where cp crosses kCpFloor: H2 at 80.63 K and 2974.44 K, H2S at 2354.71 K, C2H2 at 32.27 K and
// 2215.21 K (its cp turns negative at 2280.74 K, that of H2S at 2537.84 K), CH4 at 7848.30 K,
// C2H4 at 9666.94 K, C2H6 at 57.62 K, C3H8 at 70.38 K, C4H10 at 34.74 K, SO2 at 158.05 K.
const std::array<TTemperatureRange, kSpeciesCount> kCpAboveFloor = {{
    {1, 10000},   // 0  N2atm
    {1, 10000},   // 1  O2
    {1, 10000},   // 2  CO2
    {1, 10000},   // 3  H2O
    {1, 10000},   // 4  CO
    {1, 7848},    // 5  CH4
    {1, 9666},    // 6  C2H4
    {58, 10000},  // 7  C2H6
    {81, 2974},   // 8  H2
    {1, 10000},   // 9  N2
    {1, 2354},    // 10 H2S
    {71, 10000},  // 11 C3H8
    {35, 10000},  // 12 C4H10
    {1, 10000},   // 13 NO2
    {1, 10000},   // 14 NO
    {33, 2215},   // 15 C2H2
    {159, 10000}, // 16 SO2
}};

} // namespace process
