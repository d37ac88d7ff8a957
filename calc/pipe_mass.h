// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <cstdint>

namespace calc {

// Positions in the metal list; each chooses a density.
enum Metal : std::int32_t { kCarbonSteel = 0, kStainlessSteel = 1 };

// Mass in kg of a round pipe: outer diameter d, wall s and length l in metres. Evaluated in a fixed
// order with every intermediate rounded to extended, so the result is reproducible to the last bit.
// Throws std::out_of_range for a metal index other than 0 or 1.
long double CalcMass(std::int32_t metal, long double d, long double s, long double l);

} // namespace calc
