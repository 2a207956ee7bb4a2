#pragma once

#include "mixture/TgmistE.h"

#include <initializer_list>
#include <utility>

// A composition with the fractions given by species, the others 0.
inline TComposition composition(std::initializer_list<std::pair<species::Index, double>> fractions) {
    TComposition c{};
    for (const auto& [index, x] : fractions)
        c[index] = x;
    return c;
}
