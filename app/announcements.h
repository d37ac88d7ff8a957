// SPDX-License-Identifier: MIT
#pragma once

// What a window tells a screen reader without moving the focus, in UTF-8: the results after a
// calculation, and the state of "|" with the metal it selects. Nothing on screen shows these
// sentences; each names what a sighted user sees change.

#include <string>
#include <string_view>

namespace app {

// "Масса погонного м., кг 4,62; Расчетная масса, кг 55,4": each result after its label, as the
// fields show them. An empty total (no length) is left out: "Масса погонного м., кг 2,47".
std::string result_announcement(std::string_view massPerMetre, std::string_view totalMass);

// "Всегда наверху: включено. углеродистая сталь": the toggle's new state and the metal now
// selected (an index into kMetals), since "|" also selects carbon steel without a word.
// Throws std::out_of_range for an index that is no metal.
std::string on_top_announcement(bool on_top, int metal);

} // namespace app
