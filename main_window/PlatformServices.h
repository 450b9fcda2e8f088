#pragma once

#include <functional>
#include <memory>

class AboutBox;
class ColorChooser;
class MsgBox;
class NotifyIcon;
class ScreenCapture;
class ScreenReader;
class UrlOpener;
class WindowOrder;

/// What the program asks of the desktop, in one place. The quiet ones are the
/// desktop's from the start; the desktop's message box, colour dialog and
/// notification area are put in at start-up (app/), and until then none is
/// shown, so that a test without its fakes never waits on a modal box. A test
/// puts its fakes in instead.
struct PlatformServices {
    std::shared_ptr<WindowOrder> windowOrder;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<AboutBox> aboutBox;
    std::shared_ptr<MsgBox> messageBox;
    std::shared_ptr<ColorChooser> colorDialog;
    std::shared_ptr<NotifyIcon> notifyIcon;
    /// A reader of the display for the eyedropper; one per load of the window.
    std::function<std::unique_ptr<ScreenReader>()> screenReader;
    /// A still picture of the screen for the frozen picker; one per pick.
    std::function<std::unique_ptr<ScreenCapture>()> screenCapture;
};

/// The services in force.
PlatformServices& Services();
