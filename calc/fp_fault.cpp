// SPDX-License-Identifier: MIT
#include "fp_fault.h"

#include <cfenv>

namespace calc {

FpFaultWatch::FpFaultWatch() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void FpFaultWatch::ThrowIfRaised() {
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    // An infinity from an overflow is what turns later arithmetic invalid, so it is named first.
    if (raised & FE_OVERFLOW)
        throw FloatFault(kOverflowText);
    if (raised & FE_DIVBYZERO)
        throw FloatFault(kDivByZeroText);
    if (raised & FE_INVALID)
        throw FloatFault(kInvalidText);
}

} // namespace calc
