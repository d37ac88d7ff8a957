// SPDX-License-Identifier: MIT
#pragma once

// A natural number in 32-bit limbs, least significant first, held in a fixed array: the exact
// writing of the extended format (decimal_digits.cpp) needs no more, and no allocation. Every
// write past the array is refused with std::length_error, which the windows report like any other
// unexpected error; the writing never comes near it.

#include "uint128.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace calc {

// At most this many bits in 5^power: log2(5) < 2.3219281.
constexpr int BitsOfPowerOfFive(int power) {
    return static_cast<int>(std::int64_t{power} * 23'219'281 / 10'000'000) + 1;
}

class BigNumber {
public:
    // The writing scales by 5^q with q up to 4968, for the smallest denormal; the rest is margin.
    static constexpr int kLargestPowerOfFive = 4980;
    static constexpr int kLimbs = 380;

    BigNumber() = default;
    explicit BigNumber(Uint128 value) {
        for (; value != 0; value >>= 32)
            Append(static_cast<std::uint32_t>(value));
    }

    // From a table of 5^(256 k), built on first use, and at most 20 small steps.
    static BigNumber PowerOfFive(int power) {
        Require(power >= 0 && power <= kLargestPowerOfFive);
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
            Append(static_cast<std::uint32_t>(carry));
    }

    void MultiplyBy(std::uint64_t factor) {
        Uint128 carry = 0;
        for (int i = 0; i < size_; ++i) {
            carry += Uint128{limbs_[i]} * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        for (; carry != 0; carry >>= 32)
            Append(static_cast<std::uint32_t>(carry));
    }

    void ShiftLeft(int bits) {
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        Require(bits >= 0 && size_ + limbShift < kLimbs);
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
    // One comparison where the number grows: nothing in its loops.
    static void Require(bool withinTheArray) {
        if (!withinTheArray)
            throw std::length_error("BigNumber: beyond its fixed capacity");
    }

    void Append(std::uint32_t limb) {
        Require(size_ < kLimbs);
        limbs_[size_++] = limb;
    }

    std::uint32_t Limb(int i) const {
        return static_cast<unsigned>(i) < static_cast<unsigned>(size_) ? limbs_[i] : 0;
    }

    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint32_t, kLimbs> limbs_{};
    int size_ = 0;
};

// The largest number the writing makes: 5^q times a 64-bit significand, or a divisor 5^-q times a
// 64-bit quotient, doubled once to compare a remainder with half the divisor.
static_assert(32 * BigNumber::kLimbs >= BitsOfPowerOfFive(BigNumber::kLargestPowerOfFive) + 64 + 1);

} // namespace calc
