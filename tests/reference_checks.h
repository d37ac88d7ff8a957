// SPDX-License-Identifier: MIT
#pragma once

// Independent references for the two number conversions: GNU MPFR for writing, the C library's
// strtold for reading. Each check returns an empty string when everything holds and otherwise says
// what failed, so that the randomized tests and the fuzz targets share them.

#include "decimal_digits.h"

#include <string>
#include <string_view>

namespace reference {

// A positive, finite magnitude converted exactly and rounded correctly to 18 significant digits.
calc::DecimalDigits MpfrSignificantDigits(long double magnitude);

// Checks a text that FormatFixed wrote for `value` (precision 1 to 18, digits 0 to 18) against
// what any correct writer must satisfy: at most `precision` significant digits; exactly `digits`
// decimals in fixed form; exponent form exactly when the 18-digit value reaches 10^precision once
// rounded; no sign on zero; within half a unit of the last kept digit of the 18-digit value, and
// a tie at that digit rounded up.
std::string CheckWritten(long double value, int precision, int digits,
                         std::string_view decimalSymbol, std::string_view text);

// Runs FormatFixed, in calc::Extended and where it exists on the x87, and checks its 18-digit step
// against MPFR and its text with CheckWritten.
std::string CheckFormatFixed(long double value, int precision, int digits,
                             std::string_view decimalSymbol);

// Reads `text` with ReadDecimal, in calc::Extended and where it exists on the x87, and checks it
// against strtold: the same texts are accepted; a power of ten beyond the range is a fault; with
// at most 19 significant digits and a power within +-27 the value is the same to the bit,
// otherwise within a few units in the last place; an overflow flag goes with an infinite value
// and with nothing else.
std::string CheckReadDecimal(std::string_view text);

} // namespace reference
