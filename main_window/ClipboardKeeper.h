#pragma once

#include <QString>

// The clipboard of X11 and Wayland lives in the program that offers it: once
// that program ends, what it copied is gone unless someone else takes it over.

// The hidden option the keeper is started with.
inline constexpr const char* kServeClipboardOption = "serve-clipboard";

/// Whether a clipboard manager takes the clipboard over from programs that
/// end (on X11, whether anyone owns the CLIPBOARD_MANAGER selection). Qt hands
/// the clipboard to it by itself when the application ends.
bool ClipboardManagerRuns();

/// Starts the detached keeper that offers the text on the clipboard until
/// another program takes the clipboard. Does not wait for it; false when it
/// could not be started.
bool StartClipboardKeeper(const QString& text);

/// On the way out: while this process owns the clipboard's text and no
/// clipboard manager will take it, leaves a keeper behind to serve it.
void KeepClipboardAfterExit();

/// The keeper's own run, started with the hidden --serve-clipboard option.
/// Needs a QGuiApplication; returns its exit code.
int RunClipboardKeeper(const QString& text);
