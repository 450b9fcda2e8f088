#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/FontConfigPreload.h"
#include "app/FormWiring.h"
#include "app/PickCommand.h"
#include "app/PlatformChoice.h"
#include "collections/CDialog.h"
#include "main_window/ClipboardKeeper.h"
#include "main_window/Forms.h"
#include "main_window/MsgBox.h"
#include "main_window/PlatformServices.h"
#include "main_window/frmDIruro.h"
#include "tray/NotifyIcon.h"

#include <QApplication>

namespace {

// The desktop's own message box, colour dialog and notification area; the
// layers below build the rest of the services themselves.
void InstallDesktopServices() {
    PlatformServices& services = Services();
    services.messageBox = DesktopMsgBox();
    services.colorDialog = DesktopColorChooser();
    services.notifyIcon = DesktopNotifyIcon();
}

// The main window and its event loop; returns the loop's exit code.
int RunMainWindow(QApplication& app) {
    // The main window may be hidden while minimised to the tray; the program
    // ends when the last form is unloaded, not when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::Instance(), &Forms::allUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Ending the session unloads the main window as its close box would.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [] { Forms::Unload(Forms::Find(QString::fromLatin1(frmDIruro::kFormName))); });
    FormWiring wiring;

    Forms::Get<frmDIruro>().show();
    const int result = QApplication::exec();
    // "Copy and close" is the usual way out: the copied code must outlive the program.
    KeepClipboardAfterExit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

} // namespace

int RunTintel(int argc, char* argv[]) {
    // --help and --version answer before Qt needs a display.
    const CommandLineResult command = HandleCommandLine(argc, argv);
    if (command.exitCode) {
        return *command.exitCode;
    }
    ApplyPlatformChoice(argc, argv);
    if (command.serveClipboard) {
        QGuiApplication keeper(argc, argv);
        return RunClipboardKeeper(*command.serveClipboard);
    }
    FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    fontConfig.Wait();
    InstallDesktopServices();
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TINTEL_APP_ID));
    if (command.pick) {
        return RunPickCommand(command.pickFormat);
    }
    return RunMainWindow(app);
}
