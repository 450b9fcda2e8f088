#include "main_window/PlatformChoice.h"

#include <QtGlobal>

#include <cstring>

bool IsWaylandSession(const SessionFacts& facts) {
    return facts.sessionType.compare("wayland", Qt::CaseInsensitive) == 0 ||
           !facts.waylandDisplay.isEmpty();
}

QByteArray ChoosePlatform(const SessionFacts& facts) {
    if (facts.platformArgument || !facts.qpaPlatform.isEmpty()) {
        return {};
    }
    // Without an X display there is no XWayland to go to; Qt's own choice then
    // at least shows the window, and the eyedropper says that it cannot read.
    if (IsWaylandSession(facts) && !facts.x11Display.isEmpty()) {
        return QByteArrayLiteral("xcb");
    }
    return {};
}

SessionFacts CurrentSessionFacts(int argc, char** argv) {
    SessionFacts facts;
    facts.sessionType = qgetenv("XDG_SESSION_TYPE");
    facts.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    facts.x11Display = qgetenv("DISPLAY");
    facts.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    // QGuiApplication reads "-platform name" and "--platform name".
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            facts.platformArgument = true;
        }
    }
    return facts;
}

void ApplyPlatformChoice(int argc, char** argv) {
    const QByteArray platform = ChoosePlatform(CurrentSessionFacts(argc, argv));
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
}
