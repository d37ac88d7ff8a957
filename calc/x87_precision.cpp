// SPDX-License-Identifier: MIT
#include "x87_precision.h"

#include "extended.h"

// Elsewhere calc::Extended computes without a unit to set up.
#ifdef TUBOLIN_HAVE_X87

namespace calc {

std::uint16_t ReadX87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void WriteX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

X87PrecisionGuard::X87PrecisionGuard() : saved_(ReadX87ControlWord()) {
    WriteX87ControlWord(kExtendedNearestMasked);
}

X87PrecisionGuard::~X87PrecisionGuard() {
    // The faults raised here have been reported; none may fire once the caller's masks are back.
    __asm__ volatile("fnclex" : : : "memory");
    WriteX87ControlWord(saved_);
}

} // namespace calc

#endif
