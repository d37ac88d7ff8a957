// SPDX-License-Identifier: MIT
// The exact value significand x 2^exponent of an extended number, rounded to 18 significant decimal
// digits with integers alone: N = round(value x 10^q) for the q that gives N 18 digits. Values
// from about 1e-10 to 1e18 need no more than 128 bits; the rest, out to the ends of the range, go
// through numbers of up to 12,000 bits.

#include "decimal_digits.h"

#include "big_number.h"
#include "uint128.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace calc {
namespace {

constexpr std::uint64_t kLowest18Digits = 100'000'000'000'000'000;  // 10^17
constexpr std::uint64_t kAbove18Digits = 1'000'000'000'000'000'000; // 10^18

// floor(value x 10^q) for value = significand x 2^exponent, and how the discarded fraction compares
// with one half (-1, 0, 1).
struct Scaled {
    std::uint64_t whole = 0;
    int fractionVersusHalf = -1;
};

// floor(number / 2^shift) and its fraction; the quotient fits 64 bits.
Scaled ShiftDown(Uint128 number, int shift) {
    if (shift <= 0)
        return {static_cast<std::uint64_t>(number << -shift), -1};
    if (shift >= 128)
        return {0, -1}; // no value reaches this: the fraction is far below one half
    const Uint128 fraction = number & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    return {static_cast<std::uint64_t>(number >> shift), fraction < half    ? -1
                                                         : fraction == half ? 0
                                                                            : 1};
}

Scaled ShiftDown(const BigNumber& number, int shift) {
    if (shift <= 0) {
        BigNumber shifted = number;
        shifted.ShiftLeft(-shift);
        return {static_cast<std::uint64_t>(shifted.BitsFrom(0)), -1};
    }
    const bool half = (number.BitsFrom(shift - 1) & 1) != 0;
    const bool below = number.AnyBitBelow(shift - 1);
    return {static_cast<std::uint64_t>(number.BitsFrom(shift)), half ? (below ? 1 : 0) : -1};
}

// floor(numerator / denominator), known to fit 64 bits, and its fraction.
Scaled Divide(BigNumber numerator, const BigNumber& denominator) {
    const int shift = std::max(denominator.BitLength() - 64, 0);
    const auto top = static_cast<std::uint64_t>(denominator.BitsFrom(shift));
    const Uint128 estimate = numerator.BitsFrom(shift) / (Uint128{top} + (shift > 0 ? 1 : 0));
    std::uint64_t whole = static_cast<std::uint64_t>(estimate);
    BigNumber product = denominator;
    product.MultiplyBy(whole);
    numerator.Subtract(product);
    while (Compare(numerator, denominator) >= 0) {
        numerator.Subtract(denominator);
        ++whole;
    }
    numerator.ShiftLeft(1);
    const int versus = Compare(numerator, denominator);
    return {whole, versus};
}

Scaled ScaleByPowerOfTen(std::uint64_t significand, int exponent, int q) {
    if (q >= 0) {
        // significand x 5^q x 2^(exponent + q)
        if (q <= 27) {
            Uint128 power = 1;
            for (int i = 0; i < q; ++i)
                power *= 5;
            return ShiftDown(Uint128{significand} * power, -(exponent + q));
        }
        BigNumber number = BigNumber::PowerOfFive(q);
        number.MultiplyBy(significand);
        return ShiftDown(number, -(exponent + q));
    }
    // significand x 2^(exponent + q) / 5^-q
    BigNumber numerator(significand);
    BigNumber denominator = BigNumber::PowerOfFive(-q);
    if (exponent + q >= 0)
        numerator.ShiftLeft(exponent + q);
    else
        denominator.ShiftLeft(-(exponent + q));
    return Divide(numerator, denominator);
}

// floor(log10(2^power)): within the format's range no power comes within 1e-6 of an integer, and
// the constant is off by less than 1e-10 there.
int FloorLog10OfPowerOfTwo(int power) {
    constexpr std::int64_t kLog10Of2Times2To48 = 84'732'411'018'726;
    return static_cast<int>((std::int64_t{power} * kLog10Of2Times2To48) >> 48);
}

void WriteDigits(std::uint64_t number, char* out) {
    for (int i = kSignificantDigits - 1; i >= 0; --i, number /= 10)
        out[i] = static_cast<char>('0' + number % 10);
}

} // namespace

DecimalDigits RoundToSignificantDigits(Extended magnitude) {
    std::uint64_t significand = magnitude.Significand();
    const int biased = magnitude.SignExponent() & 0x7fff;
    if (significand == 0 || biased == 0x7fff || IsUnsupported(magnitude))
        throw std::invalid_argument("RoundToSignificantDigits: no digits for this value");
    // significand x 2^exponent with the significand's top bit set.
    int exponent = (biased == 0 ? 1 : biased) - Extended::kBias - 63;
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    exponent -= shift;

    // 2^(exponent + 63) <= value < 2^(exponent + 64): its decimal exponent is that floor or one
    // more, so value x 10^q has 18 or 19 digits.
    int q = kSignificantDigits - 1 - FloorLog10OfPowerOfTwo(exponent + 63);
    Scaled scaled = ScaleByPowerOfTen(significand, exponent, q);
    while (scaled.whole >= kAbove18Digits) {
        --q;
        scaled = ScaleByPowerOfTen(significand, exponent, q);
    }
    while (scaled.whole < kLowest18Digits) {
        ++q;
        scaled = ScaleByPowerOfTen(significand, exponent, q);
    }
    std::uint64_t rounded = scaled.whole;
    if (scaled.fractionVersusHalf > 0 || (scaled.fractionVersusHalf == 0 && (rounded & 1) != 0))
        ++rounded;
    if (rounded == kAbove18Digits) {
        rounded = kLowest18Digits;
        --q;
    }
    DecimalDigits decimal;
    decimal.digits.resize(kSignificantDigits);
    WriteDigits(rounded, decimal.digits.data());
    decimal.exponent = kSignificantDigits - q;
    return decimal;
}

#ifdef TUBOLIN_HAVE_X87
DecimalDigits RoundToSignificantDigits(long double magnitude) {
    return RoundToSignificantDigits(Extended::FromHost(magnitude));
}
#endif

} // namespace calc
