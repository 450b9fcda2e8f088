#include "app/FormWiring.h"

#include "collections/CDialog.h"
#include "collections/CollectionWindows.h"
#include "collections/SavedColorsCommands.h"
#include "main_window/Forms.h"
#include "main_window/PlatformServices.h"
#include "main_window/frmDIruro.h"
#include "tray/NotifyIcon.h"
#include "tray/trayIcon.h"

namespace {

// Without a tray host the window stays in the taskbar; an icon added anyway
// would turn up by itself once a host starts.
void MinimiseToTray(frmDIruro& main, const QString& tips, const QIcon& icon) {
    const NotifyIcon* tray = Services().notifyIcon.get();
    if (tray == nullptr || !tray->IsTrayAvailable()) {
        return;
    }
    Forms::Get<trayIcon>().iAdd(tips, icon);
    main.HideInTray();
}

} // namespace

FormWiring::FormWiring() {
    // Before the form's load handler runs, so that nothing it asks for is lost.
    connect(&Forms::Instance(), &Forms::loaded, this, &FormWiring::Connect);
    for (int i = 0; i < Forms::Count(); ++i) {
        Connect(Forms::Item(i));
    }
}

void FormWiring::Connect(Form* form) {
    if (auto* main = qobject_cast<frmDIruro*>(form)) {
        ConnectMainWindow(*main);
    } else if (auto* tray = qobject_cast<trayIcon*>(form)) {
        ConnectTray(*tray);
    }
}

void FormWiring::ConnectMainWindow(frmDIruro& main) {
    // Direct: the main window goes on only once the menu or dialog has closed.
    connect(&main, &frmDIruro::paletteMenuRequested, this, &PopUpPaletteMenu);
    connect(&main, &frmDIruro::swatchMenuRequested, this, &PopUpSwatchMenu);
    connect(&main, &frmDIruro::colorDialogRequested, this, [&main] { ShowColorAndApply(main); });
    connect(&main, &frmDIruro::trayIconRequested, this,
            [&main](const QString& tips, const QIcon& icon) { MinimiseToTray(main, tips, icon); });
}

void FormWiring::ConnectTray(trayIcon& tray) {
    connect(&tray, &trayIcon::saveColorRequested, this, &SaveCurrentColor);
    connect(&tray, &trayIcon::namedColorsRequested, this, &ShowNamedColors);
    connect(&tray, &trayIcon::savedColorsRequested, this, &ShowSavedColors);
    connect(&tray, &trayIcon::testWindowRequested, this, &ShowTestWindow);
    connect(&tray, &trayIcon::contrastWindowRequested, this, &ShowContrastWindow);
}
