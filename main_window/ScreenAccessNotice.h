#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class ScreenReader;

// A display server may refuse to let a program read the screen: native Wayland
// hands back nothing and XWayland often all black. Picking that would silently
// turn the current colour black, so the eyedropper asks here first and the user
// is told, once per run, that the screen cannot be read.
class ScreenAccessNotice {
public:
    // Judges the grab of one eyedropper tick. False when the screen cannot be
    // read: the notice has then been shown (the first time only) and the tick
    // keeps the current colour. An empty or all-black grab counts as refused
    // only where reading may be refused at all, and only when a grab of
    // `window` (which is never all black) fails the same way; that answer is
    // kept for the rest of the run.
    static bool Accept(const QImage& grab, ScreenReader& reader, const QWidget* window);

    // True on the Wayland platform, and on xcb within a Wayland session.
    static bool ReadingMayBeRefused();

    static QString Title();
    static QString Text(bool english);

    // Shows the notice; the real one is a message box that does not block, so
    // the eyedropper's timer and the mouse release still arrive.
    using Presenter =
        std::function<void(QWidget* owner, const QString& title, const QString& text)>;
    // Tests: another presenter (nullptr brings back the real one), a fixed
    // answer to ReadingMayBeRefused (nullopt: ask the platform), and a fresh
    // run's state.
    static void SetPresenter(Presenter presenter);
    static void SetReadingMayBeRefused(std::optional<bool> mayBeRefused);
    static void Reset();
};
