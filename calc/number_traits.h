// SPDX-License-Identifier: MIT
#pragma once

// What the calculation needs from each of its two number types: the constants, the guard that
// sets up the arithmetic, the watch over its faults and the tests of special values.

#include "extended.h"
#include "fp_fault.h"
#include "x87_precision.h"

#include <array>
#include <cmath>

namespace calc {

// Lets one template body calculate in either number type by taking its constants, guard and watch
// from NumberTraits<T>. The general template is only declared, so a type without a specialization
// does not compile. Code using it constructs the Guard, then the Watch, and only then computes.
// The three power tables work together: a decimal exponent splits into a multiple of 512, a
// multiple of 32 and a rest, and the product of the three entries is the power, as in 1000 = 512 +
// 15 x 32 + 8.
template <class T> struct NumberTraits;

// The same constants in both: a test proves them equal bit for bit where the x87 exists.
template <> struct NumberTraits<Extended> {
    // Empty, as this arithmetic has no processor mode to set; it exists so that CalculateIn can
    // declare a guard for either type.
    struct Guard {};
    using Watch = SoftFaultWatch;

    // The first argument is the biased exponent, the second the significand with its top bit as
    // the units: 0x4000 - 0x3fff = 1, and about 1.5708 x 2^1 gives 3.1416.
    static constexpr Extended kPi = Extended::FromBits(0x4000, 0xc90fdaa22168c235);
    // 0.001 has no finite binary form, so this is already rounded and a product with it rounds
    // again. Dividing by 1000 instead could change the last bit of a result.
    static constexpr Extended kMilli = Extended::FromBits(0x3ff5, 0x83126e978d4fdf3b);
    // The repeating pattern is rounded up in its last digit, so this lies slightly above one
    // tenth.
    static constexpr Extended kTenth = Extended::FromBits(0x3ffb, 0xcccccccccccccccd);
    // Half and quarter are powers of two and exact: multiplying by them only lowers the exponent,
    // with no rounding in the normal range.
    static constexpr Extended kHalf = Extended::FromBits(0x3ffe, 0x8000000000000000);
    static constexpr Extended kQuarter = Extended::FromBits(0x3ffd, 0x8000000000000000);

    // 10^0 to 10^31, 10^(32 k) for k < 16, 10^(512 k) for k < 10, each the nearest value.
    static constexpr std::array<Extended, 32> kPowersBelow32 = {
        Extended::FromBits(0x3fff, 0x8000000000000000),
        Extended::FromBits(0x4002, 0xa000000000000000),
        Extended::FromBits(0x4005, 0xc800000000000000),
        Extended::FromBits(0x4008, 0xfa00000000000000),
        Extended::FromBits(0x400c, 0x9c40000000000000),
        Extended::FromBits(0x400f, 0xc350000000000000),
        Extended::FromBits(0x4012, 0xf424000000000000),
        Extended::FromBits(0x4016, 0x9896800000000000),
        Extended::FromBits(0x4019, 0xbebc200000000000),
        Extended::FromBits(0x401c, 0xee6b280000000000),
        Extended::FromBits(0x4020, 0x9502f90000000000),
        Extended::FromBits(0x4023, 0xba43b74000000000),
        Extended::FromBits(0x4026, 0xe8d4a51000000000),
        Extended::FromBits(0x402a, 0x9184e72a00000000),
        Extended::FromBits(0x402d, 0xb5e620f480000000),
        Extended::FromBits(0x4030, 0xe35fa931a0000000),
        Extended::FromBits(0x4034, 0x8e1bc9bf04000000),
        Extended::FromBits(0x4037, 0xb1a2bc2ec5000000),
        Extended::FromBits(0x403a, 0xde0b6b3a76400000),
        Extended::FromBits(0x403e, 0x8ac7230489e80000),
        Extended::FromBits(0x4041, 0xad78ebc5ac620000),
        Extended::FromBits(0x4044, 0xd8d726b7177a8000),
        Extended::FromBits(0x4048, 0x878678326eac9000),
        Extended::FromBits(0x404b, 0xa968163f0a57b400),
        Extended::FromBits(0x404e, 0xd3c21bcecceda100),
        Extended::FromBits(0x4052, 0x84595161401484a0),
        Extended::FromBits(0x4055, 0xa56fa5b99019a5c8),
        Extended::FromBits(0x4058, 0xcecb8f27f4200f3a),
        Extended::FromBits(0x405c, 0x813f3978f8940984),
        Extended::FromBits(0x405f, 0xa18f07d736b90be5),
        Extended::FromBits(0x4062, 0xc9f2c9cd04674edf),
        Extended::FromBits(0x4065, 0xfc6f7c4045812296)};
    // Entry 0 is 1, so an exponent below 32 needs no special case. The later entries are rounded:
    // 5^27 is the last power of five to fit a 64-bit significand, so powers of ten are exact only
    // up to 10^27.
    static constexpr std::array<Extended, 16> kPowersBy32 = {
        Extended::FromBits(0x3fff, 0x8000000000000000),
        Extended::FromBits(0x4069, 0x9dc5ada82b70b59e),
        Extended::FromBits(0x40d3, 0xc2781f49ffcfa6d5),
        Extended::FromBits(0x413d, 0xefb3ab16c59b14a3),
        Extended::FromBits(0x41a8, 0x93ba47c980e98ce0),
        Extended::FromBits(0x4212, 0xb616a12b7fe617aa),
        Extended::FromBits(0x427c, 0xe070f78d3927556b),
        Extended::FromBits(0x42e7, 0x8a5296ffe33cc930),
        Extended::FromBits(0x4351, 0xaa7eebfb9df9de8e),
        Extended::FromBits(0x43bb, 0xd226fc195c6a2f8c),
        Extended::FromBits(0x4426, 0x81842f29f2cce376),
        Extended::FromBits(0x4490, 0x9fa42700db900ad2),
        Extended::FromBits(0x44fa, 0xc4c5e310aef8aa17),
        Extended::FromBits(0x4564, 0xf28a9c07e9b09c59),
        Extended::FromBits(0x45cf, 0x957a4ae1ebf7f3d4),
        Extended::FromBits(0x4639, 0xb83ed8dc0795a262)};
    // Ten entries reach the end of the range: the next, 10^5120, would exceed the format's largest
    // value, about 1.19 x 10^4932. The tables together go up to exponent 5119, so a product of
    // their entries can still overflow.
    static constexpr std::array<Extended, 10> kPowersBy512 = {
        Extended::FromBits(0x3fff, 0x8000000000000000),
        Extended::FromBits(0x46a3, 0xe319a0aea60e91c7),
        Extended::FromBits(0x4d48, 0xc976758681750c17),
        Extended::FromBits(0x53ed, 0xb2b8353b3993a7e4),
        Extended::FromBits(0x5a92, 0x9e8b3b5dc53d5de5),
        Extended::FromBits(0x6137, 0x8ca554c020a1f0a6),
        Extended::FromBits(0x67db, 0xf9895d25d88b5a8b),
        Extended::FromBits(0x6e80, 0xdd5dc8a2bf27f3f8),
        Extended::FromBits(0x7525, 0xc46052028a20979b),
        Extended::FromBits(0x7bca, 0xae3511626ed559f0)};
};

#ifdef TUBOLIN_HAVE_X87
// The compiler rounds these literals to the nearest extended value.
template <> struct NumberTraits<long double> {
    using Guard = X87PrecisionGuard;
    using Watch = FpFaultWatch;

    static constexpr long double kPi = 3.14159265358979323846264338327950288L;
    // The L suffix matters: a plain 0.001 would first be rounded to the 53 bits of a double, and
    // results would no longer match those of Extended.
    static constexpr long double kMilli = 0.001L;
    static constexpr long double kTenth = 0.1L;
    static constexpr long double kHalf = 0.5L;
    static constexpr long double kQuarter = 0.25L;

    static constexpr std::array<long double, 32> kPowersBelow32 = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
        1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
        1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    // From 1e320 on, these lie outside the range of double, so they too depend on the suffix.
    static constexpr std::array<long double, 16> kPowersBy32 = {
        1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
        1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
    static constexpr std::array<long double, 10> kPowersBy512 = {
        1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
};

// FormatFixedIn calls IsInf, SignBit and Abs unqualified. A built-in type brings no namespace to
// search, so these overloads must be declared before that template is defined.
inline bool IsInf(long double x) {
    return std::isinf(x);
}
// Reads the sign bit itself, so it is also true for negative zero, which a comparison with 0 would
// miss.
inline bool SignBit(long double x) {
    return std::signbit(x);
}
inline long double Abs(long double x) {
    return std::fabs(x);
}
#endif

} // namespace calc
