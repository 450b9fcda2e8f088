#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <functional>

/// What the main window asks of parts of the program built on top of it (the
/// tray form's menus and icon, the colour dialog). The program fills these in
/// at start-up; each is read when it is needed, and one left empty does nothing.
struct MainWindowHooks {
    /// The palette menu and the swatch menu as pop-ups at a global position;
    /// each returns when its menu has closed.
    std::function<void(const QPoint& globalPos)> PopUpPaletteMenu;
    std::function<void(const QPoint& globalPos)> PopUpSwatchMenu;
    /// Shows the notification icon with this tip and picture; true when a
    /// notification area is there to show it.
    std::function<bool(const QString& tips, const QIcon& icon)> AddTrayIcon;
    /// The system colour dialog; a confirmed colour becomes the current one.
    std::function<void()> ShowColorDialog;
    /// A critical-stop message box: a failure the user must learn of, such as
    /// settings that could not be stored at exit.
    std::function<void(const QString& text)> ShowCriticalError;

    static MainWindowHooks& Current();
};
