// SPDX-License-Identifier: MIT
// The exact value significand x 2^exponent of an extended number, rounded to 18 significant decimal
// digits with integers alone: N = round(value x 10^q) for the q that gives N 18 digits. Values
// from about 1e-10 to 1e18 need no more than 128 bits; the rest, out to the ends of the range, go
// through numbers of up to 12,000 bits.

#include "decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace calc {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kLowest18Digits = 100'000'000'000'000'000;  // 10^17
constexpr std::uint64_t kAbove18Digits = 1'000'000'000'000'000'000; // 10^18

// A natural number in 32-bit limbs, least significant first. 5^4970 x 2^64 is the largest needed.
class BigNumber {
public:
    static constexpr int kLimbs = 380;
    static constexpr int kLargestPowerOfFive = 4980;

    BigNumber() = default;
    explicit BigNumber(Uint128 value) {
        for (; value != 0; value >>= 32)
            limbs_[size_++] = static_cast<std::uint32_t>(value);
    }

    // From a table of 5^(256 k), built on first use, and at most 20 small steps.
    static BigNumber PowerOfFive(int power) {
        constexpr int kStride = 256;
        static const auto kByStride = [] {
            std::array<BigNumber, kLargestPowerOfFive / kStride + 1> table{BigNumber(1)};
            for (std::size_t i = 1; i < table.size(); ++i) {
                table[i] = table[i - 1];
                table[i].MultiplyByPowerOfFive(kStride);
            }
            return table;
        }();
        BigNumber result = kByStride[power / kStride];
        result.MultiplyByPowerOfFive(power % kStride);
        return result;
    }

    void MultiplyByPowerOfFive(int power) {
        constexpr std::uint32_t kFiveTo13 = 1'220'703'125;
        for (; power >= 13; power -= 13)
            MultiplyBySmall(kFiveTo13);
        std::uint32_t rest = 1;
        for (; power > 0; --power)
            rest *= 5;
        MultiplyBySmall(rest);
    }

    void MultiplyBySmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            carry += std::uint64_t{limbs_[i]} * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyBy(std::uint64_t factor) {
        Uint128 carry = 0;
        for (int i = 0; i < size_; ++i) {
            carry += Uint128{limbs_[i]} * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        for (; carry != 0; carry >>= 32)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void ShiftLeft(int bits) {
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        limbs_[size_] = 0;
        for (int i = size_; i >= 0; --i) {
            const std::uint64_t pair =
                (std::uint64_t{limbs_[i]} << 32) | (i > 0 ? limbs_[i - 1] : 0);
            limbs_[i + limbShift] = static_cast<std::uint32_t>(pair >> (32 - bitShift));
        }
        std::fill(limbs_.begin(), limbs_.begin() + limbShift, 0);
        size_ += limbShift + 1;
        Trim();
    }

    int BitLength() const {
        return size_ == 0 ? 0 : 32 * size_ - std::countl_zero(limbs_[size_ - 1]);
    }

    // 128 bits from bit `position` on.
    Uint128 BitsFrom(int position) const {
        const int first = position / 32;
        const int shift = position % 32;
        Uint128 result = 0;
        for (int i = first + 3; i >= first; --i)
            result = (result << 32) | Limb(i);
        result >>= shift;
        if (shift != 0)
            result |= Uint128{Limb(first + 4)} << (128 - shift);
        return result;
    }

    bool AnyBitBelow(int position) const {
        const int whole = std::min(position / 32, size_);
        for (int i = 0; i < whole; ++i)
            if (limbs_[i] != 0)
                return true;
        const int bits = position % 32;
        return whole < size_ && bits != 0 &&
               (limbs_[whole] & ((std::uint32_t{1} << bits) - 1)) != 0;
    }

    friend int Compare(const BigNumber& a, const BigNumber& b) {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // this -= other, which is no larger.
    void Subtract(const BigNumber& other) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t difference =
                std::int64_t{limbs_[i]} - (i < other.size_ ? other.limbs_[i] : 0) - borrow;
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

private:
    std::uint32_t Limb(int i) const { return i < size_ ? limbs_[i] : 0; }

    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint32_t, kLimbs> limbs_{};
    int size_ = 0;
};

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
    const bool half = number.BitsFrom(shift - 1) & 1;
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
    // A positive finite value: significand x 2^exponent with the significand's top bit set.
    std::uint64_t significand = magnitude.Significand();
    int biased = magnitude.SignExponent() & 0x7fff;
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
