// SPDX-License-Identifier: MIT
#pragma once

#include <limits>

// Every digit the program shows is defined by the x87 80-bit format: a platform without it must not
// build rather than quietly show other digits.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format with a 64-bit significand");
static_assert(std::numeric_limits<long double>::max_exponent10 == 4932);
