// SPDX-License-Identifier: MIT
// Drives the real Win32 window through many seeded random user actions (keys and clicks through
// the window's accelerators and dialog keys, message boxes answered with Enter or Esc) and checks
// after each one that every result on screen belongs to the inputs on screen, that the focus is on
// a control of the window, and that no box stayed open; while a box is open, that it is owned by
// the window and holds the focus. TUBOLIN_SOAK_SEED and TUBOLIN_SOAK_ACTIONS replay or resize a
// run.

#include "calculate.h"
#include "decimal_symbol.h"
#include "form.h"
#include "fp_fault.h"
#include "main.h"
#include "wide.h"
#include "win32_driver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>

namespace {

namespace form = app::controls;

constexpr std::array kInputs = {&form::edDiam, &form::edSt, &form::edL};
constexpr std::array kClickable = {&form::edDiam,  &form::edSt,         &form::edL,
                                   &form::btCalc,  &form::edMass,       &form::edPogMass,
                                   &form::btAbout, &form::btAlwaysOnTop};
// Mostly digits, so that calculations succeed often enough to put results on screen.
constexpr std::string_view kTypedCharacters = "01234567890123456789...+-eE, x";
// Whole texts: mostly numbers that go together, and each way an input can be wrong or overflow.
constexpr std::array<std::string_view, 20> kTypedTexts = {
    "57", "3.5", "12",   "0",    "108",  "1e2", "0.5",    "2",       "20",       "10",
    "",   "-3",  "57,0", "3.5 ", "28.6", "abc", "1e4932", "1e-4940", "99999999", ".5"};

// A whole calculation as a user types it: diameter, wall and length that go together.
struct Calculation {
    std::string_view diameter;
    std::string_view wall;
    std::string_view length;
};
constexpr std::array<Calculation, 5> kCalculations = {{{"57", "3.5", "12"},
                                                       {"20", "10", ""},
                                                       {"108", "4", "0.5"},
                                                       {"1e3", "0.1", "1e4"},
                                                       {"0", "0", "3"}}};

enum class Action {
    TypeCharacter,
    TypeText,
    TypeCalculation,
    Key,
    ShiftTab,
    MetalKey,
    Click,
    Count
};
// How often each action comes, in the order above: enough typing and Enter for results to be
// shown between the errors.
constexpr std::array<double, static_cast<std::size_t>(Action::Count)> kActionWeights = {3, 4, 2, 9,
                                                                                        1, 2, 2};
// The keys pressed on whatever has the focus, Enter and Tab more often.
constexpr std::array<UINT, 9> kKeys = {VK_RETURN, VK_RETURN, VK_RETURN, VK_TAB, VK_TAB,
                                       VK_BACK,   VK_SPACE,  VK_ESCAPE, VK_F1};

unsigned EnvironmentNumber(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

// What the timer saw of the boxes while their modal loops ran.
struct BoxWatch {
    HWND owner = nullptr; // the window every box must belong to
    bool closeWithEnter = false;
    HWND handled = nullptr;
    int ticks = 0;
    int byEnter = 0;
    int byEsc = 0;
    std::wstring fault; // the first broken rule, with the box's title
};
BoxWatch watch;

bool IsWithin(HWND ancestor, HWND window) {
    return window && (window == ancestor || IsChild(ancestor, window));
}

// Runs inside a box's modal loop: checks the box once, then answers it with the key the soak
// chose; a box that does not close leaves a fault and is closed with OK.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindThreadWindow(L"#32770");
    if (!box) {
        watch.handled = nullptr; // a later box may get the same handle
        return;
    }
    if (box != watch.handled) {
        watch.handled = box;
        watch.ticks = 0;
        if (watch.fault.empty() && GetWindow(box, GW_OWNER) != watch.owner)
            watch.fault = L"a box without the window as its owner: " + WindowText(box);
        if (watch.fault.empty() && !IsWithin(box, GetFocus()))
            watch.fault = L"the focus is outside the open box: " + WindowText(box);
        const UINT key = watch.closeWithEnter ? VK_RETURN : VK_ESCAPE;
        ++(watch.closeWithEnter ? watch.byEnter : watch.byEsc);
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 0x00000001);
        PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
    } else if (++watch.ticks > 50) {
        if (watch.fault.empty())
            watch.fault = L"Enter or Esc did not close the box: " + WindowText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

class Win32WindowSoak : public testing::Test {
protected:
    HWND Control(const app::Control& control) const {
        return GetDlgItem(window_.Handle(), TfmMain::ControlId(control));
    }
    std::string Text(const app::Control& control) const {
        return Narrow(WindowText(Control(control)));
    }

    void Perform(Action action);
    void TypeInto(const app::Control& input, std::string_view text);
    std::string BrokenInvariant() const;
    std::string ExpectedResult(const std::string& lengthText) const;

    TfmMain window_{GetModuleHandleW(nullptr)};
    // A short idle wait: the window's handlers are synchronous, and the checks after each action
    // would see what arrives late.
    Win32Driver driver_{10};
    std::mt19937 random_;
    std::string decimalSymbol_;
};

void Win32WindowSoak::Perform(Action action) {
    auto pick = [this](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    };
    switch (action) {
    case Action::TypeCharacter: {
        // Long garbage only makes errors; keep the fields short so that numbers come back.
        HWND focus = GetFocus();
        if (GetWindowTextLengthW(focus) > 8)
            driver_.Key(VK_BACK);
        else
            driver_.Type(kTypedCharacters.substr(pick(kTypedCharacters.size()), 1));
        break;
    }
    case Action::TypeText:
        TypeInto(*kInputs[pick(kInputs.size())], kTypedTexts[pick(kTypedTexts.size())]);
        break;
    case Action::TypeCalculation: {
        const Calculation& calculation = kCalculations[pick(kCalculations.size())];
        TypeInto(form::edDiam, calculation.diameter);
        TypeInto(form::edSt, calculation.wall);
        TypeInto(form::edL, calculation.length);
        driver_.Key(VK_RETURN);
        break;
    }
    case Action::Key:
        driver_.Key(kKeys[pick(kKeys.size())]);
        break;
    case Action::ShiftTab:
        driver_.KeyWith(VK_SHIFT, VK_TAB);
        break;
    case Action::MetalKey:
        // Into the list first, as a user tabs there; then picked in the closed list with an arrow,
        // or in the list dropped with F4 and closed with Enter (which picks) or Esc (which keeps
        // the old choice).
        if (GetFocus() != Control(form::cbMetall))
            SendMessageW(window_.Handle(), WM_NEXTDLGCTL,
                         reinterpret_cast<WPARAM>(Control(form::cbMetall)), TRUE);
        if (pick(3) == 0) {
            driver_.Key(VK_F4);
            driver_.Key(pick(2) ? VK_DOWN : VK_UP);
            driver_.Key(pick(2) ? VK_RETURN : VK_ESCAPE);
        } else {
            driver_.Key(pick(2) ? VK_DOWN : VK_UP);
        }
        break;
    case Action::Click:
        driver_.Click(Control(*kClickable[pick(kClickable.size())]));
        break;
    case Action::Count:
        break;
    }
}

// Click into the field, select its text with Home and Shift+End, and type over it.
void Win32WindowSoak::TypeInto(const app::Control& input, std::string_view text) {
    driver_.Click(Control(input));
    driver_.Key(VK_HOME);
    driver_.KeyWith(VK_SHIFT, VK_END);
    if (text.empty())
        driver_.Key(VK_DELETE);
    else
        driver_.Type(text);
}

// The text a result field must show for the inputs on screen: the mass per metre for no length,
// else the total.
std::string Win32WindowSoak::ExpectedResult(const std::string& lengthText) const {
    const std::string diameter = Text(form::edDiam);
    const std::string wall = Text(form::edSt);
    const auto metal =
        static_cast<std::int32_t>(SendMessageW(Control(form::cbMetall), CB_GETCURSEL, 0, 0));
    try {
        const calc::Outcome outcome =
            calc::Calculate({diameter, wall, lengthText, metal}, decimalSymbol_);
        if (const auto* results = std::get_if<calc::Results>(&outcome))
            return lengthText.empty() ? results->massPerMetre : results->totalMass;
        return "<input error>";
    } catch (const calc::FloatFault&) {
        return "<fault>";
    }
}

std::string Win32WindowSoak::BrokenInvariant() const {
    if (!watch.fault.empty())
        return Narrow(watch.fault);
    if (HWND box = FindThreadWindow(L"#32770"))
        return "a box stayed open: " + Narrow(WindowText(box));
    if (!IsWindowEnabled(window_.Handle()))
        return "the window stayed disabled";
    if (!IsWithin(window_.Handle(), GetFocus()))
        return "the focus left the window";
    const std::string inputs =
        "\"" + Text(form::edDiam) + "\" / \"" + Text(form::edSt) + "\" / \"" + Text(form::edL) +
        "\", metal " + std::to_string(SendMessageW(Control(form::cbMetall), CB_GETCURSEL, 0, 0));
    // The mass per metre depends on diameter, wall and metal; the total on the length too.
    const std::string perMetre = Text(form::edPogMass);
    if (!perMetre.empty() && perMetre != ExpectedResult({}))
        return "per metre shows " + perMetre + " for " + inputs;
    const std::string total = Text(form::edMass);
    const std::string length = Text(form::edL);
    if (!total.empty() && (length.empty() || total != ExpectedResult(length)))
        return "total shows " + total + " for " + inputs;
    return {};
}

TEST_F(Win32WindowSoak, RandomActionsKeepResultsTrueAndTheFocusInTheWindow) {
    const unsigned seed = EnvironmentNumber("TUBOLIN_SOAK_SEED", 20261216u);
    const unsigned actions = EnvironmentNumber("TUBOLIN_SOAK_ACTIONS", 2000u);
    random_.seed(seed);
    wchar_t symbol[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8);
    decimalSymbol_ = app::DecimalSymbolFrom(length > 0 ? Narrow(symbol) : std::string());

    driver_.Drive(&window_);
    window_.Show(SW_SHOWNORMAL);
    driver_.Pump();
    watch = {};
    watch.owner = window_.Handle();
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, AnswerBox);

    std::discrete_distribution<int> pickAction(kActionWeights.begin(), kActionWeights.end());
    std::bernoulli_distribution pickEnter(0.5);
    unsigned perMetreShown = 0;
    unsigned totalShown = 0;
    const DWORD started = GetTickCount();
    for (unsigned i = 0; i < actions; ++i) {
        const auto action = static_cast<Action>(pickAction(random_));
        watch.closeWithEnter = pickEnter(random_);
        watch.handled = nullptr;
        Perform(action);
        const std::string broken = BrokenInvariant();
        ASSERT_TRUE(broken.empty()) << "seed " << seed << ", action " << i << " (kind "
                                    << static_cast<int>(action) << "): " << broken;
        perMetreShown += !Text(form::edPogMass).empty();
        totalShown += !Text(form::edMass).empty();
    }
    KillTimer(nullptr, timer);
    std::printf("seed %u: %u actions in %lu ms; boxes closed with Enter %d, with Esc %d; a mass "
                "per metre shown after %u, a total after %u\n",
                seed, actions, static_cast<unsigned long>(GetTickCount() - started), watch.byEnter,
                watch.byEsc, perMetreShown, totalShown);
    EXPECT_GT(watch.byEnter, 0);
    EXPECT_GT(watch.byEsc, 0);
    EXPECT_GT(totalShown, 0u);
}

} // namespace
