// SPDX-License-Identifier: MIT
#include "announcements.h"

#include "form.h"

#include <stdexcept>

namespace app {

namespace {

constexpr std::string_view kOn = "включено";
constexpr std::string_view kOff = "выключено";

std::string Labelled(const Control& label, std::string_view value) {
    return std::string(label.text) + ' ' + std::string(value);
}

} // namespace

std::string result_announcement(std::string_view massPerMetre, std::string_view totalMass) {
    std::string sentence = Labelled(controls::lbPogMass, massPerMetre);
    if (!totalMass.empty())
        sentence += "; " + Labelled(controls::lbMass, totalMass);
    return sentence;
}

std::string on_top_announcement(bool on_top, int metal) {
    if (metal < 0 || static_cast<std::size_t>(metal) >= kMetals.size())
        throw std::out_of_range("metal index");
    return std::string(kOnTopAccessibleName) + ": " + std::string(on_top ? kOn : kOff) + ". " +
           std::string(kMetals[static_cast<std::size_t>(metal)]);
}

} // namespace app
