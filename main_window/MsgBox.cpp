#include "main_window/MsgBox.h"

#include "main_window/Forms.h"
#include "main_window/PlatformServices.h"
#include "core/Program.h"

#include <QMessageBox>

namespace {

class RealMsgBox final : public MsgBox {
public:
    void Show(QWidget* owner, Icon icon, const QString& text, const QString& title) override {
        QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information,
                        title, text, QMessageBox::Ok, owner);
        box.exec();
    }
};

void ShowBox(MsgBox::Icon icon, const QString& text) {
    // Over the main window: it stays loaded while any other window is, whereas
    // the window that reports may be on its way out.
    if (MsgBox* box = Services().messageBox.get()) {
        box->Show(Forms::Find(QStringLiteral("frmDIruro")), icon, text,
                  QString::fromLatin1(kProgramTitle));
    }
}

} // namespace

std::shared_ptr<MsgBox> DesktopMsgBox() {
    return std::make_shared<RealMsgBox>();
}

void ShowInformation(const QString& text) {
    ShowBox(MsgBox::Icon::Information, text);
}

void ShowCriticalError(const QString& text) {
    ShowBox(MsgBox::Icon::Critical, text);
}
