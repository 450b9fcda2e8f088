#include "main_window/WindowOrder.h"

#include <QWidget>
#include <QWindow>

namespace {

class StaysOnTopHint final : public WindowOrder {
public:
    bool IsOnTop(const QWidget* window) const override {
        return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }

    void SetOnTop(QWidget* window, bool onTop) override {
        if (IsOnTop(window) == onTop) {
            return;
        }
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        if (QWindow* native = window->windowHandle(); native && window->isVisible()) {
            // QWidget::setWindowFlags would hide the window and create it anew;
            // the native window takes the new hint while it stays mapped.
            window->overrideWindowFlags(flags);
            native->setFlags(flags);
            return;
        }
        const bool visible = window->isVisible();
        window->setWindowFlags(flags);
        if (visible) {
            window->show();
        }
    }
};

} // namespace

std::shared_ptr<WindowOrder> DesktopWindowOrder() {
    return std::make_shared<StaysOnTopHint>();
}
