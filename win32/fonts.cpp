// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <initializer_list>
#include <utility>

namespace {

HFONT CreateFontFace(const wchar_t* face, UINT dpi, bool underlined) {
    LOGFONTW description{};
    description.lfHeight = -MulDiv(app::kFontPoints, static_cast<int>(dpi), 72);
    description.lfWeight = FW_NORMAL;
    description.lfUnderline = underlined;
    description.lfCharSet = RUSSIAN_CHARSET;
    lstrcpynW(description.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&description);
}

// The font mapper hands out some other face when the asked one is missing or lacks the
// charset; only the face itself, with Cyrillic letters, will do.
bool IsFaceWithCyrillic(HFONT font, const wchar_t* face) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t selectedFace[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, selectedFace);
    WORD glyphs[2] = {};
    const bool found =
        lstrcmpiW(selectedFace, face) == 0 &&
        GetGlyphIndicesW(screen, L"Дж", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 2 &&
        glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace

void InterfaceFonts::Deleter::operator()(HFONT font) const {
    DeleteObject(font);
}

// "MS Sans Serif" where it has Cyrillic letters, else its TrueType successor, else Tahoma; the
// dialog font as the last resort. The face is looked for once: underlining does not change it.
InterfaceFonts::InterfaceFonts(UINT dpi) {
    const wchar_t* found = L"MS Shell Dlg";
    for (const wchar_t* face : std::initializer_list<const wchar_t*>{
             L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
        Font font(CreateFontFace(face, dpi, false));
        if (font && IsFaceWithCyrillic(font.get(), face)) {
            regular_ = std::move(font);
            found = face;
            break;
        }
    }
    if (!regular_)
        regular_.reset(CreateFontFace(found, dpi, false));
    underlined_.reset(CreateFontFace(found, dpi, true));
}

HFONT InterfaceFonts::For(const app::Control& control) const {
    return control.underlined ? underlined_.get() : regular_.get();
}
