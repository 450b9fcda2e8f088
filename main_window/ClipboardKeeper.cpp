/*
 * Keeps copied text available after the program ends. On exit, KeepClipboardAfterExit checks that
 * this process owns text on the clipboard and that no clipboard manager will take it. If none
 * will, StartClipboardKeeper relaunches this executable, detached, with the hidden option and the
 * text, and that child serves it through RunClipboardKeeper.
 */
#include "main_window/ClipboardKeeper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// Interns the atom with only_if_exists set, so a selection name no client has used yields
// XCB_ATOM_NONE and false without asking for an owner.
bool SelectionHasOwner(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name), nullptr),
        &std::free);
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

// False whenever there is no usable X11 connection, as under Wayland or without a QGuiApplication,
// so the caller then starts a keeper.
bool ClipboardManagerRuns() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr || xcb_connection_has_error(connection)) {
        return false;
    }
    return SelectionHasOwner(connection, "CLIPBOARD_MANAGER");
}

bool StartClipboardKeeper(const QString& text) {
    QProcess keeper;
    keeper.setProgram(QCoreApplication::applicationFilePath());
    // The text travels as a command-line argument, e.g. --serve-clipboard followed by the copied
    // string.
    keeper.setArguments(
        {QStringLiteral("--%1").arg(QString::fromLatin1(kServeClipboardOption)), text});
    // The keeper must not hold the caller's output open: `$(tintel --pick)`
    // would wait for it.
    keeper.setStandardInputFile(QProcess::nullDevice());
    keeper.setStandardOutputFile(QProcess::nullDevice());
    keeper.setStandardErrorFile(QProcess::nullDevice());
    return keeper.startDetached();
}

void KeepClipboardAfterExit() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard()) {
        return;
    }
    const QMimeData* data = clipboard->mimeData();
    // Images and other non-text data are not kept, and nothing is started when a manager will take
    // the clipboard over.
    if (data == nullptr || !data->hasText() || ClipboardManagerRuns()) {
        return;
    }
    StartClipboardKeeper(data->text());
}

int RunClipboardKeeper(const QString& text) {
    // Out of the caller's session, so that closing its terminal leaves the
    // keeper running.
    ::setsid();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Quits once another program takes the Clipboard mode over; changes to other modes leave the
    // keeper running.
    QObject::connect(clipboard, &QClipboard::changed, clipboard,
                     [clipboard](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) {
                             QCoreApplication::quit();
                         }
                     });
    clipboard->setText(text);
    // Exit code 1 only when setText neither made this process the owner nor left the same text
    // readable.
    if (!clipboard->ownsClipboard() && clipboard->text() != text) {
        return 1;
    }
    return QGuiApplication::exec();
}
