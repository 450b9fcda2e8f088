/*
 * Collects the environment variables and command-line flag that decide which Qt platform starts,
 * and judges from them whether the session is a Wayland one.
 */
#include "main_window/SessionFacts.h"

#include <QtGlobal>

#include <cstring>

bool IsWaylandSession(const SessionFacts& facts) {
    // Either signal is enough: a session type of "wayland" in any letter case, or any non-empty
    // WAYLAND_DISPLAY.
    return facts.sessionType.compare("wayland", Qt::CaseInsensitive) == 0 ||
           !facts.waylandDisplay.isEmpty();
}

SessionFacts CurrentSessionFacts(int argc, char** argv) {
    SessionFacts facts;
    facts.sessionType = qgetenv("XDG_SESSION_TYPE");
    facts.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    facts.x11Display = qgetenv("DISPLAY");
    facts.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    // QGuiApplication reads "-platform name" and "--platform name".
    for (int i = 1; i + 1 < argc; ++i) {
        // Only the flag's presence is kept, not the name after it; a "-platform" given as the last
        // argument has no name after it and is not counted, and with argc 0 argv is never read.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            facts.platformArgument = true;
        }
    }
    return facts;
}
