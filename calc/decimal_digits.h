// SPDX-License-Identifier: MIT
#pragma once

#include "extended.h"

#include <string>

namespace calc {

inline constexpr int kSignificantDigits = 18;

// 0.d1d2...d18 x 10^exponent
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The first rounding of FormatFixed: a magnitude rounded to nearest at 18 significant digits, a
// tie to the even digit, by exact integer arithmetic (faster than the C++ library's to_chars for
// the program's values, and the same on every processor). The sign is ignored; zero, infinities,
// NaNs and the encodings the x87 refuses have no digits and throw std::invalid_argument.
DecimalDigits RoundToSignificantDigits(Extended magnitude);
#ifdef TUBOLIN_HAVE_X87
DecimalDigits RoundToSignificantDigits(long double magnitude);
#endif

} // namespace calc
