// SPDX-License-Identifier: MIT
#include "main.h"

#include "calculate.h"
#include "decimal_symbol.h"
#include "dpi.h"
#include "form.h"
#include "information.h"
#include "message_box.h"
#include "pipe_mass.h"
#include "resource.h"
#include "wide.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <variant>

TfmMain* fmMain = nullptr;

namespace {

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

constexpr wchar_t kClassName[] = L"TfmMain";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kFinishStartTimer = 1;

std::wstring TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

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

struct InterfaceFonts {
    HFONT regular = nullptr;
    HFONT underlined = nullptr;
};

// "MS Sans Serif" where it has Cyrillic letters, else its TrueType successor, else Tahoma; the
// dialog font as the last resort. The face is looked for once: underlining does not change it.
InterfaceFonts CreateInterfaceFonts(UINT dpi) {
    for (const wchar_t* face : std::initializer_list<const wchar_t*>{
             L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
        HFONT font = CreateFontFace(face, dpi, false);
        if (font && IsFaceWithCyrillic(font, face))
            return {font, CreateFontFace(face, dpi, true)};
        DeleteObject(font);
    }
    return {CreateFontFace(L"MS Shell Dlg", dpi, false),
            CreateFontFace(L"MS Shell Dlg", dpi, true)};
}

// Measured on the screen, before the label exists.
SIZE TextExtent(HDC screen, std::string_view utf8, HFONT font) {
    const std::wstring text = Widen(utf8);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    return extent;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, kClassName, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    // The dialog manager's default procedure needs its extra bytes in every window of the class.
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_TUBOLIN), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_TUBOLIN), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("RegisterClassExW failed");
}

} // namespace

const std::array<HWND TfmMain::*, 17> TfmMain::kFields = {
    &TfmMain::lbPlease,     &TfmMain::lbMetall,  &TfmMain::lbDiam,    &TfmMain::lbSt,
    &TfmMain::lbL,          &TfmMain::edDiam,    &TfmMain::edSt,      &TfmMain::edL,
    &TfmMain::cbMetall,     &TfmMain::btCalc,    &TfmMain::lbMass,    &TfmMain::edMass,
    &TfmMain::lbPogMass,    &TfmMain::edPogMass, &TfmMain::lbResults, &TfmMain::btAbout,
    &TfmMain::btAlwaysOnTop};

int TfmMain::ControlId(const app::Control& control) {
    const auto found = std::find(app::kControls.begin(), app::kControls.end(), &control);
    return kFirstControlId + static_cast<int>(found - app::kControls.begin());
}

TfmMain::TfmMain(HINSTANCE instance) : instance_(instance) {
    fmMain = this;
    INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&commonControls);
    RegisterWindowClass(instance, &TfmMain::WindowProc);
    const std::wstring caption = Widen(app::kCaption);
    if (!CreateWindowExW(0, kClassName, caption.c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this))
        throw std::runtime_error("CreateWindowExW failed");
    try {
        dpi_ = DpiOf(handle_);
        CreateFonts();
        CreateControls();
        ReadDecimalSymbol();
        accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN));
        FormCreate();
    } catch (...) {
        // No destructor runs for a half-built object.
        ReleaseWindow();
        throw;
    }
}

TfmMain::~TfmMain() {
    ReleaseWindow();
}

void TfmMain::ReleaseWindow() {
    if (handle_)
        DestroyWindow(handle_);
    DeleteObject(font_);
    DeleteObject(underlinedFont_);
    font_ = underlinedFont_ = nullptr;
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::Show(int showCommand) {
    CentreOnWorkArea();
    ShowWindow(handle_, showCommand);
    // Before the first paint, so that the focus and default button it changes are drawn once.
    FocusControl(edDiam);
    UpdateWindow(handle_);
    SetTimer(handle_, kFinishStartTimer, USER_TIMER_MINIMUM, nullptr);
}

// What the first sight of the window does not need, done once the loop has waited with the window
// painted (Wine shows what was drawn only then): the hints, and the texts for screen readers with
// the COM libraries they bring in. They follow the toggle's state, should it have been clicked
// before.
void TfmMain::FinishStart() {
    if (hints_)
        return;
    CreateHints();
    SetupAccessibility();
}

bool TfmMain::PreTranslateMessage(MSG& message) {
    if (!handle_)
        return false;
    if (accelerators_ && TranslateAcceleratorW(handle_, accelerators_, &message))
        return true;
    return IsDialogMessageW(handle_, &message);
}

// Controls are made in tab order, since the z-order is the tab order, and each label just before
// the control it names: screen readers name an input by the label in front of it. Each is made at
// its place with its font, so that nothing is laid out twice before the window shows.
void TfmMain::CreateControls() {
    namespace form = app::controls;
    HDC screen = GetDC(nullptr);
    CreateControl(form::lbPlease, screen);
    CreateControl(form::lbResults, screen);
    for (const app::Control* control : app::TabOrder()) {
        if (const app::Control* label = app::LabelOf(*control))
            CreateControl(*label, screen);
        CreateControl(*control, screen);
    }
    ReleaseDC(nullptr, screen);
    for (std::string_view metal : app::kMetals)
        SendMessageW(cbMetall, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(metal).c_str()));
    SetMetalItemHeight();
    SendMessageW(handle_, DM_SETDEFID, ControlId(form::btCalc), 0);
}

HFONT TfmMain::FontOf(const app::Control& control) const {
    return control.underlined ? underlinedFont_ : font_;
}

// The control's rectangle in the window at its resolution. Labels size themselves to their text,
// should the substitute font be wider; a combo box's height includes its dropped-down list.
RECT TfmMain::PlaceOf(const app::Control& control, HDC screen) const {
    int width = Scale(control.rect.width, dpi_);
    int height = Scale(control.rect.height, dpi_);
    if (control.kind == app::ControlKind::Label) {
        const SIZE extent = TextExtent(screen, control.text, FontOf(control));
        width = std::max(width, static_cast<int>(extent.cx));
        height = std::max(height, static_cast<int>(extent.cy));
    } else if (control.kind == app::ControlKind::ComboBox) {
        height += static_cast<int>(app::kMetals.size()) * Scale(app::kMetalItemHeight, dpi_) +
                  Scale(4, dpi_);
    }
    const int left = Scale(control.rect.left, dpi_);
    const int top = Scale(control.rect.top, dpi_);
    return {left, top, left + width, top + height};
}

// The selection field and the entries of the list; the font set on the list resets them.
void TfmMain::SetMetalItemHeight() {
    const int itemHeight = Scale(app::kMetalItemHeight, dpi_);
    SendMessageW(cbMetall, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    SendMessageW(cbMetall, CB_SETITEMHEIGHT, 0, itemHeight);
}

HWND TfmMain::CreateControl(const app::Control& control, HDC screen) {
    const wchar_t* className = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (control.kind) {
    case app::ControlKind::Label:
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
    case app::ControlKind::Edit:
        className = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (control.readOnly ? ES_READONLY : 0);
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case app::ControlKind::ComboBox:
        className = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        break;
    case app::ControlKind::Button:
        className = L"BUTTON";
        style |= WS_TABSTOP | (control.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    }
    const std::wstring text = Widen(control.text);
    const int id = ControlId(control);
    const RECT place = PlaceOf(control, screen);
    HWND window =
        CreateWindowExW(exStyle, className, text.c_str(), style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (!window)
        throw std::runtime_error("CreateWindowExW failed for a control");
    // Not shown yet: nothing to redraw.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(control)), FALSE);
    this->*kFields[static_cast<std::size_t>(id - kFirstControlId)] = window;
    return window;
}

// One tool-tip control for the three hints; "always tip" shows them while another application
// is active too. It has no owner: under Wine a window with a topmost owned popup cannot become
// topmost itself, so the window destroys it instead.
void TfmMain::CreateHints() {
    hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, nullptr);
    for (std::size_t i = 0; i < app::kControls.size(); ++i) {
        if (app::kControls[i]->hint.empty())
            continue;
        std::wstring hint = Widen(HintOf(*app::kControls[i]));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(this->*kFields[i]);
        tool.lpszText = hint.data();
        SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TfmMain::SetHint(HWND control, const std::wstring& hint) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    std::wstring text = hint;
    tool.lpszText = text.data();
    SendMessageW(hints_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    if (accessibleTexts_)
        accessibleTexts_->SetDescription(control, hint);
}

// The toggle's hint tells what the next click does.
std::string_view TfmMain::HintOf(const app::Control& control) const {
    if (&control == &app::controls::btAlwaysOnTop)
        return IsAlwaysOnTop() ? app::kClearOnTopHint : app::kSetOnTopHint;
    return control.hint;
}

// The inputs are named by their labels (see CreateControls); the two tiny buttons would otherwise
// be read out as "question mark" and "vertical line".
void TfmMain::SetupAccessibility() {
    namespace form = app::controls;
    accessibleTexts_.emplace();
    accessibleTexts_->SetName(btAbout, Widen(app::kAboutAccessibleName));
    accessibleTexts_->SetDescription(btAbout, Widen(HintOf(form::btAbout)));
    accessibleTexts_->SetName(btAlwaysOnTop, Widen(app::kOnTopAccessibleName));
    accessibleTexts_->SetDescription(btAlwaysOnTop, Widen(HintOf(form::btAlwaysOnTop)));
}

void TfmMain::CreateFonts() {
    InterfaceFonts fonts = CreateInterfaceFonts(dpi_);
    std::swap(font_, fonts.regular);
    std::swap(underlinedFont_, fonts.underlined);
    if (lbPlease)
        ApplyFonts();
    DeleteObject(fonts.regular);
    DeleteObject(fonts.underlined);
}

void TfmMain::ApplyFonts() {
    for (std::size_t i = 0; i < app::kControls.size(); ++i)
        SendMessageW(this->*kFields[i], WM_SETFONT,
                     reinterpret_cast<WPARAM>(FontOf(*app::kControls[i])), TRUE);
}

// After a change of resolution.
void TfmMain::PlaceControls() {
    SetMetalItemHeight();
    HDC screen = GetDC(nullptr);
    for (std::size_t i = 0; i < app::kControls.size(); ++i) {
        const RECT place = PlaceOf(*app::kControls[i], screen);
        SetWindowPos(this->*kFields[i], nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(nullptr, screen);
}

void TfmMain::CentreOnWorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT frame =
        WindowRectFor({0, 0, Scale(app::kClientWidth, dpi_), Scale(app::kClientHeight, dpi_)},
                      kWindowStyle, 0, dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(handle_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The title bar's system menu and minimize button come with the window's style (kWindowStyle).
void TfmMain::FormCreate() {
    SendMessageW(cbMetall, CB_SETCURSEL, calc::kCarbonSteel, 0);
}

LRESULT CALLBACK TfmMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TfmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<TfmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefDlgProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return DefDlgProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    ReportErrorsOf(window, [&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TfmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MEASUREITEM:
        OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        if (lParam && std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl")
            ReadDecimalSymbol();
        break;
    case WM_TIMER:
        if (wParam != kFinishStartTimer)
            break;
        KillTimer(handle_, kFinishStartTimer);
        FinishStart();
        return 0;
    case WM_CLOSE:
        // The dialog procedure would turn it into Cancel, which this window ignores.
        DestroyWindow(handle_);
        return 0;
    case WM_DESTROY:
        DestroyWindow(hints_);
        hints_ = nullptr;
        if (accessibleTexts_) {
            accessibleTexts_->Clear(btAbout);
            accessibleTexts_->Clear(btAlwaysOnTop);
        }
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefDlgProcW(handle_, message, wParam, lParam);
}

void TfmMain::OnCommand(int id, int notification) {
    if (id == IDM_ABOUT)
        return btAboutClick();
    if (id == IDM_QUIT) {
        PostMessageW(handle_, WM_CLOSE, 0, 0);
        return;
    }
    // Esc arrives as IDCANCEL, which no control carries: it does nothing.
    HWND control = GetDlgItem(handle_, id);
    if (!control)
        return;
    if (notification == BN_CLICKED) {
        if (control == btCalc)
            btCalcClick();
        else if (control == btAbout)
            btAboutClick();
        else if (control == btAlwaysOnTop)
            btAlwaysOnTopClick();
    } else if (notification == EN_CHANGE) {
        if (control == edDiam)
            edDiamChange();
        else if (control == edSt)
            edStChange();
        else if (control == edL)
            edLChange();
    } else if (notification == CBN_SELCHANGE && control == cbMetall) {
        // CB_SETCURSEL from code notifies nothing, so this is always the user's pick.
        cbMetallChange();
    }
}

void TfmMain::OnMeasureItem(MEASUREITEMSTRUCT& item) const {
    item.itemHeight = static_cast<UINT>(Scale(app::kMetalItemHeight, dpi_));
}

void TfmMain::OnDrawItem(const DRAWITEMSTRUCT& item) const {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
        const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
        std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID,
                     reinterpret_cast<LPARAM>(text.data()));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT textRect = item.rcItem;
        textRect.left += Scale(app::kMetalTextIndent, dpi_);
        DrawTextW(item.hDC, text.c_str(), -1, &textRect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(item.hDC, &item.rcItem);
}

void TfmMain::OnDpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    CreateFonts();
    PlaceControls();
    SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Focus moves through the dialog manager, so that the default button follows it.
void TfmMain::FocusControl(HWND control) {
    SendMessageW(handle_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void TfmMain::ReadDecimalSymbol() {
    wchar_t symbol[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8);
    decimalSymbol_ = app::DecimalSymbolFrom(length > 0 ? Narrow(symbol) : std::string());
}

calc::Number TfmMain::CalcMass(std::int32_t metal, calc::Number d, calc::Number s, calc::Number l) {
    return calc::CalcMass(metal, d, s, l);
}

void TfmMain::btCalcClick() {
    ReportErrorsOf(handle_, [this] {
        const std::string diameter = Narrow(TextOf(edDiam));
        const std::string wall = Narrow(TextOf(edSt));
        const std::string length = Narrow(TextOf(edL));
        const auto metal = static_cast<std::int32_t>(SendMessageW(cbMetall, CB_GETCURSEL, 0, 0));
        const calc::Inputs inputs{diameter, wall, length, metal};
        const calc::Outcome outcome = calc::Calculate(inputs, decimalSymbol_, &TfmMain::CalcMass);
        std::visit(Overloaded{[this](const calc::InputError& error) { ApplyInputError(error); },
                              [this](const calc::Results& results) { ApplyResults(results); }},
                   outcome);
    });
}

void TfmMain::ApplyInputError(const calc::InputError& error) {
    ShowMessageBox(handle_, MessageKind::Error, std::string(error.message));
    // Only now, after the box: emptying runs the change handlers, which empty stale results.
    SetWindowTextW(InputField(error.emptied), L"");
    if (HWND focus = InputField(error.focus))
        FocusControl(focus);
}

// Writing the results runs nothing: no handler listens to these two fields.
void TfmMain::ApplyResults(const calc::Results& results) {
    SetWindowTextW(edPogMass, Widen(results.massPerMetre).c_str());
    SetWindowTextW(edMass, Widen(results.totalMass).c_str());
}

HWND TfmMain::InputField(calc::Field field) const {
    const app::Control* input = app::InputControl(field);
    return input ? GetDlgItem(handle_, ControlId(*input)) : nullptr;
}

void TfmMain::EmptyResults() {
    SetWindowTextW(edPogMass, L"");
    SetWindowTextW(edMass, L"");
}

void TfmMain::cbMetallChange() {
    ReportErrorsOf(handle_, [this] { EmptyResults(); });
}

void TfmMain::edDiamChange() {
    ReportErrorsOf(handle_, [this] { EmptyResults(); });
}

void TfmMain::edStChange() {
    ReportErrorsOf(handle_, [this] { EmptyResults(); });
}

// The mass of one metre does not depend on the length.
void TfmMain::edLChange() {
    ReportErrorsOf(handle_, [this] { SetWindowTextW(edMass, L""); });
}

void TfmMain::btAboutClick() {
    ReportErrorsOf(handle_, [this] {
        ShowMessageBox(handle_, MessageKind::Information, app::InformationText());
    });
}

bool TfmMain::IsAlwaysOnTop() const {
    return (GetWindowLongPtrW(handle_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Only the z-order changes: the window is neither rebuilt nor moved, and keeps every text.
void TfmMain::SetAlwaysOnTop(bool onTop) {
    SetWindowPos(handle_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetHint(btAlwaysOnTop, Widen(onTop ? app::kClearOnTopHint : app::kSetOnTopHint));
}

void TfmMain::btAlwaysOnTopClick() {
    ReportErrorsOf(handle_, [this] {
        fmMain->SetAlwaysOnTop(!fmMain->IsAlwaysOnTop());
        // Results computed for another metal must not stay beside carbon steel.
        if (SendMessageW(cbMetall, CB_GETCURSEL, 0, 0) != calc::kCarbonSteel)
            EmptyResults();
        SendMessageW(cbMetall, CB_SETCURSEL, calc::kCarbonSteel, 0);
        FocusControl(edDiam);
    });
}
