#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs the gasprops executable built beside the tests with `arguments`, `input` on its standard
// input, and captures what it writes and how it ends.
struct TRun {
    std::string out;
    std::string err;
    int status; // the exit status; -N when ended by signal N
};

TRun runGasprops(const std::vector<std::string>& arguments, std::string_view input = {});
