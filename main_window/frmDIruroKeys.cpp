#include "main_window/frmDIruro.h"

#include "core/Language.h"
#include "core/Program.h"
#include "core/SettingsStore.h"
#include "main_window/AboutBox.h"
#include "main_window/Eyedropper.h"
#include "main_window/FrameBox.h"
#include "main_window/Forms.h"
#include "main_window/InputCodes.h"
#include "main_window/PlatformServices.h"
#include "main_window/SkipOnFailure.h"
#include "main_window/UrlOpener.h"
#include "main_window/WindowOrder.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

// The keys, the system menu, stay-on-top and the window's own events.

void frmDIruro::Form_KeyUp(int KeyCode, int) {
    if (KeyCode == kKeyF1) {
        Services().urlOpener->Open(QUrl(QString::fromLatin1(kHomePageUrl)));
    } else if (KeyCode == kKeyEscape) {
        Forms::Unload(this);
    }
}

void frmDIruro::ExtendSystemMenu() {
    constexpr quint32 kByPositionDefault = kMenuByPosition | kMenuDefault;
    m_systemMenu = SystemMenu::StandardForFixedWindow(UseEnglish);
    m_systemMenu.AppendMenu(kByPositionDefault, kSysMenuAbout, Text(UiText::SystemMenuAbout));
    m_systemMenu.ModifyMenu(4, kByPositionDefault, kSysMenuHomePage,
                            Text(UiText::SystemMenuHomePage));
    m_systemMenu.ModifyMenu(5, ReadOnTop() ? kByPositionDefault | kMenuChecked : kByPositionDefault,
                            kSysMenuOnTop, Text(UiText::SystemMenuOnTop));
}

int frmDIruro::MainWindowProc(unsigned message, quint32 wParam) {
    if (message == kSysCommandMessage) {
        switch (wParam) {
        case kSysMenuAbout:
            ShowAbout();
            break;
        case kSysMenuHomePage:
            Form_KeyUp(kKeyF1, 0);
            break;
        case kSysMenuOnTop:
            SetOnTop(!ReadOnTop());
            break;
        default:
            break;
        }
    }
    return DefaultWindowProc(message, wParam);
}

int frmDIruro::DefaultWindowProc(unsigned message, quint32 wParam) {
    if (message != kSysCommandMessage) {
        return 0;
    }
    QWindow* native = windowHandle();
    switch (wParam) {
    case kSysRestore:
        showNormal();
        break;
    case kSysMove:
        if (native) {
            native->startSystemMove();
        }
        break;
    case kSysSize:
        if (native) {
            native->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        }
        break;
    case kSysMinimize:
        showMinimized();
        break;
    case kSysClose:
        close();
        break;
    default:
        break;
    }
    return 0;
}

void frmDIruro::ShowSystemMenu(const QPoint& globalPos) {
    if (m_systemMenuPopup) {
        m_systemMenuPopup->close();
    }
    m_systemMenuPopup = PopUpSystemMenu(m_systemMenu, this, globalPos, [this](quint32 id) {
        MainWindowProc(kSysCommandMessage, id);
    });
}

void frmDIruro::SetOnTop(bool on) {
    m_systemMenu.CheckMenuItem(kSysMenuOnTop, on ? kMenuChecked : 0);
    StoreSetting(SettingKey::OnTop, on ? QStringLiteral("-1") : QStringLiteral("0"));
    ApplyOnTop();
}

void frmDIruro::ApplyOnTop() {
    SkipOnFailure([&] { Services().windowOrder->SetOnTop(this, ReadOnTop()); });
}

void frmDIruro::ShowAbout() {
    const QString text =
        QStringLiteral("%1 version %2\n%3")
            .arg(QString::fromLatin1(kProgramTitle), QString::fromLatin1(kVersionText),
                 QString::fromLatin1(kHomePageUrl));
    Services().aboutBox->Show(this, QString::fromLatin1(kProgramTitle), text, windowIcon());
}

// --- Events -----------------------------------------------------------------------------------

bool frmDIruro::event(QEvent* event) {
    // Coming back from another program changes nothing here, and a refresh
    // would lose a hue kept through black or white.
    if (event->type() == QEvent::WindowActivate && m_focusWasOtherOwnWindow) {
        Form_Activate();
    }
    return Form::event(event);
}

void frmDIruro::NoteFocusWindow(QWindow* window) {
    // This window's own turn is left out: it may come before or after its
    // activation, which asks where the focus was before. A closed window of the
    // program goes without a signal, so the last one told counts.
    if (window == nullptr || window != windowHandle()) {
        m_focusWasOtherOwnWindow = window != nullptr;
    }
}

void frmDIruro::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // The first showing counts as an activation even where no window manager
    // activates the window.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Form_Activate();
    }
}

void frmDIruro::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
}

void frmDIruro::paintEvent(QPaintEvent* event) {
    // A paint below other controls alone leaves the bar as it is.
    if (event->region().intersects(LuminanceBarRect())) {
        QPainter painter(this);
        DrawLuminanceBar(painter);
    }
    ApplyOnTop();
}

bool frmDIruro::IsSystemMenuKey(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Space && mods == Qt::AltModifier) ||
           (event.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

void frmDIruro::NoteKeyPress(const QKeyEvent& event) {
    if (!event.isAutoRepeat()) {
        m_keysDown.insert(KeyIdentity(event));
    }
}

int frmDIruro::KeyIdentity(const QKeyEvent& event) {
    // The key as the hardware names it where the platform tells: with a
    // modifier let go first, the release's character may differ from the press's.
    return event.nativeScanCode() != 0 ? -int(event.nativeScanCode()) : event.key();
}

void frmDIruro::keyPressEvent(QKeyEvent* event) {
    // Not noted: the Esc that cancels a pick must not close the program on its release.
    if (m_eyedropper->HandleKey(*event)) {
        return;
    }
    NoteKeyPress(*event);
    if (HandleControlKey(this, *event)) {
        return;
    }
    if (IsSystemMenuKey(*event)) {
        ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    Form::keyPressEvent(event);
}

void frmDIruro::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKeyRelease(this, event)) {
        Form::keyReleaseEvent(event);
    }
}

bool frmDIruro::HandleKeyRelease(QObject* watched, QKeyEvent* event) {
    // An auto-repeated key releases only once, at its end.
    if (event->isAutoRepeat()) {
        return false;
    }
    // A release whose press went elsewhere is not this window's: the Esc that
    // closed a pop-up menu must not close the program.
    if (!m_keysDown.remove(KeyIdentity(*event))) {
        return false;
    }
    const int keyCode = KeyCodeOf(*event);
    const int shift = ShiftStateOf(event->modifiers());
    Form_KeyUp(keyCode, shift);
    if (IsUnloading()) {
        return true;
    }
    for (int i = 0; i < int(ui.dTex.size()); ++i) {
        if (ui.dTex[i] != nullptr && watched == ui.dTex[i]) {
            dTex_KeyUp(i, keyCode, shift);
        }
    }
    return true;
}

void frmDIruro::contextMenuEvent(QContextMenuEvent* event) {
    // Only the free background and the frames' own surface show the menu.
    QWidget* target = childAt(event->pos());
    if (event->reason() == QContextMenuEvent::Mouse &&
        (target == nullptr || qobject_cast<FrameBox*>(target) != nullptr)) {
        ShowSystemMenu(event->globalPos());
        return;
    }
    event->ignore();
}

bool frmDIruro::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (m_eyedropper->HandleKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        NoteKeyPress(*static_cast<QKeyEvent*>(event));
        // Before the system menu: Shift+F10 on a picture opens its own menu.
        if (HandleControlKey(watched, *static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (IsSystemMenuKey(*static_cast<QKeyEvent*>(event))) {
            ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
            return true;
        }
        break;
    case QEvent::Wheel:
        if (HandleWheel(watched, *static_cast<QWheelEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::KeyRelease:
        // The window's handling comes first; the control then has its own,
        // and a release it ignores finds its key already handled up the chain.
        HandleKeyRelease(watched, static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}
