// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <string>
#include <string_view>

namespace calc {

// Writes value with exactly `digits` decimals and at most `precision` significant digits, or in
// exponent form ("1.99758E6") once the rounded magnitude exceeds `precision` integer digits. The
// magnitude is first rounded to 18 significant digits and only then to the shown ones; that double
// rounding is deliberate. A value that rounds away entirely is written as an unsigned zero. T is
// calc::Extended, or long double where it is the x87 format.
template <class T>
std::string FormatFixedIn(T value, int precision, int digits, std::string_view decimalSymbol);

inline std::string FormatFixed(Number value, int precision, int digits,
                               std::string_view decimalSymbol) {
    return FormatFixedIn<Number>(value, precision, digits, decimalSymbol);
}

} // namespace calc
