#pragma once

#include <QByteArray>

// What decides the Qt platform Tintel starts on, and how the screen can be read.
struct SessionFacts {
    QByteArray sessionType;        // XDG_SESSION_TYPE
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    QByteArray x11Display;         // DISPLAY
    QByteArray qpaPlatform;        // QT_QPA_PLATFORM
    bool platformArgument = false; // -platform on the command line
};

// True on a Wayland session, where reading the screen needs XWayland.
bool IsWaylandSession(const SessionFacts& facts);

// The facts of this process: its environment and argv.
SessionFacts CurrentSessionFacts(int argc, char** argv);
