// SPDX-License-Identifier: MIT
// Writes the window's markup, its size for the style and the texts and constants its script needs,
// all from app/, at build time:
//   form_page TITLE_HTML FORM_HTML FORM_CSS FORM_JS
// The controls are written in tab order, each after its label, so that the page's own focus order
// is the window's and no tabindex is needed.

#include "announcements.h"
#include "error_report.h"
#include "form.h"
#include "information.h"
#include "pipe_mass.h"

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

namespace {

// The page is named after the program, so the error report's caption is the same as the desktop
// editions'.
constexpr std::string_view kPageFile = "tubolin.html";

std::string Html(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Json(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\n':
            quoted += "\\n";
            break;
        // Keeps "</script>" out of the script element the texts are written into.
        case '<':
            quoted += "\\u003c";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

// A control's place, as a rule of the page's style rather than a style attribute: the page's
// policy allows its style elements by their hashes, and an attribute cannot have one.
std::string Place(const app::Control& control) {
    const app::Rect& r = control.rect;
    return "#" + std::string(control.name) + " { --l: " + std::to_string(r.left) +
           "; --t: " + std::to_string(r.top) + "; --w: " + std::to_string(r.width) +
           "; --h: " + std::to_string(r.height) + "; }\n";
}

std::string_view AccessibleName(const app::Control& control) {
    if (control.name == app::controls::btAbout.name)
        return app::kAboutAccessibleName;
    if (control.name == app::controls::btAlwaysOnTop.name)
        return app::kOnTopAccessibleName;
    return {};
}

// The focus is there from the window's first frame, before any script has run.
bool IsFirstInTabOrder(const app::Control& control) {
    return control.name == app::TabOrder().front()->name;
}

std::string Element(const app::Control& control) {
    std::string common = " id=\"" + std::string(control.name) + '"';
    if (!control.hint.empty())
        common += " title=\"" + Html(control.hint) + '"';
    if (const std::string_view name = AccessibleName(control); !name.empty())
        common += " aria-label=\"" + Html(name) + '"';
    switch (control.kind) {
    case app::ControlKind::Label: {
        const std::string underlined = control.underlined ? " class=\"underlined\"" : "";
        if (control.labelFor.empty())
            return "<div" + common + underlined + '>' + Html(control.text) + "</div>";
        return "<label" + common + underlined + " for=\"" + std::string(control.labelFor) + "\">" +
               Html(control.text) + "</label>";
    }
    case app::ControlKind::Edit:
        // The text keyboard: a phone's number pads lack "-", "+" and "e", and an iPhone's shows
        // the region's decimal mark only, a comma in Russia (doc/web.md). Enter is named as the
        // action it starts: the calculation, from any of the three.
        return "<input" + common + " type=\"text\" autocomplete=\"off\" spellcheck=\"false\"" +
               " autocapitalize=\"off\"" + (IsFirstInTabOrder(control) ? " autofocus" : "") +
               (control.readOnly ? " readonly" : " inputmode=\"text\" enterkeyhint=\"go\"") + '>';
    case app::ControlKind::ComboBox: {
        std::string select = "<select" + common + '>';
        for (std::string_view metal : app::kMetals)
            select += "<option>" + Html(metal) + "</option>";
        return select + "</select>";
    }
    case app::ControlKind::Button:
        return "<button" + common + " type=\"button\"" +
               (control.isDefault ? " class=\"default\"" : "") + '>' + Html(control.text) +
               "</button>";
    }
    return {};
}

bool IsFreeLabel(const app::Control& control) {
    return control.kind == app::ControlKind::Label && control.labelFor.empty();
}

// Labels that name no control (the two headings) go before the first control in tab order that
// sits at or below them, so that a screen reader meets them where the eye does.
std::string ClientArea() {
    std::string html;
    std::set<std::string_view> written;
    auto write = [&](const app::Control& control) {
        if (written.insert(control.name).second)
            html += "  " + Element(control) + '\n';
    };
    for (const app::Control* focusable : app::TabOrder()) {
        for (const app::Control* control : app::kControls) {
            if (IsFreeLabel(*control) && control->rect.top <= focusable->rect.top)
                write(*control);
        }
        if (const app::Control* label = app::LabelOf(*focusable))
            write(*label);
        write(*focusable);
    }
    for (const app::Control* control : app::kControls)
        write(*control);
    return html;
}

std::string FormHtml() {
    const std::string caption = Html(app::kCaption);
    return std::string("<main id=\"fmMain\" aria-labelledby=\"caption\">\n") +
           "<header class=\"caption\"><span class=\"icon\"></span><h1 id=\"caption\">" + caption +
           "</h1></header>\n" + "<div class=\"client\">\n" + ClientArea() + "</div>\n" +
           // What the window tells a screen reader without moving the focus: the results, the
           // state of "|". Shown nowhere.
           "<div id=\"announcement\" role=\"status\" class=\"screen-reader-only\"></div>\n" +
           "</main>\n" +
           // The box is the form's sibling, not its child: when a modal box closes, Firefox gives
           // the form back to its accessibility tree, and a box inside the form would leave that
           // tree in the same change, before the focus reaches the field (ShowMessageBox in
           // main.js keeps it a moment longer).
           "<dialog id=\"dlgMessage\" aria-labelledby=\"dlgTitle\" "
           "aria-describedby=\"dlgText\">\n" +
           // The form only closes the box: to a screen reader it is no form to enter or leave.
           "<form method=\"dialog\" role=\"none\">\n" +
           "<header class=\"caption\"><h2 id=\"dlgTitle\" lang=\"en\"></h2></header>\n" +
           "<div class=\"message\"><span id=\"dlgIcon\"></span><div id=\"dlgText\"></div></div>\n" +
           "<div class=\"buttons\"><button id=\"dlgOk\" autofocus lang=\"en\" "
           "aria-describedby=\"dlgTitle dlgText\">" +
           Html(app::kOkText) + "</button></div>\n" + "</form>\n</dialog>\n";
}

// The style scales the window from these: the client area, the font and each control's place, in
// pixels at 96 dpi.
std::string FormCss() {
    std::string css = ":root {\n  --client-width: " + std::to_string(app::kClientWidth) +
                      ";\n  --client-height: " + std::to_string(app::kClientHeight) +
                      ";\n  --font-pixels: " + std::to_string(app::kFontPixels) + ";\n}\n";
    for (const app::Control* control : app::kControls)
        css += Place(*control);
    return css;
}

std::string FormJs() {
    std::string js = "const kForm = {\n";
    auto field = [&](std::string_view name, std::string_view value) {
        js += "  " + std::string(name) + ": " + Json(value) + ",\n";
    };
    field("setOnTopHint", app::kSetOnTopHint);
    field("clearOnTopHint", app::kClearOnTopHint);
    field("noOnTopHint", app::kNoOnTopHint);
    field("errorTitle", app::kErrorTitle);
    field("informationTitle", app::kInformationTitle);
    field("unexpectedError", app::kUnexpectedError);
    field("applicationTitle", app::ApplicationTitle(kPageFile));
    field("informationText", app::InformationText());
    field("keypadDecimalText", app::kKeypadDecimalText);
    field("onTopOnAnnouncement", app::on_top_announcement(true, calc::kCarbonSteel));
    field("onTopOffAnnouncement", app::on_top_announcement(false, calc::kCarbonSteel));
    js += "  carbonSteel: " + std::to_string(calc::kCarbonSteel) + ",\n";
    js += "  width: " + std::to_string(app::kClientWidth) +
          ",\n  height: " + std::to_string(app::kClientHeight) + ",\n};\n";
    return js;
}

bool Write(const char* path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::cerr << "usage: form_page TITLE_HTML FORM_HTML FORM_CSS FORM_JS\n";
        return 2;
    }
    const std::string title = "<title>" + Html(app::kCaption) + "</title>";
    if (!Write(argv[1], title) || !Write(argv[2], FormHtml()) || !Write(argv[3], FormCss()) ||
        !Write(argv[4], FormJs())) {
        std::cerr << "form_page: cannot write the output\n";
        return 1;
    }
    return 0;
}
