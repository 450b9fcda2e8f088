// Starts a program and prints, in milliseconds, the time until a viewable
// top-level window with the given title exists on the X display; then, after
// one more second, the program's resident memory in kB. The program is killed
// afterwards. Usage: wait_mapped TITLE PROGRAM [ARGS...]
//
// The window is found from the X server's own notifications, not by polling:
// a client that queries the server every few hundred microseconds competes
// with the program being measured for the server's time and made the figure
// swing by the length of a scheduler slice.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool IsViewableWithTitle(Display* display, Window window, const char* title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return false;
    }
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) {
        return false;
    }
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    return match;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0; // a window may be destroyed between its notification and our query
}

// Waits for the window; returns its time in ms after `start`, or -1.
double WaitForWindow(Display* display, const char* title, Clock::time_point start) {
    // Top-level windows are created as children of the root; a window manager
    // reparents them into frames and maps both. Every window created on the
    // root is watched for its own mapping, and every mapping re-checks them.
    std::vector<Window> watched;
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const auto deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            if (XPending(display) == 0) {
                continue;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
            watched.push_back(window);
            continue;
        }
        // The title may also come after the mapping.
        const bool titleChanged = event.type == PropertyNotify &&
                                  (event.xproperty.atom == XA_WM_NAME ||
                                   event.xproperty.atom == netWmName);
        if (event.type != MapNotify && !titleChanged) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        for (Window window : watched) {
            if (IsViewableWithTitle(display, window, title)) {
                return std::chrono::duration<double, std::milli>(now - start).count();
            }
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const double mappedMs = WaitForWindow(display, argv[1], start);
    long rss = -1;
    if (mappedMs >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rss = ResidentKb(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld\n", mappedMs, rss);
    return mappedMs >= 0 ? 0 : 1;
}
