/*
 * The test window is a plain area whose back colour is set at load from the main window's swatch,
 * or from CurrentColor when the main window is missing. Whenever it is activated, it passes
 * activation to the named colours, saved colours, contrast and main windows in turn. Each of those
 * is skipped if it is not loaded, is unloading, or is hidden, disabled or minimised. The last
 * window activated ends on top, so the test window stays behind the tools.
 */
#include "collections/frmTest.h"

#include "collections/CollectionWindows.h"
#include "main_window/Forms.h"
#include "core/Language.h"
#include "main_window/PictureBox.h"
#include "main_window/frmDIruro.h"

#include <QEvent>

namespace {

// A window that is hidden (the main window in the notification area),
// minimised or disabled cannot take the focus and is passed over.
void SetFocusIfAble(const char* formName) {
    Form* form = Forms::Find(QString::fromLatin1(formName));
    // Any one of these conditions skips the window without affecting the others.
    if (form == nullptr || form->IsUnloading() || !form->isVisible() || !form->isEnabled() ||
        form->isMinimized()) {
        return;
    }
    // The window is raised as well as activated, so it also comes in front of this one.
    form->raise();
    form->activateWindow();
}

} // namespace

frmTest::frmTest() : Form(QString::fromLatin1(kFormName)) {
    setWindowTitle(Text(UiText::TestWindowCaption, true));
}

void frmTest::Form_Load() {
    if (!UseEnglish) {
        setWindowTitle(Text(UiText::TestWindowCaption));
    }
    setWindowIcon(MainWindowIcon());
    LoadWindowGeometry(*this, kTestWindowKeys);
    // The main window's swatch colour is preferred; CurrentColor is used only when that window is
    // not loaded.
    if (const Form* main = Forms::Find(QString::fromLatin1(frmDIruro::kFormName))) {
        SetBackColor(static_cast<const frmDIruro*>(main)->SwatchColor());
    } else {
        SetBackColor(PackRgb(CurrentColor));
    }
}

bool frmTest::event(QEvent* event) {
    // The base class handles the event first, and its result is returned unchanged.
    const bool handled = Form::event(event);
    if (event->type() == QEvent::WindowActivate) {
        Form_GotFocus();
    }
    return handled;
}

void frmTest::Form_GotFocus() {
    // The main window comes last, so when it can take the focus it ends active.
    SetFocusIfAble("frmColorName");
    SetFocusIfAble("sColor");
    SetFocusIfAble("frmContrast");
    SetFocusIfAble(frmDIruro::kFormName);
}

void frmTest::Form_Unload() {
    StoreWindowGeometryUnlessMinimised(*this, kTestWindowKeys);
}
