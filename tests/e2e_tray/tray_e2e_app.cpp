// The program as main.cpp starts it, with the main window's minimise wired to
// the tray the way the main window does it: where a tray host runs, the icon
// in and the window hidden.
// Lets the end-to-end script drive the real notification icon before the main
// window does this itself.
#include "Forms.h"
#include "NotifyIcon.h"
#include "frmDIruro.h"
#include "trayIcon.h"

#include <QApplication>
#include <QEvent>

namespace {

class MinimiseToTray final : public QObject {
public:
    explicit MinimiseToTray(frmDIruro* main) : QObject(main), m_main(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_main && event->type() == QEvent::WindowStateChange &&
            m_main->isMinimized() && m_main->isVisible() &&
            NotifyIcon::Current().IsTrayAvailable()) {
            Forms::Get<trayIcon>().iAdd(QStringLiteral("Tintel"), m_main->windowIcon());
            m_main->hide();
        }
        return false;
    }

private:
    frmDIruro* m_main;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::Instance(), &Forms::allUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    frmDIruro& main = Forms::Get<frmDIruro>();
    main.installEventFilter(new MinimiseToTray(&main));
    main.show();
    const int result = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
