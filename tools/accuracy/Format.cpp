#include "tools/accuracy/Format.h"

#include <cmath>
#include <cstdio>

namespace accuracy {

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1); // "-0.00"
    return result;
}

std::string signedFixed(double value, int decimals) {
    std::string result = fixed(value, decimals);
    if (result.front() != '-' && result.find_first_not_of("0.") != std::string::npos)
        result = "+" + result;
    return result;
}

std::string shortest(double value) {
    std::string result = fixed(value, 3);
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string temperature(double T) { return fixed(T, T == std::round(T) ? 0 : 2); }

std::string temperatureOrNone(const std::optional<double>& T) { return T ? temperature(*T) : "none"; }

} // namespace accuracy
