#include "app/PlatformChoice.h"

#include <QtGlobal>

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

void ApplyPlatformChoice(int argc, char** argv) {
    const QByteArray platform = ChoosePlatform(CurrentSessionFacts(argc, argv));
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
}
