// SPDX-License-Identifier: MIT
#pragma once

// The 80-bit extended format in plain C++: the value the x87 unit holds in a register, and its
// arithmetic at 64-bit precision with round to nearest even, bit for bit. Invalid operations,
// divisions by zero and overflows raise sticky faults, as they raise the x87 flags; underflow,
// denormal operands and inexact results stay silent.
//
// FromBits also makes the encodings no arithmetic gives, and they behave as on a 387 or later
// unit. Unnormals (the integer bit clear above the lowest exponent, their zero too),
// pseudo-infinities and pseudo-NaNs are invalid operands: arithmetic on them raises the invalid
// fault and gives the negative quiet NaN, and every comparison with them, equality too, raises it
// and is unordered. A pseudo-denormal (the integer bit set at the lowest exponent) counts at its
// value, like a denormal. Negation and Abs change the sign bit alone, as FCHS and FABS do.

#include <bit>
#include <cstdint>

namespace calc {

// The sticky faults of the software arithmetic, at the bits of the x87 status word.
inline constexpr unsigned kInvalidFault = 0x01;
inline constexpr unsigned kDivByZeroFault = 0x04;
inline constexpr unsigned kOverflowFault = 0x08;

// The faults raised on this thread since they were last cleared.
unsigned SoftFaults();
void ClearSoftFaults();

class Extended {
public:
    constexpr Extended() = default;
    // Exact: every int fits the significand.
    // Implicit, so that formulas read as they do with built-in types.
    constexpr Extended(int value) {
        if (value == 0)
            return;
        const bool negative = value < 0;
        const std::uint64_t magnitude = negative
                                            ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
        const int shift = std::countl_zero(magnitude);
        significand_ = magnitude << shift;
        signExponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) + kBias + 63 - shift);
    }

    // No silent trip through the host's floating point: FromHost says it.
    Extended(float) = delete;
    Extended(double) = delete;
    Extended(long double) = delete;

    // sign (bit 15) and biased exponent (bits 0-14), and the significand with its integer bit, as
    // the x87 stores them.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        Extended value;
        value.signExponent_ = signExponent;
        value.significand_ = significand;
        return value;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // The host's long double to and from this format: a copy where it is the x87 format, exact
    // where it is wider (IEEE binary128), rounded to nearest even where it is narrower.
    static Extended FromHost(long double value);
    long double ToHost() const;

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) {
        return FromBits(a.signExponent_ ^ 0x8000, a.significand_);
    }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Equality is quiet: only a signalling NaN is an invalid operation. The orderings signal on
    // any NaN, as the x87 comparisons that compiled code uses for them do.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator<=(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

    static constexpr int kBias = 16383;

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

constexpr bool SignBit(Extended x) {
    return (x.SignExponent() & 0x8000) != 0;
}
// An unnormal, a pseudo-infinity or a pseudo-NaN: an encoding the x87 refuses as an operand.
constexpr bool IsUnsupported(Extended x) {
    return (x.SignExponent() & 0x7fff) != 0 && (x.Significand() >> 63) == 0;
}
constexpr bool IsNan(Extended x) {
    return (x.SignExponent() & 0x7fff) == 0x7fff && x.Significand() > std::uint64_t{1} << 63;
}
constexpr bool IsInf(Extended x) {
    return (x.SignExponent() & 0x7fff) == 0x7fff && x.Significand() == std::uint64_t{1} << 63;
}
constexpr Extended Abs(Extended x) {
    return Extended::FromBits(x.SignExponent() & 0x7fff, x.Significand());
}

} // namespace calc
