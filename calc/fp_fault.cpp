// SPDX-License-Identifier: MIT
#include "fp_fault.h"

#include <cfenv>

namespace calc {

// Clears the sticky flags of the floating-point environment, so that a later check sees only
// faults raised since; that check turns them into a single FloatFault, overflow before division by
// zero before invalid.
FpFaultWatch::FpFaultWatch() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void ThrowIfFaulted(bool overflow, bool divByZero, bool invalid) {
    if (overflow)
        throw FloatFault(kOverflowText);
    if (divByZero)
        throw FloatFault(kDivByZeroText);
    if (invalid)
        throw FloatFault(kInvalidText);
}

void FpFaultWatch::ThrowIfRaised() {
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    ThrowIfFaulted((raised & FE_OVERFLOW) != 0, (raised & FE_DIVBYZERO) != 0,
                   (raised & FE_INVALID) != 0);
}

} // namespace calc
