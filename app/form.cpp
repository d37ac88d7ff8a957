// SPDX-License-Identifier: MIT
#include "form.h"

#include <algorithm>

namespace app {

// Answers lookups over the constant control table with pointers into it, so nothing is owned or
// freed. Tab positions must be distinct and fill 0 to 8: a gap leaves a null entry, and at()
// throws for 9.
std::array<const Control*, 9> TabOrder() {
    std::array<const Control*, 9> order{};
    for (const Control* control : kControls) {
        if (control->tabOrder >= 0)
            order.at(control->tabOrder) = control;
    }
    return order;
}

// An empty name would match the first control without a labelFor.
const Control* LabelOf(const Control& control) {
    const auto found = std::find_if(kControls.begin(), kControls.end(), [&](const Control* label) {
        return label->labelFor == control.name;
    });
    return found == kControls.end() ? nullptr : *found;
}

const Control* InputControl(calc::Field field) {
    switch (field) {
    case calc::Field::Diameter:
        return &controls::edDiam;
    case calc::Field::Wall:
        return &controls::edSt;
    case calc::Field::Length:
        return &controls::edL;
    case calc::Field::None:
        break;
    }
    return nullptr;
}

} // namespace app
