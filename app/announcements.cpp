// SPDX-License-Identifier: MIT
#include "announcements.h"

#include "form.h"

namespace app {

// Joins the label texts the window shows with the values handed in, which go in unchanged; an
// empty total drops its label and the semicolon too, so the sentence never ends in a bare label.
std::string result_announcement(std::string_view mass_per_metre, std::string_view total_mass) {
    std::string sentence(controls::lbPogMass.text);
    sentence += ' ';
    sentence += mass_per_metre;
    if (!total_mass.empty()) {
        sentence += "; ";
        sentence += controls::lbMass.text;
        sentence += ' ';
        sentence += total_mass;
    }
    return sentence;
}

std::string on_top_announcement(bool on_top, std::string_view metal) {
    std::string sentence(kOnTopAccessibleName);
    sentence += on_top ? ": включено. " : ": выключено. ";
    sentence += metal;
    return sentence;
}

} // namespace app
