// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace app {

// The decimal symbol results are written with: the first character (UTF-8) of the user's regional
// setting, or "." when the setting is empty or unreadable.
std::string DecimalSymbolFrom(std::string_view regionalSetting);

} // namespace app
