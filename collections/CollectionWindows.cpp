/*
 * Helpers the collection windows share. Two of them look up the main window by its form name and
 * do without it when none is found, two read and store a window's place and size under the
 * settings keys the caller passes, and the rest open a collection window through Forms::Get.
 */
#include "collections/CollectionWindows.h"

#include "main_window/Forms.h"
#include "main_window/InstalledFonts.h"
#include "resources/ProgramIcon.h"
#include "main_window/Twips.h"
#include "collections/frmColorName.h"
#include "collections/frmContrast.h"
#include "main_window/frmDIruro.h"
#include "collections/frmTest.h"
#include "collections/sColor.h"

QIcon MainWindowIcon() {
    if (const Form* main = Forms::Find(QString::fromLatin1(frmDIruro::kFormName))) {
        return main->windowIcon();
    }
    return ProgramIcon();
}

void RefreshMainWindow() {
    if (Form* main = Forms::Find(QString::fromLatin1(frmDIruro::kFormName))) {
        // The cast rests on the name: the form found under frmDIruro::kFormName is taken to be a
        // frmDIruro.
        static_cast<frmDIruro*>(main)->doIt();
    }
}

QFont PageFont() {
    // A web browser's default face is a serif one; the pages' tables are
    // sized for it, and a wide sans face would not fit them into their windows.
    return FontWithFallbacks({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                              QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman"),
                              QStringLiteral("DejaVu Serif")},
                             QFont::Serif);
}

void LoadWindowGeometry(Form& form, const GeometryKeys& keys) {
    // The screen size goes in so that the defaults for keys not yet stored can depend on it.
    const WindowGeometry g = ReadWindowGeometry(keys, ScreenSize());
    form.Move(g.left, g.top, g.width, g.height);
}

void StoreWindowGeometryUnlessMinimised(Form& form, const GeometryKeys& keys) {
    // Skipping a minimised window leaves the place and size it had when last shown normally in the
    // settings.
    if (form.isMinimized()) {
        return;
    }
    StoreWindowGeometry(keys, WindowGeometry{form.Left(), form.Top(), form.Width(), form.Height()});
}

void ShowSavedColors() {
    Forms::Get<sColor>().show();
}

void ShowNamedColors() {
    Forms::Get<frmColorName>().show();
}

void ShowTestWindow() {
    Forms::Get<frmTest>().show();
}

void ShowContrastWindow() {
    frmContrast& form = Forms::Get<frmContrast>();
    // Unlike the other three, it also raises and activates the window, so an already open contrast
    // window comes to the front.
    form.show();
    form.raise();
    form.activateWindow();
}

