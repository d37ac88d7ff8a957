// SPDX-License-Identifier: MIT
// Drives the real Win32 window through its own message handling: keys are posted to the focused
// control and pass IsDialogMessage and the accelerators as in the program's loop; message boxes
// are found by their class, read and answered with Esc from inside their modal loop.

#include "calculate.h"
#include "dpi.h"
#include "form.h"
#include "information.h"
#include "main.h"
#include "wide.h"
#include "win32_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace form = app::controls;

// Filled by InspectBox while the box exists, because the box and its controls are gone by the time
// a test looks at the results. Title and text are copies; `owner` and `icon` are bare handles,
// good for comparing.
struct SeenBox {
    bool shown = false;
    bool closedByEsc = false;
    std::wstring title;
    std::wstring text;
    HWND owner = nullptr;
    HICON icon = nullptr;
    RECT rect{};
};

// A timer callback gets no pointer to the test, so it reports through these variables. Whoever
// starts the timer must first reset `seenBox`: with `shown` still set from an earlier box,
// InspectBox would stop the timer before the new box appears.
SeenBox seenBox;
int boxTicks = 0;
// What the test does with the box once it has been read, before Esc closes it.
std::function<void(HWND box)> whileBoxShown;

HICON IconOfBox(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The low style bits mean different things for different window classes. The push buttons
        // of a message box have the values 0 or 1 there, so the icon's static control is the one
        // that matches.
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    }
    return nullptr;
}

// Runs inside the box's modal loop: reads the box once, then presses Esc in it; should Esc not
// close it, OK does after a while, and the test sees that Esc failed.
void CALLBACK InspectBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindThreadWindow(L"#32770");
    if (!box) {
        // Before the box has appeared the timer must go on ticking; once it has been seen and is
        // gone, the timer has done its work and ends itself.
        if (seenBox.shown)
            KillTimer(nullptr, timer);
        return;
    }
    if (!seenBox.shown) {
        seenBox.shown = true;
        // Taken as true at first and withdrawn below if the box is still there many ticks later.
        seenBox.closedByEsc = true;
        seenBox.title = WindowText(box);
        // 0xFFFF is the id under which a message box keeps its text control.
        seenBox.text = WindowText(GetDlgItem(box, 0xFFFF));
        seenBox.owner = GetWindow(box, GW_OWNER);
        seenBox.icon = IconOfBox(box);
        GetWindowRect(box, &seenBox.rect);
        boxTicks = 0;
        if (whileBoxShown)
            whileBoxShown(box);
        // The keys are posted, not pumped here: the box's own modal loop takes them once this
        // callback has returned. They go to whatever has the focus now, so `whileBoxShown` must
        // leave the focus inside the box.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0010001);
    } else if (++boxTicks > 20) {
        // Reached on the 21st tick after the one that read the box, about a second at 50 ms a
        // tick. Without this way out a box deaf to Esc would keep its modal loop running and the
        // test would hang.
        seenBox.closedByEsc = false;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

// The part of the primary monitor that the taskbar leaves free, in screen coordinates.
RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// One pixel of tolerance covers the halving of odd sizes. A frame 101 wide in an area 0 to 1000
// starts at 449 and ends at 550, so its middle comes out as 499 against 500.
void ExpectCentredOn(const RECT& r, const RECT& area) {
    EXPECT_NEAR((r.left + r.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (area.top + area.bottom) / 2, 1);
}

class Win32Window : public testing::Test {
protected:
    // The driver must know the window before the first pump, so that messages go through the
    // window's accelerators and dialog keys from the start. The pump then lets showing and
    // focusing settle before the test body runs.
    void SetUp() override {
        window_ = std::make_unique<TfmMain>(GetModuleHandleW(nullptr));
        driver_.Drive(window_.get());
        window_->Show(SW_SHOWNORMAL);
        Pump();
    }

    void TearDown() override {
        // The driver holds a plain pointer to the window, so it has to be cleared after the window
        // is destroyed and before the next pump, which would otherwise use it. That last pump
        // drains what the window left in the thread's queue, so that the next test starts without
        // it.
        window_.reset();
        driver_.Drive(nullptr);
        Pump();
    }

    HWND Main() const { return window_->Handle(); }
    HWND Control(const app::Control& control) const {
        return GetDlgItem(Main(), TfmMain::ControlId(control));
    }
    std::wstring Text(const app::Control& control) const { return WindowText(Control(control)); }
    // The index of the chosen metal: the tests below expect 0 for carbon steel and 1 after one
    // step down, to stainless steel.
    LRESULT Metal() const { return SendMessageW(Control(form::cbMetall), CB_GETCURSEL, 0, 0); }

    void Pump() { driver_.Pump(); }
    void Key(UINT key) { driver_.Key(key); }
    void KeyWith(UINT modifier, UINT key) { driver_.KeyWith(modifier, key); }
    void Type(std::string_view utf8) { driver_.Type(utf8); }

    // Replaces the text of an input the way a user does: focus, select all, type.
    void TypeInto(const app::Control& control, std::string_view utf8) {
        SetFocus(Control(control));
        // From 0 to -1 selects the whole text, so the first typed character replaces it.
        SendMessageW(Control(control), EM_SETSEL, 0, -1);
        // With no characters to type nothing would replace the selection, so Delete removes it;
        // the Type call that follows then merely pumps.
        if (utf8.empty())
            Key(VK_DELETE);
        Type(utf8);
    }

    // Runs `action` and returns what its message box looked like. The box blocks `action` or the
    // pump after it in a modal loop, but that loop dispatches timer messages too, so InspectBox
    // gets to run there, reads the box and closes it with Esc. Control comes back here when the
    // box is gone. `whileShown` runs inside that callback, after the box has been read.
    SeenBox ExpectBox(const std::function<void()>& action,
                      const std::function<void(HWND box)>& whileShown = {}) {
        seenBox = {};
        whileBoxShown = whileShown;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, InspectBox);
        action();
        // An action may merely post its message, as the click on the information button does; the
        // box then opens in this pump.
        Pump();
        // InspectBox stops the timer itself after a box was seen and closed. When no box came the
        // timer is still running, and it would press Esc in a box of some later test.
        KillTimer(nullptr, timer);
        // The function may refer to local variables of the calling test, so it must not outlive
        // this call.
        whileBoxShown = nullptr;
        EXPECT_TRUE(seenBox.shown) << "no message box";
        EXPECT_TRUE(seenBox.closedByEsc) << "Esc did not close the box";
        EXPECT_EQ(seenBox.owner, Main());
        // The rectangle was taken before `whileShown` ran, so the check holds for a test that
        // moves the box as well.
        ExpectCentredOn(seenBox.rect, WorkArea());
        return seenBox;
    }

    // Leaves the focus in the length field and both results on screen: 12 times 4.62 is 55.44,
    // shown as 55.4. A failed ASSERT here ends this helper, not the test that called it.
    void Calculate57By35By12() {
        TypeInto(form::edDiam, "57");
        TypeInto(form::edSt, "3.5");
        TypeInto(form::edL, "12");
        Key(VK_RETURN);
        ASSERT_EQ(Text(form::edPogMass), L"4.62");
        ASSERT_EQ(Text(form::edMass), L"55.4");
    }

    // The one tool-tip control of the window (this thread makes one window at a time).
    static HWND Hints() { return FindThreadWindow(TOOLTIPS_CLASSW, false); }

    std::wstring HintOf(const app::Control& control) const {
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = Main();
        // The tool-tip control looks a tool up by the pair of `hwnd` and `uId`, and the window
        // registers its tools under the control's handle. For a control without a tool `text`
        // stays empty, which is what lets it be compared with an empty hint.
        tool.uId = reinterpret_cast<UINT_PTR>(Control(control));
        tool.lpszText = text;
        SendMessageW(Hints(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    std::unique_ptr<TfmMain> window_;
    Win32Driver driver_;
};

TEST_F(Win32Window, StartsCentredWithFocusInDiameterAndCarbonSteel) {
    EXPECT_EQ(GetFocus(), Control(form::edDiam));
    EXPECT_EQ(Metal(), 0);
    EXPECT_EQ(Text(form::edPogMass), L"");
    EXPECT_EQ(Text(form::edMass), L"");
    EXPECT_EQ(WindowText(Main()), Widen(app::kCaption));

    const UINT dpi = DpiOf(Main());
    // The client area is compared, not the frame, since the thickness of borders and caption is up
    // to the system. Its left and top are 0, so right and bottom are the width and the height.
    RECT client{};
    GetClientRect(Main(), &client);
    EXPECT_EQ(client.right, Scale(app::kClientWidth, dpi));
    EXPECT_EQ(client.bottom, Scale(app::kClientHeight, dpi));

    const LONG_PTR style = GetWindowLongPtrW(Main(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    RECT frame{};
    GetWindowRect(Main(), &frame);
    ExpectCentredOn(frame, WorkArea());

    // The program's icon in the big and the small size.
    for (const auto& [index, metric] :
         {std::pair{GCLP_HICON, SM_CXICON}, {GCLP_HICONSM, SM_CXSMICON}}) {
        ICONINFO icon{};
        ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(GetClassLongPtrW(Main(), index)), &icon));
        BITMAP colour{};
        GetObjectW(icon.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, GetSystemMetrics(metric));
        // GetIconInfo hands out copies of both bitmaps, which belong to the caller; the icon
        // itself stays with the window class.
        DeleteObject(icon.hbmColor);
        DeleteObject(icon.hbmMask);
    }
}

TEST_F(Win32Window, PlacesEveryControlAtItsScaledRectangle) {
    const UINT dpi = DpiOf(Main());
    for (const app::Control* control : app::kControls) {
        SCOPED_TRACE(std::string(control->name));
        HWND window = Control(*control);
        ASSERT_TRUE(window);
        // The text of the combo box is its selected item, so at the start it shows the first metal
        // and not a text of its own.
        EXPECT_EQ(WindowText(window), control->kind == app::ControlKind::ComboBox
                                          ? Widen(app::kMetals[0])
                                          : Widen(control->text));
        RECT r{};
        GetWindowRect(window, &r);
        // Turns both corners from screen to client coordinates, in which the form's rectangles are
        // given. With the client area starting at (400, 300), a control found at (412, 310) is at
        // (12, 10).
        MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, Scale(control->rect.left, dpi));
        EXPECT_EQ(r.top, Scale(control->rect.top, dpi));
        // Labels may grow to their text; the combo box's own height is the system's.
        if (control->kind == app::ControlKind::Label) {
            EXPECT_GE(r.right - r.left, Scale(control->rect.width, dpi));
        } else {
            EXPECT_EQ(r.right - r.left, Scale(control->rect.width, dpi));
            if (control->kind != app::ControlKind::ComboBox) {
                EXPECT_EQ(r.bottom - r.top, Scale(control->rect.height, dpi));
            }
        }
    }
    EXPECT_EQ(SendMessageW(Control(form::cbMetall), CB_GETITEMHEIGHT, 0, 0),
              Scale(app::kMetalItemHeight, dpi));
    EXPECT_TRUE(GetWindowLongPtrW(Control(form::cbMetall), GWL_STYLE) & CBS_OWNERDRAWFIXED);
    EXPECT_TRUE(GetWindowLongPtrW(Control(form::edPogMass), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(Control(form::edMass), GWL_STYLE) & ES_READONLY);
}

// Moving to a monitor of another resolution: the system suggests the new frame, the window
// re-creates its fonts and re-places its controls.
TEST_F(Win32Window, FollowsAChangeOfResolution) {
    // 144 dpi is one and a half times the usual 96, so a length of 100 in the form becomes 150
    // pixels.
    constexpr UINT kDpi = 144;
    const RECT client{0, 0, Scale(app::kClientWidth, kDpi), Scale(app::kClientHeight, kDpi)};
    RECT suggested =
        WindowRectFor(client, static_cast<DWORD>(GetWindowLongPtrW(Main(), GWL_STYLE)), 0, kDpi);
    // The frame was worked out around a client area at (0, 0), so its own corner may lie at
    // negative coordinates. A left edge of -3 is moved by 10 + 3 = 13 and lands on 10.
    OffsetRect(&suggested, 10 - suggested.left, 20 - suggested.top);
    // Sent, not posted: the window has handled the change when the call returns, so the checks can
    // follow without a pump.
    SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi),
                 reinterpret_cast<LPARAM>(&suggested));

    // The frame is the system's to size (Wine keeps its own at 96 dpi), so only its place is
    // compared.
    RECT frame{};
    GetWindowRect(Main(), &frame);
    EXPECT_TRUE(EqualRect(&frame, &suggested));

    RECT r{};
    GetWindowRect(Control(form::btCalc), &r);
    MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, Scale(form::btCalc.rect.left, kDpi));
    EXPECT_EQ(r.right - r.left, Scale(form::btCalc.rect.width, kDpi));
    EXPECT_EQ(SendMessageW(Control(form::cbMetall), CB_GETITEMHEIGHT, 0, 0),
              Scale(app::kMetalItemHeight, kDpi));
    for (const app::Control* control : {&form::lbDiam, &form::lbResults}) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(*control), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        // A negative height asks for the size of the characters without the leading above them. At
        // 144 dpi a point is two pixels, so a font of 10 points would have the height -20.
        EXPECT_EQ(font.lfHeight, -MulDiv(app::kFontPoints, kDpi, 72)) << control->name;
        EXPECT_EQ(font.lfUnderline != 0, control->underlined) << control->name;
    }
}

TEST_F(Win32Window, NoLabelTextIsCutOrOverlapsItsControl) {
    for (const app::Control* control : app::kControls) {
        if (control->kind != app::ControlKind::Label)
            continue;
        SCOPED_TRACE(std::string(control->name));
        HWND label = Control(*control);
        const std::wstring text = WindowText(label);
        HDC dc = GetDC(label);
        // A fresh device context holds the system's default font, so the label's own must be
        // selected before measuring. The previous one goes back in before the context is released.
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(label, dc);
        RECT r{};
        GetClientRect(label, &r);
        EXPECT_GE(r.right, extent.cx);
        if (!control->labelFor.empty()) {
            const app::Control* named = nullptr;
            for (const app::Control* c : app::kControls)
                if (c->name == control->labelFor)
                    named = c;
            RECT labelRect{}, controlRect{}, overlap{};
            GetWindowRect(label, &labelRect);
            GetWindowRect(Control(*named), &controlRect);
            // Both rectangles are in screen coordinates and so can be compared directly. Edges
            // that merely touch do not count as an overlap.
            EXPECT_FALSE(IntersectRect(&overlap, &labelRect, &controlRect));
        }
    }
}

TEST_F(Win32Window, TabFollowsTheFormsOrderAndEachLabelPrecedesItsControl) {
    std::vector<HWND> expected, seen;
    for (const app::Control* control : app::TabOrder())
        expected.push_back(Control(*control));
    // The focus is noted before Tab is pressed, so as many presses as there are stops record the
    // whole round, and the last press has to lead back to the first stop.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(GetFocus());
        Key(VK_TAB);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GetFocus(), Control(form::edDiam)) << "Tab wraps round";
    KeyWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(GetFocus(), Control(form::btAlwaysOnTop)) << "Shift+Tab goes back";

    // Screen readers name a control by the label just before it in z-order.
    for (const app::Control* control : app::kControls) {
        // Controls without a label are passed over; for the others the window just before them
        // must be their label, so creating another control in between would break the name.
        if (const app::Control* label = app::LabelOf(*control)) {
            EXPECT_EQ(GetWindow(Control(*control), GW_HWNDPREV), Control(*label)) << control->name;
        }
    }
}

// What a screen reader reads: the system's accessible object of each edit, named by its label.
// Wine names a combo box by its selection where Windows takes the label, so the metal list is
// left to the z-order check above.
TEST_F(Win32Window, ScreenReadersNameEachEditByItsLabel) {
    for (const app::Control* control : app::kControls) {
        const app::Control* label = app::LabelOf(*control);
        if (!label || control->kind != app::ControlKind::Edit)
            continue;
        SCOPED_TRACE(std::string(control->name));
        IAccessible* accessible = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(Control(*control), OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&accessible)),
                  S_OK);
        VARIANT self{};
        // Asks for the edit itself, not for one of its child elements.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        accessible->get_accName(self, &name);
        // The call may succeed or fail without giving a name; the null pointer is then compared as
        // an empty text.
        EXPECT_EQ(std::wstring(name ? name : L""), Widen(label->text));
        SysFreeString(name);
        accessible->Release();
    }
}

// Uses keys alone and never sets the focus itself, so it also depends on the window starting in
// the diameter field and on Tab leading through wall and length. Enter must calculate without
// moving the focus out of the length field.
TEST_F(Win32Window, TypedInputsAndEnterGiveBothMasses) {
    Type("57");
    Key(VK_TAB);
    Type("3.5");
    Key(VK_TAB);
    Type("12");
    Key(VK_RETURN);
    EXPECT_EQ(Text(form::edPogMass), L"4.62");
    EXPECT_EQ(Text(form::edMass), L"55.4");
    EXPECT_EQ(GetFocus(), Control(form::edL));
}

TEST_F(Win32Window, EnterInTheMetalListCalculatesAndOnAButtonPressesThatButton) {
    TypeInto(form::edDiam, "57");
    TypeInto(form::edSt, "3.5");
    // The length was left empty, so there is just the mass per metre to look at after Enter.
    SetFocus(Control(form::cbMetall));
    Key(VK_RETURN);
    EXPECT_EQ(Text(form::edPogMass), L"4.62");

    // Tab to "?" (past btCalc, edMass, edPogMass) so that the dialog manager moves the default.
    SetFocus(Control(form::btCalc));
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), Control(form::btAbout));
    const SeenBox box = ExpectBox([&] { Key(VK_RETURN); });
    EXPECT_EQ(box.title, L"Information");
    // The result is still there, so Enter went to the focused button and did not disturb the
    // calculation made before.
    EXPECT_EQ(Text(form::edPogMass), L"4.62");

    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), Control(form::btAlwaysOnTop));
    Key(VK_RETURN);
    EXPECT_TRUE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// One row is one faulty set of inputs, the message it must give, the field that is emptied and the
// control that has the focus afterwards. Enter is pressed in the length field, since TypeInto goes
// there last, so a `focusAfter` of edDiam or edSt means that the window moved the focus itself.
struct InputErrorCase {
    const char* diameter;
    const char* wall;
    const char* length;
    std::string_view message;
    const app::Control* emptied;
    const app::Control* focusAfter; // the wall's syntax error leaves the focus where Enter was
};

class Win32WindowInputError : public Win32Window,
                              public testing::WithParamInterface<InputErrorCase> {};

TEST_P(Win32WindowInputError, ShowsTheErrorThenEmptiesTheFieldAndMovesTheFocus) {
    const InputErrorCase& c = GetParam();
    TypeInto(form::edDiam, c.diameter);
    TypeInto(form::edSt, c.wall);
    TypeInto(form::edL, c.length);
    const SeenBox box = ExpectBox([&] { Key(VK_RETURN); });
    EXPECT_EQ(box.title, L"Error");
    EXPECT_EQ(box.text, Widen(c.message));
    // LoadIconW gives the same shared handle for a system icon each time, so comparing handles is
    // enough to tell which icon the box shows.
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(Text(*c.emptied), L"");
    EXPECT_EQ(GetFocus(), Control(*c.focusAfter));
    EXPECT_EQ(Text(form::edPogMass), L"");
    EXPECT_EQ(Text(form::edMass), L"");
}

// The values sit on the edge of what is accepted: a comma where input takes the point, a trailing
// space, and a wall of 28.6, just over half the diameter of 57 (28.5).
INSTANTIATE_TEST_SUITE_P(
    EachCheck, Win32WindowInputError,
    testing::Values(
        InputErrorCase{"57,0", "3.5", "", calc::kDiameterSyntaxError, &form::edDiam, &form::edDiam},
        InputErrorCase{"57", "3.5 ", "12", calc::kWallSyntaxError, &form::edSt, &form::edL},
        InputErrorCase{"57", "28.6", "", calc::kWallTooThickError, &form::edSt, &form::edSt},
        InputErrorCase{"57", "3.5", "1,5", calc::kLengthSyntaxError, &form::edL, &form::edL}));

TEST_F(Win32Window, ChangeHandlersEmptyStaleResults) {
    Calculate57By35By12();
    TypeInto(form::edL, "2");
    EXPECT_EQ(Text(form::edPogMass), L"4.62") << "the length leaves the mass per metre";
    EXPECT_EQ(Text(form::edMass), L"");

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other: the wall is changed with the diameter already at 58, and
    // the metal with the wall at 3. The length stays at 2 throughout, so there is a total to be
    // emptied in each round.
    const Change changes[] = {
        {"diameter", [&] { TypeInto(form::edDiam, "58"); }},
        {"wall", [&] { TypeInto(form::edSt, "3"); }},
        {"metal picked with the keyboard",
         [&] {
             SetFocus(Control(form::cbMetall));
             Key(VK_DOWN);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        SetFocus(Control(form::edDiam));
        Key(VK_RETURN);
        // Both results must be on screen before the change; otherwise finding them empty
        // afterwards would prove nothing.
        ASSERT_NE(Text(form::edPogMass), L"");
        ASSERT_NE(Text(form::edMass), L"");
        change.make();
        EXPECT_EQ(Text(form::edPogMass), L"");
        EXPECT_EQ(Text(form::edMass), L"");
    }
    // The arrow key really picked the next metal, so the last round tested a change and not a key
    // without effect.
    EXPECT_EQ(Metal(), 1);
}

TEST_F(Win32Window, ResultsCanBeSelectedButNotEdited) {
    Calculate57By35By12();
    SetFocus(Control(form::edPogMass));
    SendMessageW(Control(form::edPogMass), EM_SETSEL, 0, -1);
    // With the whole text selected, a field open to editing would now show "9" in place of the
    // result.
    Type("9");
    EXPECT_EQ(Text(form::edPogMass), L"4.62");
    DWORD start = 0, end = 0;
    SendMessageW(Control(form::edPogMass), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // The selection still covers the four characters of "4.62", so the rejected key did not undo
    // it either.
    EXPECT_EQ(end - start, 4u);
}

TEST_F(Win32Window, HintsOnExactlyThreeControlsShownAlways) {
    HWND hints = Hints();
    ASSERT_TRUE(hints);
    EXPECT_TRUE(GetWindowLongPtrW(hints, GWL_STYLE) & TTS_ALWAYSTIP);
    ASSERT_EQ(SendMessageW(hints, TTM_GETTOOLCOUNT, 0, 0), 3);
    // The count and the texts work together: this loop goes over the controls with and without a
    // hint, and the count of three rules out a tool registered for something else.
    for (const app::Control* control : app::kControls) {
        SCOPED_TRACE(std::string(control->name));
        EXPECT_EQ(HintOf(*control), Widen(control->hint));
    }
}

TEST_F(Win32Window, FaultIsReportedUnderTheProgramsTitleAndLeavesTheResults) {
    Calculate57By35By12();
    TypeInto(form::edL, "1e4932"); // the total overflows
    const SeenBox box = ExpectBox([&] { Key(VK_RETURN); });
    // A fault in the calculation comes under the name of the running program, here the test's own,
    // while a wrong input comes under "Error".
    EXPECT_EQ(box.title, L"win32_window_test");
    EXPECT_EQ(box.text, L"Floating point overflow.");
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_HAND));
    EXPECT_TRUE(IsWindow(Main()));
    // Editing the length had already emptied the total but not the mass per metre, and the failed
    // calculation writes neither. Unlike after an input error, the text that caused the fault
    // stays in its field.
    EXPECT_EQ(Text(form::edPogMass), L"4.62");
    EXPECT_EQ(Text(form::edMass), L"");
    EXPECT_EQ(Text(form::edL), L"1e4932");
    TypeInto(form::edL, "12"); // the window goes on working
    Key(VK_RETURN);
    EXPECT_EQ(Text(form::edMass), L"55.4");
}

TEST_F(Win32Window, InformationFromTheButtonAndF1ChangesNothing) {
    Calculate57By35By12();
    // CB_SETCURSEL does not notify the parent window, so the results for carbon steel stay beside
    // the other metal. In this mixed state a recalculation or a change handler set off by the
    // information box would show in the checks below.
    SendMessageW(Control(form::cbMetall), CB_SETCURSEL, 1, 0);
    SetFocus(Control(form::edSt));
    // Two ways to the same box: the posted click is handled in ExpectBox's pump, whereas Key pumps
    // by itself and returns when the box is closed.
    for (const auto& show : std::vector<std::function<void()>>{
             [&] { PostMessageW(Control(form::btAbout), BM_CLICK, 0, 0); }, [&] { Key(VK_F1); }}) {
        const SeenBox box = ExpectBox(show);
        EXPECT_EQ(box.title, L"Information");
        EXPECT_EQ(box.text, Widen(app::InformationText()));
        EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_INFORMATION));
        EXPECT_EQ(Text(form::edPogMass), L"4.62");
        EXPECT_EQ(Text(form::edMass), L"55.4");
        EXPECT_EQ(Metal(), 1);
    }
}

// The box appears centred; moved aside, it stays there when the user switches to another window and
// back.
TEST_F(Win32Window, AMovedBoxStaysWhereTheUserPutIt) {
    RECT moved{}, afterSwitch{};
    ExpectBox([&] { Key(VK_F1); },
              [&](HWND box) {
                  GetWindowRect(box, &moved);
                  OffsetRect(&moved, -40, -30);
                  SetWindowPos(box, nullptr, moved.left, moved.top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                  // The other window belongs to this thread as well, because SetActiveWindow and
                  // GetActiveWindow work on the windows of the calling thread.
                  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0,
                                               50, 50, nullptr, nullptr, nullptr, nullptr);
                  SetActiveWindow(other);
                  EXPECT_EQ(GetActiveWindow(), other);
                  // The box has to be active again before this function returns: InspectBox then
                  // posts Esc to the focused control, which must be one of the box's.
                  SetActiveWindow(box);
                  EXPECT_EQ(GetActiveWindow(), box);
                  GetWindowRect(box, &afterSwitch);
                  DestroyWindow(other);
              });
    EXPECT_TRUE(EqualRect(&moved, &afterSwitch))
        << "moved to " << moved.left << "," << moved.top << ", found at " << afterSwitch.left << ","
        << afterSwitch.top;
}

TEST_F(Win32Window, ToggleSwitchesTopmostAndKeepsEveryText) {
    Calculate57By35By12();
    auto click = [&] {
        // Starting from the length field makes the later check meaningful: the focus found in the
        // diameter field was put there by the toggle.
        SetFocus(Control(form::edL));
        SendMessageW(Control(form::btAlwaysOnTop), BM_CLICK, 0, 0);
        Pump();
    };
    RECT before{};
    GetWindowRect(Main(), &before);

    click();
    EXPECT_TRUE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(HintOf(form::btAlwaysOnTop), Widen(app::kClearOnTopHint));
    EXPECT_EQ(GetFocus(), Control(form::edDiam));
    // The toggle sets the metal back to the first one. That one was already chosen here, so
    // nothing changed and the results may stay.
    EXPECT_EQ(Text(form::edPogMass), L"4.62") << "carbon steel stays: results kept";
    EXPECT_EQ(Text(form::edMass), L"55.4");

    // Stainless steel with its results: switching back to carbon steel empties them.
    SetFocus(Control(form::cbMetall));
    Key(VK_DOWN);
    Key(VK_RETURN);
    // The other metal gives 4.56 in place of 4.62, so results left standing after the switch back
    // would be wrong for the metal shown.
    ASSERT_EQ(Text(form::edPogMass), L"4.56");
    click();
    EXPECT_FALSE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(HintOf(form::btAlwaysOnTop), Widen(app::kSetOnTopHint));
    EXPECT_EQ(Metal(), 0);
    EXPECT_EQ(Text(form::edPogMass), L"");
    EXPECT_EQ(Text(form::edMass), L"");
    EXPECT_EQ(GetFocus(), Control(form::edDiam));

    EXPECT_EQ(Text(form::edDiam), L"57");
    EXPECT_EQ(Text(form::edSt), L"3.5");
    EXPECT_EQ(Text(form::edL), L"12");
    EXPECT_EQ(WindowText(Control(form::btAlwaysOnTop)), L"|");
    RECT after{};
    GetWindowRect(Main(), &after);
    // Neither the place nor the size of the window may change when it goes topmost and back.
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(Win32Window, EscIsIgnoredAndCtrlQCloses) {
    Calculate57By35By12();
    SetFocus(Control(form::edDiam));
    Key(VK_ESCAPE);
    ASSERT_TRUE(IsWindow(Main()));
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_EQ(Text(form::edDiam), L"57");
    EXPECT_EQ(Text(form::edPogMass), L"4.62");

    // Kept in a variable because the question afterwards is whether this very window is gone,
    // whatever Main() returns by then.
    const HWND main = Main();
    KeyWith(VK_CONTROL, 'Q');
    EXPECT_FALSE(IsWindow(main));
}

// The decimal symbol of the user's regional settings, read at start and again when the settings
// change; input keeps the point.
TEST(Win32WindowLocale, ResultsFollowTheRegionalDecimalSymbol) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    wchar_t stored[8] = {};
    DWORD size = sizeof stored;
    // Checks that the new symbol has reached the user's settings in the registry before a window
    // is made, so that a wrong result below cannot come from a setting that was not stored.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal",
                           RRF_RT_REG_SZ, nullptr, stored, &size),
              ERROR_SUCCESS);
    ASSERT_STREQ(stored, L",");

    // Sets the point again when the test ends, also when a later ASSERT leaves it early. Declared
    // before the window, it is destroyed after it.
    struct Restore {
        ~Restore() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."); }
    } restore;
    TfmMain window(GetModuleHandleW(nullptr));
    window.Show(SW_SHOWNORMAL);
    auto control = [&](const app::Control& c) {
        return GetDlgItem(window.Handle(), TfmMain::ControlId(c));
    };
    using Results = std::pair<std::wstring, std::wstring>;
    // BM_CLICK is sent, so the button's handler has finished when the call returns and the results
    // can be read without a pump.
    auto calculate = [&] {
        SendMessageW(control(form::btCalc), BM_CLICK, 0, 0);
        return Results{WindowText(control(form::edPogMass)), WindowText(control(form::edMass))};
    };
    SetWindowTextW(control(form::edDiam), L"57");
    SetWindowTextW(control(form::edSt), L"3.5");
    SetWindowTextW(control(form::edL), L"12");
    EXPECT_EQ(calculate(), (Results{L"4,62", L"55,4"}));

    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."));
    // Windows announces a change of the regional settings with the text "intl". The same three
    // inputs are then calculated again, so the decimal symbol is the one thing that may differ.
    SendMessageW(window.Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(calculate(), (Results{L"4.62", L"55.4"}));
}

// A window the system refuses to make, as it does when the desktop's resources run out: the start
// fails inside the window's construction, at the main window itself or at one of its controls.
const wchar_t* refusedClass = nullptr;
// A CBT hook is asked before a window is finished, and a result other than 0 makes its creation
// fail. The name to refuse comes from `refusedClass`, as a hook gets no data of the caller's. The
// error report can still open, since a message box needs neither of the two classes refused in
// these tests.
LRESULT CALLBACK RefuseWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t className[16] = {};
        // The window's handle can already be asked for its class at this point, though it has not
        // received its first message yet.
        GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
        // Window class names do not depend on case, so "EDIT" must also match a class reported as
        // "Edit".
        if (lstrcmpiW(className, refusedClass) == 0)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Should the window come up after all, it is closed, so that the loop it runs ends the test.
void CALLBACK CloseAWindowThatCameUp(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND window = FindThreadWindow(L"TfmMain"))
        PostMessageW(window, WM_CLOSE, 0, 0);
}

struct RefusedWindow {
    const wchar_t* className;
    const wchar_t* report;
};

class Win32WindowStart : public testing::TestWithParam<RefusedWindow> {};

// The general error report says why, the program ends with a failure status and no window, and
// fmMain names no window.
TEST_P(Win32WindowStart, AFailedStartIsReportedAndEndsWithAFailureStatus) {
    MSG stray{}; // the requests to quit of earlier tests' windows, which no loop took
    // The filter takes out quit requests alone. One left in the queue would end the next message
    // loop at once, be it the program's or that of the report's box.
    while (PeekMessageW(&stray, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Must be set before the hook is in place, because the hook compares it with the class of each
    // window made from then on.
    refusedClass = GetParam().className;
    HHOOK refuse = SetWindowsHookExW(WH_CBT, RefuseWindows, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(refuse);
    seenBox = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, InspectBox);
    const UINT_PTR closer = SetTimer(nullptr, 0, 3000, CloseAWindowThatCameUp);
    // Returns once the program has ended. The report opens inside this call, where InspectBox
    // reads and closes it; `closer` gives a window that did appear three seconds before closing
    // it.
    const int status = RunProgram(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    KillTimer(nullptr, closer);
    KillTimer(nullptr, timer);
    // The hook is removed before the checks, so that a failing one cannot leave it behind to
    // refuse the windows of later tests.
    UnhookWindowsHookEx(refuse);
    EXPECT_TRUE(seenBox.shown) << "no report";
    EXPECT_TRUE(seenBox.closedByEsc);
    EXPECT_EQ(seenBox.title, L"win32_window_test");
    EXPECT_EQ(seenBox.text, GetParam().report);
    EXPECT_EQ(seenBox.icon, LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fmMain, nullptr) << "fmMain names a window that is gone";
    // Hidden windows are searched too, since a start that failed halfway may leave a window that
    // was not yet shown.
    EXPECT_FALSE(FindThreadWindow(L"TfmMain", false)) << "a window is left";
    MSG quit{};
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "a request to quit is left for the next loop";
}

INSTANTIATE_TEST_SUITE_P(Refused, Win32WindowStart,
                         testing::Values(RefusedWindow{L"TfmMain", L"CreateWindowExW failed."},
                                         RefusedWindow{L"EDIT",
                                                       L"CreateWindowExW failed for a control."}),
                         [](const testing::TestParamInfo<RefusedWindow>& info) {
                             // GoogleTest allows no spaces or punctuation in test names, so plain
                             // words are chosen by the first letter: T of "TfmMain" gives
                             // "MainWindow", E of "EDIT" gives "Control".
                             return info.param.className[0] == L'T' ? "MainWindow" : "Control";
                         });

// Keys as a keyboard sends them: through the system's input queue, and turned into characters by
// the layout of the X server Wine runs on (tests/russian-keyboard sets the Russian one, with
// NumLock on, for the ctest entry win32_window_keypad_ru).
struct KeypadKey {
    WORD key;
    WORD scanCode;
};
// The place in the table is the digit, so the order must stay 0 to 9: '7' - '0' is 7 and finds
// VK_NUMPAD7. The scan codes follow the rows of the keypad instead, with 7, 8 and 9 coming first.
constexpr KeypadKey kKeypad[] = {{VK_NUMPAD0, 0x52}, {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50},
                                 {VK_NUMPAD3, 0x51}, {VK_NUMPAD4, 0x4B}, {VK_NUMPAD5, 0x4C},
                                 {VK_NUMPAD6, 0x4D}, {VK_NUMPAD7, 0x47}, {VK_NUMPAD8, 0x48},
                                 {VK_NUMPAD9, 0x49}};
constexpr KeypadKey kKeypadDecimal{VK_DECIMAL, 0x53};
constexpr KeypadKey kTab{VK_TAB, 0x0F};
constexpr KeypadKey kEnter{VK_RETURN, 0x1C};

class Win32WindowKeypad : public Win32Window {
protected:
    // Sends the press and the release together; the two events differ just in the key-up flag.
    // SendInput returns how many events it put into the queue, and fewer than two means that the
    // input was blocked.
    void Press(KeypadKey key) {
        INPUT input[2] = {};
        for (INPUT& event : input) {
            event.type = INPUT_KEYBOARD;
            event.ki.wVk = key.key;
            event.ki.wScan = key.scanCode;
        }
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(2, input, sizeof(INPUT)), 2u);
        Pump();
    }
    // Digits and points on the keypad.
    void TypeOnKeypad(std::string_view text) {
        // `text` may hold digits and points and nothing else, since the table has no entry for
        // other characters.
        for (char c : text)
            Press(c == '.' ? kKeypadDecimal : kKeypad[c - '0']);
    }
};

TEST_F(Win32WindowKeypad, DecimalKeyTypesThePointUnderTheRussianLayout) {
    // What the key types under this layout before the window sees it: a comma.
    BYTE keys[256] = {};
    // The lowest bit is the toggle state, so this means NumLock is on without being held down.
    // With NumLock off the decimal key would be Delete.
    keys[VK_NUMLOCK] = 0x01;
    wchar_t typed[4] = {};
    // A result of 1 means exactly one character. Should the layout give a point by itself, the
    // test would pass without the window doing anything, so it stops here instead.
    ASSERT_EQ(ToUnicode(kKeypadDecimal.key, kKeypadDecimal.scanCode, keys, typed, 4, 0), 1);
    ASSERT_EQ(std::wstring(typed, 1), L",") << "not the Russian layout with NumLock on";
    SetKeyboardState(keys);

    // Input sent through the system goes to the foreground window, unlike the messages that Key
    // posts straight to a control.
    SetForegroundWindow(Main());
    Pump();
    ASSERT_EQ(GetFocus(), Control(form::edDiam));
    seenBox = {};
    // If a comma did get into a field, Enter would open the error box and its modal loop would
    // hold up the test; InspectBox closes it and keeps its text for the failure message below.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, InspectBox); // a comma's error box, closed
    TypeOnKeypad("57");
    Press(kTab);
    TypeOnKeypad("3.5");
    Press(kTab);
    TypeOnKeypad("1.5");
    Press(kEnter);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(seenBox.shown) << Narrow(seenBox.text);
    EXPECT_EQ(Text(form::edDiam), L"57");
    EXPECT_EQ(Text(form::edSt), L"3.5");
    EXPECT_EQ(Text(form::edL), L"1.5");

    wchar_t decimal[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    // Results use the symbol of the regional settings, while the inputs above keep the point: with
    // a comma set, the fields show 4,62 and 6,9. The total is 1.5 times 4.62, which is 6.93.
    EXPECT_EQ(Text(form::edPogMass), L"4" + std::wstring(decimal) + L"62");
    EXPECT_EQ(Text(form::edMass), L"6" + std::wstring(decimal) + L"9");

    // The comma key still types a comma.
    Type(",");
    EXPECT_EQ(Text(form::edL), L"1.5,");
}

} // namespace
