#pragma once

#include "mixture/TgmistE.h"

#include <array>
#include <string_view>

// How each quantity of a calculation is shown: the window's fields Edit43 to Edit56 from top to
// bottom, and the same texts wherever else a result is written as the window writes it.
struct TShownQuantity {
    std::string_view key;  // short name for scripts: "T", "cp", "ex_flow", ...
    std::string_view unit; // unit text ("" for the ratio k)
    int width;             // "%<width>.<decimals>f"
    int decimals;
    double TPropertySet::*value; // where the value is held
};

inline constexpr auto kShownQuantities = std::to_array<TShownQuantity>({
    {"T", "K", 12, 2, &TPropertySet::T},                          // Edit43
    {"p", "kPa", 12, 3, &TPropertySet::p},                        // Edit44
    {"v", "m3/kmol", 12, 3, &TPropertySet::v},                    // Edit45
    {"u", "kJ/kmol", 12, 1, &TPropertySet::u},                    // Edit46
    {"h", "kJ/kmol", 12, 1, &TPropertySet::h},                    // Edit47
    {"hf", "kJ/kmol", 12, 1, &TPropertySet::hf},                  // Edit48
    {"h_total", "kJ/kmol", 12, 1, &TPropertySet::totalEnthalpy},  // Edit49
    {"s", "kJ/kmolK", 12, 2, &TPropertySet::s},                   // Edit50
    {"ex_flow", "kJ/kmol", 12, 1, &TPropertySet::flowExergy},     // Edit51
    {"ex_chem", "kJ/kmol", 12, 1, &TPropertySet::chemicalExergy}, // Edit52
    {"ex_total", "kJ/kmol", 12, 1, &TPropertySet::totalExergy},   // Edit53
    {"cp", "kJ/kmolK", 12, 3, &TPropertySet::cp},                 // Edit54
    {"cv", "kJ/kmolK", 12, 3, &TPropertySet::cv},                 // Edit55
    {"k", "", 12, 2, &TPropertySet::k},                           // Edit56
});
static_assert(kShownQuantities.size() == 14, "a row per field, Edit43 to Edit56");

// The sum of the fractions (Edit21) and the apparent molar mass (Emol): "%9.3f".
inline constexpr int kSummaryWidth = 9;
inline constexpr int kSummaryDecimals = 3;
