// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <optional>
#include <string_view>

namespace calc {

// Reads "[spaces][+|-][digits][.[digits]][(E|e)[+|-]digits]" and nothing else: only code 32 counts
// as a space, the point is always '.', and at least one character must follow the sign. Returns
// nullopt on any other text. Throws FloatFault when the power of ten to scale by lies beyond the
// extended range; an overflow while accumulating or scaling is left in the floating-point flags.
std::optional<long double> ReadDecimal(std::string_view text);

} // namespace calc
