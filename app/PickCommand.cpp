#include "app/PickCommand.h"

#include "main_window/ClipboardKeeper.h"
#include "core/CodeFormats.h"
#include "app/CommandLine.h"
#include "core/Language.h"
#include "main_window/ScreenPick.h"
#include "core/SettingsStore.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

// How long the command waits for the keeper to hold the clipboard.
constexpr int kKeeperStartMs = 3000;

void PrintLine(std::FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool ClipboardHolds(const QString& text) {
    return QGuiApplication::clipboard()->text() == text;
}

// Waits, with the events going on, until the clipboard holds the text.
bool WaitForClipboard(const QString& text, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ClipboardHolds(text)) {
            return true;
        }
        QThread::msleep(10);
    }
    return ClipboardHolds(text);
}

// This process ends now, so a detached keeper goes on offering the text.
void KeepOnClipboard(const QString& text) {
    if (StartClipboardKeeper(text) && WaitForClipboard(text, kKeeperStartMs)) {
        return;
    }
    // At least while this process lives.
    QGuiApplication::clipboard()->setText(text);
    std::fputs("tintel: the clipboard keeper did not start; the text stays on the clipboard "
               "only until this command ends.\n",
               stderr);
}

void ShowCaptureFailure(const QString& message) {
    PrintLine(stderr, QStringLiteral("%1: %2").arg(QString::fromLatin1(kProgramCommand), message));
    // Started from a desktop shortcut there is no terminal to read it in.
    QMessageBox box(QMessageBox::Warning, Text(UiText::CaptureTitle), message, QMessageBox::Ok);
    box.exec();
}

} // namespace

int RunPickCommand(std::optional<int> format) {
    UseEnglish = GetSystemDefaultLangID() != 1049;
    int formatIndex = format.value_or(ReadFormat());
    // With no notation chosen in the window, print the most common one.
    if (formatIndex < 0 || formatIndex >= int(kCodeFormatNames.size())) {
        formatIndex = 0;
    }

    ScreenPick pick;
    QEventLoop loop;
    int exitCode = kExitCancelled;
    QObject::connect(&pick, &ScreenPick::picked, &loop, [&](RgbColor color) {
        const QString code = CodeTextOf(color, formatIndex);
        PrintLine(stdout, code);
        StoreColor(color);
        KeepOnClipboard(code);
        exitCode = kExitPicked;
        loop.quit();
    });
    QObject::connect(&pick, &ScreenPick::cancelled, &loop, [&] {
        exitCode = kExitCancelled;
        loop.quit();
    });
    QObject::connect(&pick, &ScreenPick::failed, &loop, [&](const QString& message) {
        ShowCaptureFailure(message);
        exitCode = kExitCaptureFailed;
        loop.quit();
    });
    pick.Start(formatIndex);
    loop.exec();
    return exitCode;
}
