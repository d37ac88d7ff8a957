// SPDX-License-Identifier: MIT
#pragma once

// The number every quantity of the calculation is held in: the 80-bit extended format with its
// 64-bit significand, rounded to nearest even. Where long double is the x87's own format the unit
// computes it; elsewhere, or when TUBOLIN_SOFT_EXTENDED is defined, calc::Extended does, to the
// same bits.

#include "soft_extended.h"

#include <cfloat>

#if (defined(__i386__) || defined(__x86_64__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TUBOLIN_HAVE_X87 1
#endif

namespace calc {

#if defined(TUBOLIN_SOFT_EXTENDED) || !defined(TUBOLIN_HAVE_X87)
using Number = Extended;
#else
using Number = long double;
#endif

} // namespace calc
