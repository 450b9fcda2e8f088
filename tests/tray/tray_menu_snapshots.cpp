// Pops each menu of the tray form and saves what it shows as PNG, in English
// and in Russian, for a person to look at: tray_menu_snapshots <directory>.
#include "main_window/Forms.h"
#include "core/Language.h"
#include "tray/trayIcon.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Snapshot(QMenu* menu, const QString& path) {
    menu->popup(QPoint(20, 20));
    QCoreApplication::processEvents();
    const bool saved = menu->grab().save(path);
    menu->close();
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    // No saved colours file, so Saved Colors shows greyed.
    QTemporaryDir profile;
    qputenv("USERPROFILE", profile.path().toLocal8Bit());
    qputenv("HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const bool english : {true, false}) {
        UseEnglish = english;
        trayIcon& tray = Forms::Get<trayIcon>();
        tray.mOntop->setChecked(true);
        const QString suffix = english ? QStringLiteral("en") : QStringLiteral("ru");
        ok &= Snapshot(tray.TrIcMnu, out.filePath(QStringLiteral("TrIcMnu-%1.png").arg(suffix)));
        ok &= Snapshot(tray.mPalette, out.filePath(QStringLiteral("mPalette-%1.png").arg(suffix)));
        ok &=
            Snapshot(tray.mTestForm, out.filePath(QStringLiteral("mTestForm-%1.png").arg(suffix)));
        Forms::Unload(&tray);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ok ? 0 : 1;
}
