#include "Forms.h"
#include "frmDIruro.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The main window may be hidden while minimised to the tray; the program
    // ends when the last form is unloaded, not when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::Instance(), &Forms::allUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Ending the session unloads the main window as its close box would.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [] { Forms::Unload(Forms::Find(QString::fromLatin1(frmDIruro::kFormName))); });

    Forms::Get<frmDIruro>().show();
    const int result = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
