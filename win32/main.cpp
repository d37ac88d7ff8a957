// SPDX-License-Identifier: MIT
#include "main.h"

#include "announcements.h"
#include "calculate.h"
#include "decimal_symbol.h"
#include "dpi.h"
#include "error_report.h"
#include "form.h"
#include "handler.h"
#include "information.h"
#include "message_box.h"
#include "metal_list.h"
#include "on_top_toggle.h"
#include "pipe_mass.h"
#include "placement.h"
#include "resource.h"
#include "wide.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <variant>

TfmMain* fmMain = nullptr;

namespace {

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

// A character typed with the keypad's decimal key, whatever the layout made of it (a comma in the
// Russian one): the key is known by its scan code, not by its virtual key, which Wine derives from
// the X server's symbol (VK_SEPARATOR there). The extended key with that scan code is Delete.
bool IsKeypadDecimalCharacter(const MSG& message) {
    constexpr unsigned kKeypadDecimalScanCode = 0x53;
    const auto scanCode = static_cast<unsigned>((message.lParam >> 16) & 0xFF);
    const bool extended = (message.lParam >> 24) & 1;
    return message.message == WM_CHAR && scanCode == kKeypadDecimalScanCode && !extended &&
           message.wParam >= L' ';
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
        fonts_ = InterfaceFonts(dpi_);
        CreateControls();
        ReadDecimalSymbol();
        accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN));
        FormCreate();
        endsLoopOnDestroy_ = true;
        // Last: a constructor that throws runs no destructor, which would leave fmMain dangling.
        fmMain = this;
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
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::Show(int showCommand) {
    SetWindowRect(handle_, CentredFrame(kWindowStyle, dpi_));
    ShowWindow(handle_, showCommand);
    // Before the first paint, so that the focus and default button it changes are drawn once.
    FocusControl(edDiam);
    UpdateWindow(handle_);
    SetTimer(handle_, kFinishStartTimer, USER_TIMER_MINIMUM, nullptr);
}

// What the first sight of the window does not need, done once the loop has waited with the window
// painted (Wine shows what was drawn only then): the hints, the texts for screen readers and their
// announcements, with the COM libraries they bring in. The hints follow the toggle's state, should
// it have been clicked before.
void TfmMain::FinishStart() {
    if (!hints_)
        hints_.emplace(handle_, instance_, IsAlwaysOnTop());
    if (!announcer_)
        announcer_.emplace(handle_, instance_);
}

bool TfmMain::PreTranslateMessage(MSG& message) {
    if (!handle_)
        return false;
    if (IsKeypadDecimalCharacter(message) &&
        (message.hwnd == edDiam || message.hwnd == edSt || message.hwnd == edL))
        message.wParam = static_cast<WPARAM>(app::kKeypadDecimalText[0]);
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
    MakeOnTopToggle(btAlwaysOnTop);
    FillMetalList(cbMetall);
    SetMetalItemHeight(cbMetall, dpi_);
    SendMessageW(handle_, DM_SETDEFID, ControlId(form::btCalc), 0);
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
    const RECT place = PlaceOf(control, fonts_.For(control), dpi_, screen);
    HWND window =
        CreateWindowExW(exStyle, className, text.c_str(), style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (!window)
        throw std::runtime_error("CreateWindowExW failed for a control");
    // Not shown yet: nothing to redraw.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(control)), FALSE);
    return WindowOf(control) = window;
}

HWND& TfmMain::WindowOf(const app::Control& control) {
    return this->*kFields[static_cast<std::size_t>(ControlId(control) - kFirstControlId)];
}

// After a change of resolution. The controls take the new fonts before the old ones go.
void TfmMain::CreateFonts() {
    const InterfaceFonts previous = std::exchange(fonts_, InterfaceFonts(dpi_));
    for (const app::Control* control : app::kControls)
        SendMessageW(WindowOf(*control), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(*control)),
                     TRUE);
}

// After a change of resolution.
void TfmMain::PlaceControls() {
    SetMetalItemHeight(cbMetall, dpi_);
    HDC screen = GetDC(nullptr);
    for (const app::Control* control : app::kControls)
        SetWindowRect(WindowOf(*control), PlaceOf(*control, fonts_.For(*control), dpi_, screen));
    ReleaseDC(nullptr, screen);
}

// The title bar's system menu and minimize button come with the window's style (kWindowStyle).
void TfmMain::FormCreate() {
    SelectMetal(cbMetall, calc::kCarbonSteel);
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
    // The handlers report their own faults; what is not a handler has this last guard, so that no
    // exception crosses the system's message loop.
    if (message == WM_COMMAND) {
        self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    LRESULT result = 0;
    app::ReportErrorsOf(ErrorReportOwnedBy(window),
                        [&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TfmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        MeasureMetalItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), dpi_);
        return TRUE;
    case WM_DRAWITEM:
        DrawMetalItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), dpi_);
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
        announcer_.reset();
        hints_.reset();
        // A window that failed while being built ends no loop: the request to quit would close
        // the error report before it could be read.
        if (endsLoopOnDestroy_)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefDlgProcW(handle_, message, wParam, lParam);
}

void TfmMain::OnCommand(int id, int notification) noexcept {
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

void TfmMain::OnDpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    CreateFonts();
    PlaceControls();
    SetWindowRect(handle_, suggested);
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

// Each handler runs its whole body through the general error report: a fault ends the handler and
// the window goes on.
void TfmMain::btCalcClick() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] {
        const std::string diameter = Narrow(TextOf(edDiam));
        const std::string wall = Narrow(TextOf(edSt));
        const std::string length = Narrow(TextOf(edL));
        const calc::Inputs inputs{diameter, wall, length, SelectedMetal(cbMetall)};
        const calc::Outcome outcome = calc::Calculate(inputs, decimalSymbol_, &TfmMain::CalcMass);
        std::visit(
            app::Overloaded{[this](const calc::InputError& error) { ApplyInputError(error); },
                            [this](const calc::Results& results) { ApplyResults(results); }},
            outcome);
    });
}

void TfmMain::ApplyInputError(const calc::InputError& error) {
    app::ApplyInputError(
        error,
        [this](std::string_view message) {
            ShowMessageBox(handle_, MessageKind::Error, std::string(message));
        },
        [this](const app::Control& field) { SetWindowTextW(WindowOf(field), L""); },
        [this](const app::Control& field) { FocusControl(WindowOf(field)); });
}

// Writing the results runs nothing: no handler listens to these two fields. The focus stays where
// it is, so screen readers are told the results.
void TfmMain::ApplyResults(const calc::Results& results) {
    SetWindowTextW(edPogMass, Widen(results.massPerMetre).c_str());
    SetWindowTextW(edMass, Widen(results.totalMass).c_str());
    Announce(app::result_announcement(results.massPerMetre, results.totalMass));
}

void TfmMain::EmptyResults() {
    SetWindowTextW(edPogMass, L"");
    SetWindowTextW(edMass, L"");
    if (announcer_)
        announcer_->Withdraw();
}

void TfmMain::Announce(std::string_view sentence) {
    if (announcer_)
        announcer_->Announce(sentence);
}

// Screen readers read a list's new value on this event. Wine's list raises none; where Windows' own
// list raises one too, the reader gets the same value twice in a row, which NVDA merges.
void TfmMain::cbMetallChange() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] {
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, cbMetall, OBJID_CLIENT, CHILDID_SELF);
        EmptyResults();
    });
}

void TfmMain::edDiamChange() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] { EmptyResults(); });
}

void TfmMain::edStChange() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] { EmptyResults(); });
}

// The mass of one metre does not depend on the length.
void TfmMain::edLChange() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] {
        SetWindowTextW(edMass, L"");
        if (announcer_)
            announcer_->Withdraw();
    });
}

void TfmMain::btAboutClick() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] {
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
    ShowOnTopState(btAlwaysOnTop, onTop);
    if (hints_)
        hints_->FollowOnTop(onTop);
}

void TfmMain::btAlwaysOnTopClick() {
    app::ReportErrorsOf(ErrorReportOwnedBy(handle_), [this] {
        fmMain->SetAlwaysOnTop(!fmMain->IsAlwaysOnTop());
        // Results computed for another metal must not stay beside carbon steel.
        if (SelectedMetal(cbMetall) != calc::kCarbonSteel)
            EmptyResults();
        SelectMetal(cbMetall, calc::kCarbonSteel);
        FocusControl(edDiam);
        // After the focus has moved, so that the reader says it after the diameter field: nothing
        // else tells a blind user that the steel is carbon steel now.
        Announce(app::on_top_announcement(IsAlwaysOnTop(), calc::kCarbonSteel));
    });
}

// What ends the program unhandled (in practice, a window that cannot be made) is reported, and
// the program ends with a failure status.
int RunProgram(HINSTANCE instance, int showCommand) {
    int exitCode = app::kFailedStartStatus;
    app::ReportErrorsOf(ErrorReportOwnedBy(nullptr), [&] {
        TfmMain window(instance);
        window.Show(showCommand);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (window.PreTranslateMessage(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        exitCode = static_cast<int>(message.wParam);
    });
    return exitCode;
}
