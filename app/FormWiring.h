#pragma once

#include <QObject>

class Form;
class frmDIruro;
class trayIcon;

/// The one place where the forms' requests meet the windows and menus that
/// answer them: the main window's menus, colour dialog and tray icon, and the
/// tray form's menus that open the collection windows. Each form is connected
/// as it loads, for as long as this object lives.
class FormWiring : public QObject {
    Q_OBJECT
public:
    FormWiring();

private:
    void Connect(Form* form);
    void ConnectMainWindow(frmDIruro& main);
    void ConnectTray(trayIcon& tray);
};
