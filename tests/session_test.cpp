// SPDX-License-Identifier: MIT
#include "centring.h"
#include "platform_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// Found by argument-dependent lookup: QPoint lives in the global namespace.
void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

struct PlatformCase {
    const char* what;
    Session session;
    bool xAnswers;
    std::optional<std::string> expected;
    bool probes; // whether the X server has to be asked at all
};

const PlatformCase kPlatformCases[] = {
    {"Wayland session with XWayland",
     {nullptr, ":0", "wayland-0", "wayland"},
     true,
     "xcb;wayland",
     true},
    {"Wayland display named outside a Wayland session",
     {nullptr, ":1", "wl-test", nullptr},
     true,
     "xcb;wayland",
     true},
    {"Wayland session type without a named display",
     {nullptr, ":0", nullptr, "wayland"},
     true,
     "xcb;wayland",
     true},
    {"an empty QT_QPA_PLATFORM is no choice",
     {"", ":0", "wayland-0", "wayland"},
     true,
     "xcb;wayland",
     true},
    {"X display set but no X server: native Wayland",
     {nullptr, ":0", "wayland-0", "wayland"},
     false,
     std::nullopt,
     true},
    {"no X display: native Wayland",
     {nullptr, nullptr, "wayland-0", "wayland"},
     true,
     std::nullopt,
     false},
    {"empty X display: native Wayland",
     {nullptr, "", "wayland-0", "wayland"},
     true,
     std::nullopt,
     false},
    {"the user's wayland wins",
     {"wayland", ":0", "wayland-0", "wayland"},
     true,
     std::nullopt,
     false},
    {"the user's xcb is left alone",
     {"xcb", ":0", "wayland-0", "wayland"},
     true,
     std::nullopt,
     false},
    {"the user's offscreen wins", {"offscreen", ":0", nullptr, nullptr}, true, std::nullopt, false},
    {"X session: Qt takes X anyway", {nullptr, ":0", nullptr, "x11"}, true, std::nullopt, false},
    {"empty Wayland display on X", {nullptr, ":0", "", "x11"}, true, std::nullopt, false},
    {"nothing at all", {}, false, std::nullopt, false},
};

TEST(PreferredPlatform, FollowsTheSession) {
    for (const PlatformCase& c : kPlatformCases) {
        SCOPED_TRACE(c.what);
        bool probed = false;
        const char* probedDisplay = nullptr;
        const auto platform = PreferredPlatform(c.session, [&](const char* display) {
            probed = true;
            probedDisplay = display;
            return c.xAnswers;
        });
        EXPECT_EQ(platform, c.expected);
        EXPECT_EQ(probed, c.probes);
        if (probed) {
            EXPECT_STREQ(probedDisplay, c.session.xDisplay);
        }
    }
}

TEST(XServerAnswers, NoServerNoAnswer) {
    // Display numbers this high are not in use, and the malformed names cannot connect at all.
    for (const char* display : {":4093", "unix:4094", ":", "not a display"}) {
        SCOPED_TRACE(display);
        EXPECT_FALSE(XServerAnswers(display));
    }
}

struct CentringCase {
    const char* what;
    QRect available;
    QSize client;
    QMargins frame; // left, top, right, bottom
    QPoint expected;
};

// Worked by hand: the frame's left edge is available.x + (available.width - frame width) / 2,
// rounded down, and the client area sits inside the frame by its left and top extents.
const CentringCase kCentringCases[] = {
    {"openbox's frame", {0, 0, 1280, 1024}, {223, 206}, {1, 20, 1, 1}, {528, 418}},
    {"a tall title bar and wide borders",
     {0, 0, 1280, 1024},
     {223, 206},
     {10, 47, 10, 10},
     {528, 427}},
    {"no frame", {0, 0, 1280, 1024}, {223, 206}, {}, {528, 409}},
    {"a panel at the top and one at the left",
     {64, 32, 1856, 1048},
     {223, 206},
     {1, 20, 1, 1},
     {880, 462}},
    {"even leftovers", {0, 0, 1280, 1024}, {224, 204}, {2, 20, 2, 0}, {528, 420}},
    {"wider and taller than the area", {0, 0, 200, 100}, {223, 206}, {1, 20, 1, 1}, {-12, -44}},
    {"second screen to the left", {-1280, 0, 1280, 1024}, {223, 206}, {}, {-752, 409}},
};

// Twice the frame's centre minus twice the area's: odd leftovers show as 1.
QPoint DoubledCentreOffset(const QRect& area, const QSize& client, const QMargins& frame,
                           const QPoint& clientTopLeft) {
    const int frameLeft = clientTopLeft.x() - frame.left();
    const int frameTop = clientTopLeft.y() - frame.top();
    const int frameWidth = client.width() + frame.left() + frame.right();
    const int frameHeight = client.height() + frame.top() + frame.bottom();
    return {2 * frameLeft + frameWidth - (2 * area.x() + area.width()),
            2 * frameTop + frameHeight - (2 * area.y() + area.height())};
}

TEST(CentredClientPosition, CentresTheFrameWithinHalfAPixel) {
    for (const CentringCase& c : kCentringCases) {
        SCOPED_TRACE(c.what);
        const QPoint position = CentredClientPosition(c.available, c.client, c.frame);
        EXPECT_EQ(position, c.expected);
        const QPoint offset = DoubledCentreOffset(c.available, c.client, c.frame, position);
        // Off by at most half a pixel, and always to the same side.
        EXPECT_TRUE(offset.x() == 0 || offset.x() == -1) << offset.x();
        EXPECT_TRUE(offset.y() == 0 || offset.y() == -1) << offset.y();
    }
}

} // namespace
