#pragma once

#include <QIcon>

// The program icon, for the window, the notification icon and the About box.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 128};

/// The icon with each of kProgramIconSizes. Needs a QGuiApplication.
QIcon ProgramIcon();
