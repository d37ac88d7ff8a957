// SPDX-License-Identifier: MIT
#pragma once

#include "announcer.h"
#include "extended.h"
#include "fonts.h"
#include "form.h"
#include "hints.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {
struct InputError;
struct Results;
} // namespace calc

// The one window. Its class runs on the dialog manager's default procedure, so that Tab moves the
// focus, Enter in an input presses the default button "Расчет" and Enter on a focused button
// presses that button. It keeps no data of its own beyond the decimal symbol: inputs and results
// live in the controls.
class TfmMain {
public:
    // Builds the window hidden; Show() puts it centred on the screen. The hints and the texts for
    // screen readers follow as soon as the loop has waited once.
    explicit TfmMain(HINSTANCE instance);
    ~TfmMain();
    TfmMain(const TfmMain&) = delete;
    TfmMain& operator=(const TfmMain&) = delete;

    void Show(int showCommand);
    HWND Handle() const { return handle_; }
    // Keyboard messages for the window: its accelerators and the dialog keys, and the point from
    // the keypad's decimal key into the inputs. True when taken.
    bool PreTranslateMessage(MSG& message);

    // The child-window id of a control of the form.
    static int ControlId(const app::Control& control);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int notification) noexcept;
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    void ReleaseWindow();
    void CreateControls();
    HWND CreateControl(const app::Control& control, HDC screen);
    HWND& WindowOf(const app::Control& control);
    void FinishStart();
    void CreateFonts();
    void PlaceControls();
    void FormCreate();

    void btCalcClick();
    void cbMetallChange();
    void edDiamChange();
    void edStChange();
    void edLChange();
    void btAboutClick();
    void btAlwaysOnTopClick();

    static calc::Number CalcMass(std::int32_t metal, calc::Number d, calc::Number s,
                                 calc::Number l);

    bool IsAlwaysOnTop() const;
    void SetAlwaysOnTop(bool onTop);

    void ApplyInputError(const calc::InputError& error);
    void ApplyResults(const calc::Results& results);
    void EmptyResults();
    void Announce(std::string_view sentence);
    void FocusControl(HWND control);
    void ReadDecimalSymbol();

    HWND lbPlease = nullptr;
    HWND lbMetall = nullptr;
    HWND lbDiam = nullptr;
    HWND lbSt = nullptr;
    HWND lbL = nullptr;
    HWND edDiam = nullptr;
    HWND edSt = nullptr;
    HWND edL = nullptr;
    HWND cbMetall = nullptr;
    HWND btCalc = nullptr;
    HWND lbMass = nullptr;
    HWND edMass = nullptr;
    HWND lbPogMass = nullptr;
    HWND edPogMass = nullptr;
    HWND lbResults = nullptr;
    HWND btAbout = nullptr;
    HWND btAlwaysOnTop = nullptr;

    // The fields above in the form's declaration order, as app::kControls lists them.
    static const std::array<HWND TfmMain::*, 17> kFields;

    HINSTANCE instance_ = nullptr;
    HWND handle_ = nullptr;
    HACCEL accelerators_ = nullptr;
    InterfaceFonts fonts_;
    UINT dpi_ = app::kDesignDpi;
    std::optional<ControlHints> hints_;
    std::optional<Announcer> announcer_;
    std::string decimalSymbol_ = ".";
    bool endsLoopOnDestroy_ = false; // once the window is built
};

extern TfmMain* fmMain;

// The program after its DLL search is restricted: makes and shows the window and runs its loop
// until it closes; returns the program's exit status.
int RunProgram(HINSTANCE instance, int showCommand);
