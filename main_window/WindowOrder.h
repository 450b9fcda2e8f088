#pragma once

class QWidget;

// Keeps a window above all others, or lets it go back among them.
class WindowOrder {
public:
    virtual ~WindowOrder() = default;
    virtual bool IsOnTop(const QWidget* window) const = 0;
    // Changes nothing when the window already is as asked: this runs on every
    // paint, and a change of the window's flags would start another one.
    virtual void SetOnTop(QWidget* window, bool onTop) = 0;

    static WindowOrder& Current();
    // Puts another layer in place (tests); nullptr brings back the real one.
    static void Replace(WindowOrder* order);
};
