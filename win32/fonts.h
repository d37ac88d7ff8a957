// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"

#include <windows.h>

#include <memory>
#include <type_traits>

// The interface font at one resolution, regular and underlined, owned: the controls that use it
// must be given others before it goes.
class InterfaceFonts {
public:
    InterfaceFonts() = default;
    explicit InterfaceFonts(UINT dpi);

    // Underlined for the two headings, regular for every other control.
    HFONT For(const app::Control& control) const;

private:
    struct Deleter {
        void operator()(HFONT font) const;
    };
    using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, Deleter>;

    Font regular_;
    Font underlined_;
};
