#pragma once

#include <memory>

class QWidget;

// Keeps a window above all others, or lets it go back among them.
class WindowOrder {
public:
    virtual ~WindowOrder() = default;
    virtual bool IsOnTop(const QWidget* window) const = 0;
    // Changes nothing when the window already is as asked: this runs on every
    // paint, and a change of the window's flags would start another one.
    virtual void SetOnTop(QWidget* window, bool onTop) = 0;

};

/// The window manager's own: the stays-on-top hint.
std::shared_ptr<WindowOrder> DesktopWindowOrder();
