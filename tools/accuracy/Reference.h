#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The NASA reference polynomials the correlations are measured against.
//
// Both published forms are held in the 9-coefficient form, one interval per temperature range:
//   cp/R    = a1·T^-2 + a2·T^-1 + a3 + a4·T + a5·T^2 + a6·T^3 + a7·T^4
//   h/(R·T) = -a1·T^-2 + a2·ln(T)/T + a3 + a4·T/2 + a5·T^2/3 + a6·T^3/4 + a7·T^4/5 + b1/T
//   s/R     = -a1·T^-2/2 - a2/T + a3·ln(T) + a4·T + a5·T^2/2 + a6·T^3/3 + a7·T^4/4 + b2
// A 7-coefficient polynomial (a1..a7) is the same with a1 = a2 = 0, its a1..a5 as a3..a7 and its
// a6, a7 as b1, b2. h includes the enthalpy of formation (h(298.15 K) = hf) and s is absolute at
// 1 bar, so only differences from 298.15 K compare with the calculator's sensible values.

namespace accuracy {

// Molar gas constant of the references [kJ/(kmol·K)] (the exact SI value; the two NASA sets used
// 8.314510 and 8.314472, a relative difference below 1e-5).
inline constexpr double kReferenceGasConstant = 8.31446261815324;

// Absolute ideal-gas properties at 1 bar.
struct ReferenceState {
    double cp; // [kJ/(kmol·K)]
    double h;  // including hf [kJ/kmol]
    double s;  // [kJ/(kmol·K)]
};

struct NasaInterval {
    double tLow;             // [K]
    double tHigh;            // [K]
    std::array<double, 7> a; // a1..a7
    std::array<double, 2> b; // b1 [K], b2
};

// One species of a reference set. Outside its intervals the nearest interval is extrapolated
// (the 7-coefficient H2S and SO2 start at 300 K, just above 298.15 K).
struct NasaSpecies {
    std::vector<NasaInterval> intervals; // ascending; at a shared bound the lower interval applies
    double molarMass = 0;                // [kg/kmol] where the source gives it (9-coefficient set), else 0

    ReferenceState at(double T) const;
};

// One reference set: its species by the calculator's names (plus Ar), and its citation.
struct ReferenceSet {
    std::string name; // "NASA 9" or "NASA 7"
    std::string citation;
    std::map<std::string, NasaSpecies, std::less<>> species;

    const NasaSpecies& find(std::string_view name) const; // throws std::out_of_range naming it
};

// Loads nasa9.json / nasa7.json of data/reference; throws on a missing file or field.
ReferenceSet loadNasa9(const std::filesystem::path& file);
ReferenceSet loadNasa7(const std::filesystem::path& file);

// A species of a reference set weighted by its mole fraction in a blend.
struct BlendPart {
    std::string_view species;
    double fraction;
};

// Atmospheric nitrogen is not a NASA species: the blend of pure species that its own constants
// imply (molar mass 28.1541 kg/kmol, hf -157.408 kJ/kmol) stands for it.
inline constexpr std::array<BlendPart, 3> kN2atmBlend = {{
    {"N2", 0.988347},
    {"Ar", 0.011253},
    {"CO2", 0.0004},
}};

// The reference blend of a calculator species: kN2atmBlend for N2atm, else the species alone.
std::vector<BlendPart> referenceBlend(std::string_view species);

// Mole-fraction-weighted properties and molar mass of a calculator species' reference blend.
// The entropy of mixing is left out: it cancels in differences from 298.15 K.
ReferenceState referenceState(const ReferenceSet& set, std::string_view species, double T);
double referenceMolarMass(const ReferenceSet& set, std::string_view species); // [kg/kmol]

} // namespace accuracy
