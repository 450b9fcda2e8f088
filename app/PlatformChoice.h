#pragma once

#include "main_window/SessionFacts.h"

#include <QByteArray>

// The platform to ask Qt for, or empty to leave Qt's own choice: "xcb" on a
// Wayland session that offers XWayland, unless the user chose a platform.
QByteArray ChoosePlatform(const SessionFacts& facts);

// Sets QT_QPA_PLATFORM as ChoosePlatform says. Call before QApplication exists.
void ApplyPlatformChoice(int argc, char** argv);
