/*
 * Shows the About box as a modal QMessageBox built on the stack for each call, parented to the
 * given owner widget.
 */
#include "main_window/AboutBox.h"

#include <QMessageBox>

namespace {

class MessageAboutBox final : public AboutBox {
public:
    void Show(QWidget* owner, const QString& title, const QString& text,
              const QIcon& icon) override {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIconPixmap(icon.pixmap(32, 32));
        box.setStandardButtons(QMessageBox::Ok);
        // exec blocks until the box is closed, which is when Show returns.
        box.exec();
    }
};

} // namespace

std::shared_ptr<AboutBox> DesktopAboutBox() {
    return std::make_shared<MessageAboutBox>();
}
