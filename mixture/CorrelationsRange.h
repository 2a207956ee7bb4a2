#pragma once

#include <string>
#include <string_view>

// The range of temperatures the species' correlations were made for [K]: 250 K to 1500 °C. A state
// outside it is still computed, with a warning, which every face takes from here.
inline constexpr double kCorrelationsLow = 250;
inline constexpr double kCorrelationsHigh = 1773.15;

// Whether T lies outside the range; NaN compares false, so it draws no warning.
constexpr bool outsideCorrelations(double T) { return T < kCorrelationsLow || T > kCorrelationsHigh; }

// "<subject> lies outside 250 K to 1773.15 K, the range the correlations were made for", `subject`
// naming the temperature with its value as its caller writes it ("T = 1800 K").
std::string outsideCorrelationsWarning(std::string_view subject);
