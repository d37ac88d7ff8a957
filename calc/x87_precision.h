// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace calc {

// While alive, the x87 unit computes with the 64-bit significand, rounds to nearest and masks its
// faults (they are read from the flags); the caller's control word comes back on destruction.
// Windows starts threads with 53-bit precision, and any library loaded into the process may change
// the word, so every calculation sets it for itself.
class X87PrecisionGuard {
public:
    X87PrecisionGuard();
    ~X87PrecisionGuard();
    X87PrecisionGuard(const X87PrecisionGuard&) = delete;
    X87PrecisionGuard& operator=(const X87PrecisionGuard&) = delete;

private:
    std::uint16_t saved_ = 0;
};

// The x87 control word: bits 8-9 precision (3: 64-bit significand), bits 10-11 rounding (0: to
// nearest), bits 0-5 the fault masks.
inline constexpr std::uint16_t kExtendedNearestMasked = 0x037F;
std::uint16_t ReadX87ControlWord();
void WriteX87ControlWord(std::uint16_t word);

} // namespace calc
