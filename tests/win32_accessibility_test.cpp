// SPDX-License-Identifier: MIT
// What screen readers are told of the Win32 window beyond the focus: the events it raises, as
// another process hooked on all processes sees them (tests/win32_event_probe.cpp, out of context
// as a reader is), and the toggle's state through MSAA. Keys and clicks go through the window's
// own message handling (tests/win32_driver.h); message boxes are closed with Esc.

#include "form.h"
#include "main.h"
#include "wide.h"
#include "win32_driver.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <versionhelpers.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace form = app::controls;

struct SeenEvent {
    std::string event;
    std::string windowClass;
    std::string name;
    std::string value;
    unsigned long state = 0;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    return fields;
}

std::wstring ProbePath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + L"win32_event_probe.exe";
}

// The probe in a process of its own, one for all the tests (each Wine start is slow where the
// processor is emulated), its lines read through a pipe while this thread's messages are pumped:
// the probe reads each object back from the window, which answers on this thread.
class EventProbe {
public:
    EventProbe() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0))
            return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring command =
            L"\"" + ProbePath() + L"\" " + std::to_wstring(GetCurrentProcessId());
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process_);
        CloseHandle(write);
        if (started_)
            ready_ = WaitForLine([](const std::string& line) { return line == "ready"; });
    }

    ~EventProbe() {
        if (started_) {
            PostThreadMessageW(process_.dwThreadId, WM_QUIT, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        if (read_)
            CloseHandle(read_);
    }

    bool Ready() const { return ready_; }

    // The events seen since the last call, once none has come for a while: Wine hands the probe
    // an event some time after it is raised.
    std::vector<SeenEvent> Settle(Win32Driver& driver) {
        ULONGLONG lastLine = GetTickCount64();
        while (GetTickCount64() - lastLine < kQuietMs) {
            const std::size_t before = lines_.size();
            ReadAvailable();
            driver.Pump();
            if (lines_.size() != before)
                lastLine = GetTickCount64();
        }
        std::vector<SeenEvent> events;
        for (; taken_ < lines_.size(); ++taken_) {
            // In the test's log: what a screen reader would have been told.
            std::printf("    seen: %s\n", lines_[taken_].c_str());
            const std::vector<std::string> fields = Split(lines_[taken_]);
            if (fields.size() != 5)
                continue;
            events.push_back(SeenEvent{fields[0], fields[1], fields[2], fields[3],
                                       std::stoul(fields[4], nullptr, 16)});
        }
        return events;
    }

private:
    static constexpr DWORD kPollMs = 20;
    static constexpr ULONGLONG kQuietMs = 1000;
    static constexpr DWORD kReadyMs = 30000;

    template <class Wanted> bool WaitForLine(Wanted wanted) {
        for (DWORD waited = 0; waited < kReadyMs; waited += kPollMs) {
            ReadAvailable();
            for (; taken_ < lines_.size(); ++taken_)
                if (wanted(lines_[taken_])) {
                    ++taken_;
                    return true;
                }
            Sleep(kPollMs);
        }
        return false;
    }

    void ReadAvailable() {
        DWORD available = 0;
        while (PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD read = 0;
            if (!ReadFile(read_, buffer, sizeof buffer, &read, nullptr) || read == 0)
                return;
            pending_.append(buffer, read);
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                std::string line = pending_.substr(0, end);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lines_.push_back(line);
                pending_.erase(0, end + 1);
            }
        }
    }

    HANDLE read_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    bool ready_ = false;
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
};

std::vector<SeenEvent> Only(const std::vector<SeenEvent>& events, const std::string& event) {
    std::vector<SeenEvent> kept;
    for (const SeenEvent& seen : events)
        if (seen.event == event)
            kept.push_back(seen);
    return kept;
}

// How this system lets the window announce: a UI Automation notification, which no WinEvent
// hook sees (Windows 10 1709 and later; Wine 8.0 has none), a live region (Windows 8 and later),
// or not at all.
bool AnnouncesThroughLiveRegion() {
    HMODULE automation =
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const bool notifications =
        automation && GetProcAddress(automation, "UiaRaiseNotificationEvent") != nullptr;
    return !notifications && IsWindows8OrGreater();
}

// The test command runs this test as Windows 10 and as Windows 7 and says which way it expects
// (TUBOLIN_ANNOUNCEMENTS: live-region or none), so that a run as the wrong system cannot pass
// unnoticed.
TEST(Win32AnnouncementWay, IsTheOneThisRunExpects) {
    const char* expected = std::getenv("TUBOLIN_ANNOUNCEMENTS");
    if (!expected)
        GTEST_SKIP() << "TUBOLIN_ANNOUNCEMENTS is not set";
    EXPECT_EQ(AnnouncesThroughLiveRegion() ? "live-region" : "none", std::string(expected));
}

// Closes each message box of this thread with Esc from inside its modal loop, and counts them.
int boxesClosed = 0;
void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindThreadWindow(L"#32770");
    if (!box || GetForegroundWindow() != box)
        return;
    ++boxesClosed;
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

class Win32Accessibility : public testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<TfmMain>(GetModuleHandleW(nullptr));
        driver_.Drive(window_.get());
        window_->Show(SW_SHOWNORMAL);
        driver_.Pump();
        ASSERT_TRUE(probe_ && probe_->Ready()) << "the event probe did not start";
        Settle();
    }

    void TearDown() override {
        window_.reset();
        driver_.Drive(nullptr);
        driver_.Pump();
    }

    HWND Control(const app::Control& control) const {
        return GetDlgItem(window_->Handle(), TfmMain::ControlId(control));
    }
    std::wstring Text(const app::Control& control) const { return WindowText(Control(control)); }

    void TypeInto(const app::Control& control, std::string_view utf8) {
        SetFocus(Control(control));
        SendMessageW(Control(control), EM_SETSEL, 0, -1);
        driver_.Key(VK_DELETE);
        driver_.Type(utf8);
    }

    // The live-region events a key or click set off, after the probe has seen all it will.
    std::vector<SeenEvent> LiveRegionEventsOf(const std::function<void()>& action) {
        Settle();
        action();
        return Only(Settle(), "live-region");
    }

    // What MSAA reports for the toggle, through the object the window hands out.
    std::pair<long, long> ToggleRoleAndState() {
        IAccessible* accessible = nullptr;
        if (AccessibleObjectFromWindow(Control(form::btAlwaysOnTop), OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&accessible)) != S_OK)
            return {0, 0};
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{}, state{};
        accessible->get_accRole(self, &role);
        accessible->get_accState(self, &state);
        accessible->Release();
        return {role.vt == VT_I4 ? role.lVal : 0, state.vt == VT_I4 ? state.lVal : 0};
    }

    static void SetUpTestSuite() { probe_ = new EventProbe; }
    static void TearDownTestSuite() {
        delete probe_;
        probe_ = nullptr;
    }

    std::vector<SeenEvent> Settle() { return probe_->Settle(driver_); }

    std::unique_ptr<TfmMain> window_;
    Win32Driver driver_;
    static EventProbe* probe_;
};

EventProbe* Win32Accessibility::probe_ = nullptr;

// Once per calculation that succeeds, the focus left where Enter was pressed; the total only when
// there is one.
TEST_F(Win32Accessibility, ResultsAreAnnouncedOnceWithTheirLabels) {
    const bool liveRegion = AnnouncesThroughLiveRegion();
    struct Case {
        const char* length;
        std::string sentence;
    };
    const Case cases[] = {
        {"12", "Масса погонного м., кг 4.62; Расчетная масса, кг 55.4"},
        {"", "Масса погонного м., кг 4.62"},
    };
    TypeInto(form::edDiam, "57");
    TypeInto(form::edSt, "3.5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TypeInto(form::edL, c.length);
        const std::vector<SeenEvent> announced =
            LiveRegionEventsOf([&] { driver_.Key(VK_RETURN); });
        EXPECT_EQ(Text(form::edPogMass), L"4.62");
        EXPECT_EQ(GetFocus(), Control(form::edL));
        if (!liveRegion) {
            EXPECT_TRUE(announced.empty()) << "a live region where the system has another way";
            continue;
        }
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].windowClass, "Static");
        EXPECT_EQ(announced[0].name, c.sentence);
    }
}

// An error box says what went wrong; nothing else is announced, before or after it closes.
TEST_F(Win32Accessibility, AFailedCalculationAnnouncesNothingBeyondItsBox) {
    TypeInto(form::edDiam, "abc");
    TypeInto(form::edSt, "3.5");
    boxesClosed = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseBox);
    const std::vector<SeenEvent> announced = LiveRegionEventsOf([&] { driver_.Key(VK_RETURN); });
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxesClosed, 1);
    EXPECT_EQ(Text(form::edDiam), L"");
    EXPECT_EQ(GetFocus(), Control(form::edDiam));
    EXPECT_TRUE(announced.empty()) << announced[0].name;
}

// The list is an owner-drawn list that keeps its entries' texts, so that what MSAA reads of it is
// the steel chosen; a choice by the keys tells readers so. (Wine's MSAA gives a combo box its
// selection as its name where Windows gives it as its value.)
TEST_F(Win32Accessibility, ChangingTheSteelByKeysTellsTheNewSteel) {
    EXPECT_TRUE(GetWindowLongPtrW(Control(form::cbMetall), GWL_STYLE) & CBS_HASSTRINGS);
    SetFocus(Control(form::cbMetall));
    for (const auto& [key, steel] : {std::pair{VK_DOWN, Narrow(Widen(app::kMetals[1]))},
                                     std::pair{VK_UP, Narrow(Widen(app::kMetals[0]))}}) {
        SCOPED_TRACE(steel);
        Settle();
        driver_.Key(static_cast<UINT>(key));
        const std::vector<SeenEvent> changes = Only(Settle(), "value");
        ASSERT_FALSE(changes.empty()) << "no value change";
        for (const SeenEvent& change : changes) {
            EXPECT_EQ(change.windowClass, "ComboBox");
            EXPECT_TRUE(change.value == steel || change.name == steel)
                << "name '" << change.name << "', value '" << change.value << "'";
        }
    }
}

// "|" is pressed while the window is on top, to MSAA and to the eye, and says so with the steel it
// selects once the focus is back in the diameter; its caption stays "|".
TEST_F(Win32Accessibility, TheToggleIsPressedWhileOnTopAndAnnouncesItsStateWithTheSteel) {
    const bool liveRegion = AnnouncesThroughLiveRegion();
    HWND toggle = Control(form::btAlwaysOnTop);
    const auto [role, state] = ToggleRoleAndState();
    EXPECT_EQ(role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_FALSE(state & STATE_SYSTEM_PRESSED);

    struct Step {
        const char* how;
        std::function<void()> press;
        bool onTop;
        std::string sentence;
    };
    const Step steps[] = {
        {"Space on the button",
         [&] {
             SetFocus(toggle);
             driver_.Key(VK_SPACE);
         },
         true, "Всегда наверху: включено. углеродистая сталь"},
        {"a click", [&] { driver_.Click(toggle); }, false,
         "Всегда наверху: выключено. углеродистая сталь"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        SetFocus(Control(form::cbMetall));
        driver_.Key(VK_DOWN); // stainless steel, which the toggle replaces
        Settle();
        step.press();
        const std::vector<SeenEvent> events = Settle();

        EXPECT_EQ(GetFocus(), Control(form::edDiam));
        EXPECT_EQ(SendMessageW(Control(form::cbMetall), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(WindowText(toggle), L"|");
        EXPECT_EQ(ToggleRoleAndState().second & STATE_SYSTEM_PRESSED,
                  step.onTop ? STATE_SYSTEM_PRESSED : 0);
        EXPECT_EQ((SendMessageW(toggle, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0, step.onTop)
            << "the look";

        const std::vector<SeenEvent> changes = Only(events, "state");
        const bool told = std::any_of(changes.begin(), changes.end(), [&](const SeenEvent& e) {
            return e.windowClass == "Button" &&
                   e.name == Narrow(Widen(app::kOnTopAccessibleName)) &&
                   ((e.state & STATE_SYSTEM_PRESSED) != 0) == step.onTop;
        });
        EXPECT_TRUE(told) << "no state change of the toggle seen from outside";
        const std::vector<SeenEvent> announced = Only(events, "live-region");
        if (!liveRegion) {
            EXPECT_TRUE(announced.empty());
            continue;
        }
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].name, step.sentence);
    }
}

} // namespace
