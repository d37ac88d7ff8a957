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
// T is calc::Extended, or long double where it is the x87 format.
template <class T> std::optional<T> ReadDecimalIn(std::string_view text);

inline std::optional<Number> ReadDecimal(std::string_view text) {
    return ReadDecimalIn<Number>(text);
}

} // namespace calc
