// SPDX-License-Identifier: MIT
#pragma once

// An unsigned 128-bit integer for the extended arithmetic and the exact writing: the compiler's own
// where it has one (64-bit targets, WebAssembly), otherwise two 64-bit halves (32-bit targets).

#include <compare>
#include <cstdint>

namespace calc {

#if defined(__SIZEOF_INT128__) && !defined(TUBOLIN_PORTABLE_UINT128)
// Supplies one name, Uint128, with the same wrapping arithmetic modulo 2^128 whichever branch is
// compiled. In the class, sums and differences pass a carry or borrow between two 64-bit halves,
// products are built from 32-bit pieces, and quotient and remainder come from one shared loop. The
// compound assignments go through the binary operators, so each rule sits in one place. Shift
// counts must lie in 0 to 127 in both branches.
__extension__ typedef unsigned __int128 Uint128;
#else
// The value is high_ * 2^64 + low_.
class Uint128 {
public:
    constexpr Uint128() = default;
    constexpr Uint128(std::uint64_t low) : low_(low) {} // NOLINT: as the built-in type converts

    // Narrowing drops the upper bits without a check, so it has to be written out as a cast.
    constexpr explicit operator std::uint64_t() const { return low_; }
    constexpr explicit operator std::uint32_t() const { return static_cast<std::uint32_t>(low_); }

    friend constexpr bool operator==(Uint128, Uint128) = default;
    friend constexpr auto operator<=>(Uint128, Uint128) = default; // high half first

    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        // An unsigned sum wrapped exactly when it is below an operand: low halves 2^64 - 1 and 1
        // give 0, so 1 is carried.
        return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
    }
    // The low 128 bits of the product.
    friend constexpr Uint128 operator*(Uint128 a, Uint128 b) {
        Uint128 product = Multiply(a.low_, b.low_);
        // The cross products count in units of 2^64, so only their low 64 bits matter and wrapping
        // is harmless. The product of the high halves is a multiple of 2^128 and drops out.
        product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return product;
    }
    friend constexpr Uint128 operator/(Uint128 a, Uint128 b) { return Divide(a, b, false); }
    friend constexpr Uint128 operator%(Uint128 a, Uint128 b) { return Divide(a, b, true); }
    friend constexpr Uint128 operator<<(Uint128 a, int n) {
        // A zero count needs its own exit: below it would shift a 64-bit half by 64, which is
        // undefined.
        if (n == 0)
            return a;
        if (n >= 64)
            return {a.low_ << (n - 64), 0};
        return {a.high_ << n | a.low_ >> (64 - n), a.low_ << n};
    }
    friend constexpr Uint128 operator>>(Uint128 a, int n) {
        if (n == 0)
            return a;
        if (n >= 64)
            return {0, a.high_ >> (n - 64)};
        return {a.high_ >> n, a.low_ >> n | a.high_ << (64 - n)};
    }
    friend constexpr Uint128 operator&(Uint128 a, Uint128 b) {
        return {a.high_ & b.high_, a.low_ & b.low_};
    }
    friend constexpr Uint128 operator|(Uint128 a, Uint128 b) {
        return {a.high_ | b.high_, a.low_ | b.low_};
    }
    constexpr Uint128& operator+=(Uint128 b) { return *this = *this + b; }
    constexpr Uint128& operator*=(Uint128 b) { return *this = *this * b; }
    constexpr Uint128& operator<<=(int n) { return *this = *this << n; }
    constexpr Uint128& operator>>=(int n) { return *this = *this >> n; }
    constexpr Uint128& operator|=(Uint128 b) { return *this = *this | b; }

private:
    constexpr Uint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        // Neither middle sum can overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
        const std::uint64_t middle = aHigh * bLow + (lowLow >> 32);
        const std::uint64_t middle2 = aLow * bHigh + (middle & 0xffffffff);
        return {aHigh * bHigh + (middle >> 32) + (middle2 >> 32),
                (middle2 << 32) | (lowLow & 0xffffffff)};
    }

    // Bit by bit: only the 32-bit targets come here.
    static constexpr Uint128 Divide(Uint128 dividend, Uint128 divisor, bool wantRemainder) {
        Uint128 quotient;
        Uint128 remainder;
        for (int bit = 127; bit >= 0; --bit) {
            // Brings down the next dividend bit. Before the last step the remainder has at most
            // 127 bits, so the shift loses none. For 7 / 2 the final three bits leave remainders
            // 1, 1, 1 and quotients 0, 1, 3.
            remainder = remainder << 1 | ((dividend >> bit).low_ & 1);
            quotient = quotient << 1;
            if (remainder >= divisor) {
                remainder = remainder - divisor;
                quotient.low_ |= 1;
            }
        }
        return wantRemainder ? remainder : quotient;
    }

    std::uint64_t high_ = 0; // first: the defaulted ordering compares it first
    std::uint64_t low_ = 0;
};
#endif

} // namespace calc
