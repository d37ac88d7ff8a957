// SPDX-License-Identifier: MIT
// Starts a program and measures the wall time from its start until its top-level window is mapped
// and until that window shows text, and its resident memory at that moment. Meant for an X server
// of its own without a window manager (bench/startup sets one up).
//
// Usage: startup_watch PROGRAM [ARGUMENT...]
// Prints "MAP_MS TEXT_MS CPU_MS RSS_KIB" on one line; CPU_MS is the processor time the program's
// threads had used by the time it showed text, a figure that a busy machine disturbs less.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Qt creates its windows without a background, so until the program paints, a window shows the root
// window beneath it. A colour that no interface uses there tells unpainted pixels apart.
constexpr unsigned long kMarkerRgb = 0xFF00FF;
// Glyph stems reach this darkness in every channel; frames and backgrounds of the default style
// don't.
constexpr unsigned kDarkLevel = 0x60;
constexpr int kMinDarkPixels = 20;
constexpr auto kTimeout = std::chrono::seconds(30);
constexpr int kIdlePollMs = 50;

struct Measurement {
    double mapMs = 0;
    double textMs = 0;
    double cpuMs = 0;
    long rssKib = 0;
};

[[noreturn]] void Fail(const char* message) {
    std::fprintf(stderr, "startup_watch: %s\n", message);
    std::exit(1);
}

// Windows vanish and get unmapped under our feet; a failed request shows up as a missing reply.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Threads that have ended are no longer counted; Qt's start-up ones are still running then.
double CpuMs(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu)
            nanoseconds += onCpu;
    }
    return nanoseconds / 1e6;
}

class Watcher {
public:
    explicit Watcher(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        int errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase))
            Fail("the X server has no Damage extension");
        int major = 1;
        int minor = 1;
        XDamageQueryVersion(display_, &major, &minor);
        const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
        if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
            visual->blue_mask != 0xFF)
            Fail("the screen must be 24-bit true colour (Xvfb -screen 0 WxHx24)");
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSetWindowBackground(display_, root_, kMarkerRgb);
        XClearWindow(display_, root_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    Measurement Run(char* const argv[]) {
        // The child must not share our connection.
        fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
        start_ = Clock::now();
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0)
            Fail("cannot start the program");
        const std::optional<Measurement> measured = WaitForText();
        if (!exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!measured)
            Fail("the program showed no text in its window");
        return *measured;
    }

private:
    std::optional<Measurement> WaitForText() {
        const Clock::time_point deadline = start_ + kTimeout;
        while (Clock::now() < deadline && !ChildExited()) {
            bool repainted = false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                repainted |= Handle(event);
            }
            if (repainted && ShowsText())
                return Measurement{mapMs_, MsSince(start_), CpuMs(pid_), ResidentKib(pid_)};
            // Reading the image may have queued events that the socket no longer shows.
            if (XEventsQueued(display_, QueuedAlready) > 0)
                continue;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, kIdlePollMs);
        }
        return std::nullopt;
    }

    // True when the target window may now look different.
    bool Handle(const XEvent& event) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == root_) {
            // Tracked from creation on, so that no drawing after the map goes unseen.
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
            return false;
        }
        if (event.type == MapNotify && event.xmap.event == root_ && target_ == None &&
            !event.xmap.override_redirect && OwnedByChild(event.xmap.window)) {
            mapMs_ = MsSince(start_);
            target_ = event.xmap.window;
            XWindowAttributes attributes;
            XGetWindowAttributes(display_, target_, &attributes);
            width_ = attributes.width;
            height_ = attributes.height;
            return true;
        }
        if (event.type == damageEventBase_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            XDamageSubtract(display_, damage.damage, None, None);
            return damage.drawable == target_ && target_ != None;
        }
        return false;
    }

    bool OwnedByChild(Window window) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL,
                                             &type, &format, &count, &remaining, &data) == Success;
        bool owned = false;
        if (read && data && format == 32 && count == 1)
            owned = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data)) == pid_;
        if (data)
            XFree(data);
        return owned;
    }

    // Painted all over, with some dark text on it.
    bool ShowsText() const {
        XImage* image = XGetImage(display_, target_, 0, 0, width_, height_, AllPlanes, ZPixmap);
        if (!image)
            return false;
        long unpainted = 0;
        long dark = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
                if (pixel == kMarkerRgb)
                    ++unpainted;
                else if (((pixel >> 16) & 0xFF) < kDarkLevel &&
                         ((pixel >> 8) & 0xFF) < kDarkLevel && (pixel & 0xFF) < kDarkLevel)
                    ++dark;
            }
        XDestroyImage(image);
        return unpainted == 0 && dark >= kMinDarkPixels;
    }

    bool ChildExited() {
        exited_ = exited_ || waitpid(pid_, nullptr, WNOHANG) == pid_;
        return exited_;
    }

    Display* display_;
    Window root_;
    Atom pidAtom_ = None;
    int damageEventBase_ = 0;
    pid_t pid_ = 0;
    bool exited_ = false;
    Clock::time_point start_;
    Window target_ = None;
    int width_ = 0;
    int height_ = 0;
    double mapMs_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_watch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    XSetErrorHandler(IgnoreXError);
    Watcher watcher(display);
    const Measurement measured = watcher.Run(argv + 1);
    std::printf("%.2f %.2f %.2f %ld\n", measured.mapMs, measured.textMs, measured.cpuMs,
                measured.rssKib);
    XCloseDisplay(display);
    return 0;
}
