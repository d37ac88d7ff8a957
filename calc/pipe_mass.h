// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <cstdint>

namespace calc {

// Positions in the metal list; each chooses a density.
enum Metal : std::int32_t { kCarbonSteel = 0, kStainlessSteel = 1 };

// Mass in kg of a round pipe: outer diameter d, wall s and length l in metres. Evaluated in a fixed
// order with every intermediate rounded to extended, so the result is reproducible to the last bit.
// Throws std::out_of_range for a metal index other than 0 or 1. T is calc::Extended, or long double
// where it is the x87 format.
template <class T> T CalcMassIn(std::int32_t metal, T d, T s, T l);

inline Number CalcMass(std::int32_t metal, Number d, Number s, Number l) {
    return CalcMassIn<Number>(metal, d, s, l);
}

} // namespace calc
