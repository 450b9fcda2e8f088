#pragma once

#include "tests/support/FormTestSupport.h"
#include "main_window/Forms.h"
#include "tray/NotifyIcon.h"
#include "main_window/WindowOrder.h"
#include "main_window/frmDIruro.h"
#include "tray/trayIcon.h"
#include "tests/support/TestServices.h"

#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QTimer>

#include <functional>

// The notification area as the program sees it: one icon per window and
// identifier, lost when the taskbar goes, as a real taskbar loses them.
class FakeNotifyIcon final : public NotifyIcon {
public:
    using Key = std::pair<WId, quint32>;
    ServiceSwap<std::shared_ptr<NotifyIcon>> lent{&PlatformServices::notifyIcon,
                                            Lent<NotifyIcon>(this)};

    bool Add(const NotifyIconData& data) override {
        adds.append(data);
        const Key key{data.hWnd, data.uID};
        if (!trayAvailable || data.hWnd == 0 || icons.contains(key)) {
            return false;
        }
        icons.insert(key, data);
        return true;
    }
    bool Delete(const NotifyIconData& data) override {
        deletes.append(data);
        return icons.remove(Key{data.hWnd, data.uID}) > 0;
    }
    bool IsTrayAvailable() const override { return trayAvailable; }

    void TaskbarGone() {
        trayAvailable = false;
        icons.clear();
    }
    void TaskbarBack() { trayAvailable = true; }
    // A mouse message over every icon shown, as the taskbar reports it.
    void MouseOverIcons(int mouseMessage) {
        const auto shown = icons.values();
        for (const NotifyIconData& icon : shown) {
            NotifyIcon::Deliver(icon, mouseMessage);
        }
    }

    bool trayAvailable = true;
    QMap<Key, NotifyIconData> icons;
    QList<NotifyIconData> adds;
    QList<NotifyIconData> deletes;
};

class FakeWindowOrder final : public WindowOrder {
public:
    ServiceSwap<std::shared_ptr<WindowOrder>> lent{&PlatformServices::windowOrder,
                                            Lent<WindowOrder>(this)};
    bool IsOnTop(const QWidget*) const override { return onTop; }
    void SetOnTop(QWidget*, bool top) override { onTop = top; }
    bool onTop = false;
};

// A window of the program that only notes its unload, with the forms still
// loaded at that moment, and can be made to fail there.
class StubWindow : public RecordingForm {
protected:
    explicit StubWindow(const char* name) : RecordingForm(QString::fromLatin1(name)) {}
    void Form_Unload() override {
        QStringList loaded;
        for (int i = 0; i < Forms::Count(); ++i) {
            loaded.append(Forms::Item(i)->FormName());
        }
        Log().append(FormName() + QStringLiteral(" (") + loaded.join(u',') + u')');
        FailUnloadIfAsked();
    }
};

// Stand-ins under the names of the collection windows.
struct NamedColorsStub final : StubWindow {
    static constexpr const char* kFormName = "frmColorName";
    NamedColorsStub() : StubWindow(kFormName) {}
};
struct SavedColorsStub final : StubWindow {
    static constexpr const char* kFormName = "sColor";
    SavedColorsStub() : StubWindow(kFormName) {}
};
struct TestWindowStub final : StubWindow {
    static constexpr const char* kFormName = "frmTest";
    TestWindowStub() : StubWindow(kFormName) {}
};

// What the main window does when it is minimised: the icon in, the window out.
inline trayIcon& MinimiseToTray(frmDIruro& main) {
    main.setWindowState(Qt::WindowMinimized);
    trayIcon& tray = Forms::Get<trayIcon>();
    tray.iAdd(QStringLiteral("Tintel"), main.windowIcon());
    main.hide();
    return tray;
}

// The items of a menu as their captions, "-" for a separator.
inline QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}

inline QStringList ObjectNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) {
        names.append(action->objectName());
    }
    return names;
}

// Runs `inside` once the next pop-up menu is open, then closes it without a choice.
inline void WhileNextMenuIsOpen(std::function<void(QWidget* popup)> inside) {
    QTimer::singleShot(0, [inside] {
        QWidget* popup = QApplication::activePopupWidget();
        inside(popup);
        if (popup != nullptr && QApplication::activePopupWidget() == popup) {
            popup->close();
        }
    });
}
