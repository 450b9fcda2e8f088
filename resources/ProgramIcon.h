#pragma once

#include <QIcon>
#include <QString>

// The program icon from the program's resources, for the window, the
// notification icon and the About box.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 128};

/// The resource path of the icon drawn at that size (one of kProgramIconSizes).
QString ProgramIconPath(int size);

/// The icon with each of kProgramIconSizes. Needs a QGuiApplication.
QIcon ProgramIcon();
