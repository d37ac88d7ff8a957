// SPDX-License-Identifier: MIT
#pragma once

// What screen readers are told when something changes away from the focus: the results after a
// calculation, and the state of "|" with the metal it selects. UTF-8, the labels as on screen.

#include <string>
#include <string_view>

namespace app {

// "Масса погонного м., кг 4,62; Расчетная масса, кг 55,4"; the mass per metre alone when there
// is no total.
std::string result_announcement(std::string_view mass_per_metre, std::string_view total_mass);

// "Всегда наверху: включено. углеродистая сталь", or "выключено".
std::string on_top_announcement(bool on_top, std::string_view metal);

} // namespace app
