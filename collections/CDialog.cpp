#include "collections/CDialog.h"

#include "main_window/ColorLabel.h"
#include "main_window/PlatformServices.h"
#include "core/CustomColors.h"
#include "main_window/MsgBox.h"
#include "main_window/frmDIruro.h"

#include <QColorDialog>
#include <QSettings>

namespace {

class DialogColorChooser final : public ColorChooser {
public:
    std::optional<QColor> Choose(QWidget* owner, const QColor& initial) override {
        // The dialog writes Qt's own copy of the custom colours to QtProject.conf
        // in the user's configuration when it goes; the program keeps them in
        // CustomColors.ini only. No file can be made below /dev/null, and the
        // program keeps no settings of its own in the native format.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null"));
        QColorDialog dialog(initial, owner);
        // The desktop's own dialog may not show the sixteen custom colours.
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.selectedColor();
    }
};

} // namespace

std::shared_ptr<ColorChooser> DesktopColorChooser() {
    return std::make_shared<DialogColorChooser>();
}

qint32 ShowColorDialog(QWidget* owner, qint32 flags, COLORREF initial) {
    // Built afresh at every call: custom colours changed in a cancelled dialog
    // are forgotten.
    const std::array<QColor, kCustomColorCount> custom = CustomColors(ReadCustomColorBlock());
    for (int i = 0; i < kCustomColorCount; ++i) {
        QColorDialog::setCustomColor(CustomColorSlot(i), custom[i]);
    }
    const QColor start = (flags & CC_RGBINIT) ? ToQColor(initial) : QColor(Qt::black);
    ColorChooser* chooser = Services().colorDialog.get();
    const std::optional<QColor> chosen =
        chooser != nullptr ? chooser->Choose(owner, start) : std::nullopt;
    if (!chosen || !chosen->isValid()) {
        return -1;
    }
    std::array<QColor, kCustomColorCount> edited;
    for (int i = 0; i < kCustomColorCount; ++i) {
        edited[i] = QColorDialog::customColor(CustomColorSlot(i));
    }
    // Unsaved custom colours do not stop the chosen colour from being applied;
    // the user is told why they were not kept.
    QString error;
    if (!WriteCustomColorBlock(CustomColorBlockFromColors(edited), &error)) {
        ShowCriticalError(error);
    }
    const QColor rgb = chosen->toRgb();
    return qint32(PackRgb(rgb.red(), rgb.green(), rgb.blue()));
}

void ShowColorAndApply(frmDIruro& form) {
    const qint32 result = ShowColorDialog(&form, CC_RGBINIT | CC_FULLOPEN, PackRgb(CurrentColor));
    if (result == -1) {
        return;
    }
    CurrentColor = UnpackColorRef(result);
    form.doIt();
}
