// SPDX-License-Identifier: MIT
#include "soft_extended.h"

#include "extended.h"
#include "uint128.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace calc {
namespace {

constexpr int kBias = Extended::kBias;
constexpr int kMaxBiased = 0x7fff;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

thread_local unsigned faults = 0;

void Raise(unsigned fault) {
    faults |= fault;
}

constexpr std::uint16_t SignBits(bool negative) {
    return negative ? 0x8000 : 0;
}

// The x87's answer to an invalid operation: the negative quiet NaN with no payload.
constexpr Extended kIndefinite = Extended::FromBits(0xffff, 0xc000'0000'0000'0000);

Extended Infinity(bool negative) {
    return Extended::FromBits(SignBits(negative) | kMaxBiased, kIntegerBit);
}

Extended Zero(bool negative) {
    return Extended::FromBits(SignBits(negative), 0);
}

// Unsupported: the encodings the x87 refuses as operands.
enum class Kind { Zero, Finite, Infinity, Nan, Unsupported };

// A finite value is significand x 2^exponent with the significand's top bit set.
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent = 0;
    std::uint64_t significand = 0;
};

Unpacked Unpack(Extended x) {
    const bool negative = SignBit(x);
    if (IsUnsupported(x))
        return {Kind::Unsupported, negative};
    const int biased = x.SignExponent() & kMaxBiased;
    const std::uint64_t significand = x.Significand();
    if (biased == kMaxBiased)
        return {(significand << 1) == 0 ? Kind::Infinity : Kind::Nan, negative};
    if (biased == 0) {
        // Denormals, and pseudo-denormals with the integer bit set, both at the scale of
        // exponent 1.
        if (significand == 0)
            return {Kind::Zero, negative};
        const int shift = std::countl_zero(significand);
        return {Kind::Finite, negative, 1 - kBias - 63 - shift, significand << shift};
    }
    return {Kind::Finite, negative, biased - kBias - 63, significand};
}

bool IsSignalling(Extended x) {
    return IsNan(x) && (x.Significand() & kQuietBit) == 0;
}

Extended Quieted(Extended x) {
    return Extended::FromBits(x.SignExponent(), x.Significand() | kQuietBit);
}

// The NaN an operation on a NaN gives, as the x87 chooses it: a quiet NaN before a signalling one,
// else the larger significand, else the positive one; signalling NaNs are invalid operations.
Extended NanResult(Extended a, Extended b) {
    if (IsSignalling(a) || IsSignalling(b))
        Raise(kInvalidFault);
    if (!IsNan(b))
        return Quieted(a);
    if (!IsNan(a))
        return Quieted(b);
    const bool aQuiet = !IsSignalling(a);
    const bool bQuiet = !IsSignalling(b);
    if (aQuiet != bQuiet)
        return aQuiet ? a : b;
    if (a.Significand() != b.Significand())
        return Quieted(a.Significand() > b.Significand() ? a : b);
    return Quieted(SignBit(a) ? b : a);
}

Extended Invalid() {
    Raise(kInvalidFault);
    return kIndefinite;
}

// Rounds significand x 2^exponent, plus a fraction below the significand's last bit when sticky is
// set, to nearest even at 64 bits: gradual underflow below the normal range, infinity and the
// overflow fault above it. The significand's top bit is set.
Extended RoundAndPack(bool negative, Uint128 significand, int exponent, bool sticky) {
    int biased = exponent + 127 + kBias;
    if (biased <= 0) {
        const int shift = 1 - biased;
        if (shift >= 128) {
            sticky = true;
            significand = 0;
        } else {
            sticky |= (significand & ((Uint128{1} << shift) - 1)) != 0;
            significand >>= shift;
        }
        biased = 0;
    }
    std::uint64_t kept = static_cast<std::uint64_t>(significand >> 64);
    const std::uint64_t rest = static_cast<std::uint64_t>(significand);
    const bool half = (rest & kIntegerBit) != 0;
    const bool aboveHalf = (rest << 1) != 0 || sticky;
    if (half && (aboveHalf || (kept & 1) != 0)) {
        if (++kept == 0) {
            kept = kIntegerBit;
            ++biased;
        }
    }
    if (biased == 0 && (kept & kIntegerBit) != 0)
        biased = 1; // a denormal rounded up to the smallest normal
    if (biased >= kMaxBiased) {
        Raise(kOverflowFault);
        return Infinity(negative);
    }
    return Extended::FromBits(SignBits(negative) | static_cast<std::uint16_t>(biased), kept);
}

Extended Pack(const Unpacked& x) {
    return RoundAndPack(x.negative, Uint128{x.significand} << 64, x.exponent - 64, false);
}

// The top bit of a nonzero value moved to bit 127.
int Normalize(Uint128& value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const int shift = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
    value <<= shift;
    return shift;
}

Extended AddFinite(Unpacked a, Unpacked b) {
    const bool aLarger =
        a.exponent != b.exponent ? a.exponent > b.exponent : a.significand >= b.significand;
    if (!aLarger)
        std::swap(a, b);
    if (a.negative != b.negative && a.exponent == b.exponent && a.significand == b.significand)
        return Zero(false);
    // The larger at bit 126, so that a sum cannot carry out; 63 bits below the result's last one.
    const Uint128 larger = Uint128{a.significand} << 63;
    Uint128 smaller = Uint128{b.significand} << 63;
    const int distance = a.exponent - b.exponent;
    bool sticky = false;
    if (distance >= 128) {
        smaller = 0;
        sticky = true;
    } else if (distance > 0) {
        sticky = (smaller & ((Uint128{1} << distance) - 1)) != 0;
        smaller >>= distance;
    }
    Uint128 result = 0;
    if (a.negative == b.negative) {
        result = larger + smaller;
    } else {
        // The lost bits lie strictly between this and one unit more; two units apart at least, the
        // result keeps its top bit within one place, so the guard bits stay exact.
        result = larger - smaller - (sticky ? 1 : 0);
    }
    const int shift = Normalize(result);
    return RoundAndPack(a.negative, result, a.exponent - 63 - shift, sticky);
}

Extended Add(Extended x, Extended y, bool subtract) {
    Unpacked a = Unpack(x);
    Unpacked b = Unpack(y);
    if (a.kind == Kind::Unsupported || b.kind == Kind::Unsupported)
        return Invalid();
    if (a.kind == Kind::Nan || b.kind == Kind::Nan)
        return NanResult(x, y);
    b.negative ^= subtract;
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
        if (a.kind == Kind::Infinity && b.kind == Kind::Infinity && a.negative != b.negative)
            return Invalid();
        return Infinity(a.kind == Kind::Infinity ? a.negative : b.negative);
    }
    if (a.kind == Kind::Zero && b.kind == Kind::Zero)
        return Zero(a.negative && b.negative);
    if (a.kind == Kind::Zero)
        return Pack(b);
    if (b.kind == Kind::Zero)
        return Pack(a);
    return AddFinite(a, b);
}

} // namespace

unsigned SoftFaults() {
    return faults;
}

void ClearSoftFaults() {
    faults = 0;
}

Extended operator+(Extended a, Extended b) {
    return Add(a, b, false);
}

Extended operator-(Extended a, Extended b) {
    return Add(a, b, true);
}

Extended operator*(Extended x, Extended y) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    if (a.kind == Kind::Unsupported || b.kind == Kind::Unsupported)
        return Invalid();
    if (a.kind == Kind::Nan || b.kind == Kind::Nan)
        return NanResult(x, y);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
        if (a.kind == Kind::Zero || b.kind == Kind::Zero)
            return Invalid();
        return Infinity(negative);
    }
    if (a.kind == Kind::Zero || b.kind == Kind::Zero)
        return Zero(negative);
    Uint128 product = Uint128{a.significand} * b.significand;
    const int shift = Normalize(product);
    return RoundAndPack(negative, product, a.exponent + b.exponent - shift, false);
}

Extended operator/(Extended x, Extended y) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    if (a.kind == Kind::Unsupported || b.kind == Kind::Unsupported)
        return Invalid();
    if (a.kind == Kind::Nan || b.kind == Kind::Nan)
        return NanResult(x, y);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinity)
        return b.kind == Kind::Infinity ? Invalid() : Infinity(negative);
    if (b.kind == Kind::Infinity)
        return Zero(negative);
    if (b.kind == Kind::Zero) {
        if (a.kind == Kind::Zero)
            return Invalid();
        Raise(kDivByZeroFault);
        return Infinity(negative);
    }
    if (a.kind == Kind::Zero)
        return Zero(negative);
    // 64 quotient bits from the first step, 64 more from the second, and the remainder as sticky.
    const Uint128 dividend = Uint128{a.significand} << 63;
    const Uint128 high = dividend / b.significand;
    const Uint128 remainder = dividend % b.significand;
    const Uint128 low = (remainder << 64) / b.significand;
    const bool sticky = (remainder << 64) % b.significand != 0;
    Uint128 quotient = (high << 64) | low;
    const int shift = Normalize(quotient);
    return RoundAndPack(negative, quotient, a.exponent - b.exponent - 63 - 64 - shift, sticky);
}

namespace {

enum class Order { Less, Equal, Greater, Unordered };

Order Compare(Extended x, Extended y, bool signalling) {
    const Unpacked a = Unpack(x);
    const Unpacked b = Unpack(y);
    if (a.kind == Kind::Nan || b.kind == Kind::Nan || a.kind == Kind::Unsupported ||
        b.kind == Kind::Unsupported) {
        if (signalling || IsSignalling(x) || IsSignalling(y) || a.kind == Kind::Unsupported ||
            b.kind == Kind::Unsupported)
            Raise(kInvalidFault);
        return Order::Unordered;
    }
    if (a.kind == Kind::Zero && b.kind == Kind::Zero)
        return Order::Equal;
    // Zero below every finite magnitude, infinity above.
    const auto magnitudeKey = [](const Unpacked& v) {
        const int rank = v.kind == Kind::Zero ? 0 : v.kind == Kind::Finite ? 1 : 2;
        return std::make_tuple(rank, v.exponent, v.significand);
    };
    const bool aNegative = a.kind != Kind::Zero && a.negative;
    const bool bNegative = b.kind != Kind::Zero && b.negative;
    if (aNegative != bNegative)
        return aNegative ? Order::Less : Order::Greater;
    const auto ka = magnitudeKey(a);
    const auto kb = magnitudeKey(b);
    if (ka == kb)
        return Order::Equal;
    return (ka < kb) != aNegative ? Order::Less : Order::Greater;
}

} // namespace

bool operator==(Extended a, Extended b) {
    return Compare(a, b, false) == Order::Equal;
}

bool operator<(Extended a, Extended b) {
    return Compare(a, b, true) == Order::Less;
}

bool operator<=(Extended a, Extended b) {
    const Order order = Compare(a, b, true);
    return order == Order::Less || order == Order::Equal;
}

// ---- The host's long double ---------------------------------------------------------------------

namespace {

// The test that picks the x87 path: an 80-bit long double elsewhere (m68k) is laid out otherwise.
#ifdef TUBOLIN_HAVE_X87
constexpr bool kHostIsX87 = true;
#else
constexpr bool kHostIsX87 = false;
#endif

} // namespace

Extended Extended::FromHost(long double value) {
    if constexpr (kHostIsX87) {
        std::uint64_t significand = 0;
        std::uint16_t signExponent = 0;
        std::memcpy(&significand, &value, sizeof significand);
        std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signExponent);
        return FromBits(signExponent, significand);
    } else {
        const bool negative = std::signbit(value);
        if (std::isnan(value))
            return FromBits(SignBits(negative) | kMaxBiased, kIntegerBit | kQuietBit);
        if (std::isinf(value))
            return Infinity(negative);
        if (value == 0)
            return Zero(negative);
        // Two 64-bit slices of the binary fraction, and whether anything lies below them.
        int exponent = 0;
        long double fraction = std::frexp(std::fabs(value), &exponent);
        Uint128 significand = 0;
        for (int slice = 0; slice < 2; ++slice) {
            fraction = std::ldexp(fraction, 64);
            const long double whole = std::floor(fraction);
            significand = (significand << 64) | static_cast<std::uint64_t>(whole);
            fraction -= whole;
        }
        return RoundAndPack(negative, significand, exponent - 128, fraction != 0);
    }
}

long double Extended::ToHost() const {
    if constexpr (kHostIsX87) {
        long double value = 0;
        std::memcpy(&value, &significand_, sizeof significand_);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent_, sizeof signExponent_);
        return value;
    } else {
        const Unpacked x = Unpack(*this);
        long double magnitude = 0;
        switch (x.kind) {
        case Kind::Zero:
            break;
        case Kind::Finite:
            magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent);
            break;
        case Kind::Infinity:
            magnitude = HUGE_VALL;
            break;
        case Kind::Nan:
        case Kind::Unsupported:
            magnitude = NAN;
            break;
        }
        return x.negative ? -magnitude : magnitude;
    }
}

} // namespace calc
