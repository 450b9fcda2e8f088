// Starts a program and prints, in milliseconds, the time until a viewable
// top-level window with the given title exists on the X display; then, after
// one more second, the program's resident memory in kB. The program is killed
// afterwards. Usage: wait_mapped TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

static bool hasViewableWindowNamed(Display* display, Window window, const char* title, int depth) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            const bool match = std::strcmp(name, title) == 0;
            XFree(name);
            if (match) {
                return true;
            }
        }
    }
    if (depth == 0) {
        return false;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = hasViewableWindowNamed(display, children[i], title, depth - 1);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

static long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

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
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const Window root = DefaultRootWindow(display);
    double mappedMs = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (hasViewableWindowNamed(display, root, argv[1], 3)) {
            mappedMs = std::chrono::duration<double, std::milli>(
                           std::chrono::steady_clock::now() - start)
                           .count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    long rss = -1;
    if (mappedMs >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rss = residentKb(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld\n", mappedMs, rss);
    return mappedMs >= 0 ? 0 : 1;
}
