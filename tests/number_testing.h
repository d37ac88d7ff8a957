// SPDX-License-Identifier: MIT
#pragma once

// The host's long double literals and printf for calc::Number, whichever type it is: a copy where
// long double is the x87 format, a conversion where it is wider.

#include "extended.h"

#include <cstdint>
#include <type_traits>

namespace number_testing {

template <class T = calc::Number> T ToNumber(long double value) {
    if constexpr (std::is_same_v<T, long double>)
        return value;
    else
        return calc::Extended::FromHost(value);
}

template <class T> long double ToHost(T value) {
    if constexpr (std::is_same_v<T, long double>)
        return value;
    else
        return value.ToHost();
}

template <class T = calc::Number>
T FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    const auto value = calc::Extended::FromBits(signExponent, significand);
    if constexpr (std::is_same_v<T, long double>)
        return value.ToHost();
    else
        return value;
}

// Hides a value from the optimizer, so that arithmetic on it happens at run time.
template <class T> T Opaque(T value) {
    __asm__ volatile("" : "+m"(value));
    return value;
}

} // namespace number_testing
