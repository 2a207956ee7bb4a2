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

// Air as the window opens with it.
inline TComposition air() { return composition({{species::N2atm, 0.7901}, {species::O2, 0.2099}}); }

// A six-species flue gas.
inline TComposition flueGas() {
    return composition({{species::N2atm, 0.71},
                        {species::O2, 0.04},
                        {species::CO2, 0.12},
                        {species::H2O, 0.12},
                        {species::CO, 0.005},
                        {species::SO2, 0.005}});
}

// Every species present, the fractions (i + 1)/153 summing to 1.
inline TComposition everySpecies() {
    TComposition c{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        c[i] = (i + 1) / 153.0;
    return c;
}
