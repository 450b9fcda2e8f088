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
        box.exec();
    }
};

AboutBox* g_replacement = nullptr;

} // namespace

AboutBox& AboutBox::Current() {
    static MessageAboutBox real;
    return g_replacement ? *g_replacement : real;
}

void AboutBox::Replace(AboutBox* box) {
    g_replacement = box;
}
