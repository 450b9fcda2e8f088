#include "tray/NotifyIcon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

std::array<char, kTipSize> TipField(const QString& tip) {
    QByteArray bytes = tip.toLocal8Bit();
    // What follows a NUL of the text's own would never show.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        bytes.truncate(nul);
    }
    if (bytes.size() > kTipSize - 1) {
        // The 8-bit encoding is UTF-8 here: never keep half a character.
        qsizetype end = kTipSize - 1;
        while (end > 0 && (quint8(bytes[end]) & 0xC0) == 0x80) {
            --end;
        }
        bytes.truncate(end);
    }
    std::array<char, kTipSize> field;
    field.fill(' ');
    std::copy(bytes.cbegin(), bytes.cend(), field.begin());
    field[std::size_t(bytes.size())] = '\0';
    return field;
}

QString TipText(const NotifyIconData& data) {
    const auto end = std::find(data.szTip.cbegin(), data.szTip.cend(), '\0');
    return QString::fromLocal8Bit(data.szTip.data(), end - data.szTip.cbegin());
}

int MouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return kWmLButtonUp;
    case QSystemTrayIcon::Context:
        return kWmRButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return kWmLButtonDblClk;
    case QSystemTrayIcon::MiddleClick:
        return kWmMButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

NotifyIconEvent::NotifyIconEvent(quint32 callbackMessage, quint32 id, int mouseMessage)
    : QEvent(EventType()), m_callbackMessage(callbackMessage), m_id(id),
      m_mouseMessage(mouseMessage) {}

QEvent::Type NotifyIconEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void NotifyIcon::Deliver(const NotifyIconData& data, int mouseMessage) {
    if (data.hWnd == 0 || !(data.uFlags & kNifMessage)) {
        return;
    }
    if (QWidget* window = QWidget::find(data.hWnd)) {
        NotifyIconEvent event(data.uCallbackMessage, data.uID, mouseMessage);
        QCoreApplication::sendEvent(window, &event);
    }
}

namespace {

// Queued, as the window would get a posted message: the command it starts may
// remove this very icon.
void PostMouseMessage(QObject* owner, const NotifyIconData& data, int mouseMessage) {
    QMetaObject::invokeMethod(
        owner, [data, mouseMessage] { NotifyIcon::Deliver(data, mouseMessage); },
        Qt::QueuedConnection);
}

int ButtonUpMessage(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kWmLButtonUp;
    case Qt::RightButton:
        return kWmRButtonUp;
    case Qt::MiddleButton:
        return kWmMButtonUp;
    default:
        return 0;
    }
}

// The icons on QSystemTrayIcon. Each belongs to its window, so it goes with it.
//
// In an XEmbed tray Qt's icon is a window of the program's own, and it reports
// a click on the press. The program acts on the release over the icon, so that
// a press dragged off the icon does nothing: this filter takes the icon
// window's presses and answers its releases. A StatusNotifier host reports
// clicks itself, through QSystemTrayIcon::activated.
class SystemTrayNotifyIcon final : public NotifyIcon, public QObject {
public:
    bool Add(const NotifyIconData& data) override {
        QWidget* owner = data.hWnd == 0 ? nullptr : QWidget::find(data.hWnd);
        if (owner == nullptr) {
            return false;
        }
        Entry& entry = m_icons[Key{data.hWnd, data.uID}];
        QPointer<QSystemTrayIcon>& icon = entry.icon;
        if (icon) {
            // Refused, as no second icon may appear. Qt itself docks a shown
            // icon again whenever a tray host appears.
            return false;
        }
        entry.data = data;
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
        icon = new QSystemTrayIcon(owner);
        if (data.uFlags & kNifIcon) {
            icon->setIcon(data.hIcon);
        }
        if (data.uFlags & kNifTip) {
            icon->setToolTip(TipText(data));
        }
        if (data.uFlags & kNifMessage) {
            QObject::connect(icon, &QSystemTrayIcon::activated, owner,
                             [owner, data](QSystemTrayIcon::ActivationReason reason) {
                                 if (const int message = MouseMessageFor(reason)) {
                                     PostMouseMessage(owner, data, message);
                                 }
                             });
        }
        icon->show();
        return true;
    }

    bool Delete(const NotifyIconData& data) override {
        const QPointer<QSystemTrayIcon> icon = m_icons.take(Key{data.hWnd, data.uID}).icon;
        if (!icon) {
            return false;
        }
        icon->hide();
        icon->deleteLater();
        return true;
    }

    bool IsTrayAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->inherits("QSystemTrayIconSys")) {
            return false;
        }
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        const Entry* entry = EntryAt(area);
        if (entry == nullptr) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = mouse->button();
            return true;
        }
        const bool clicked =
            mouse->button() == m_pressed && area.contains(mouse->globalPosition().toPoint());
        m_pressed = Qt::NoButton;
        if (clicked && (entry->data.uFlags & kNifMessage)) {
            if (const int message = ButtonUpMessage(mouse->button())) {
                PostMouseMessage(entry->icon->parent(), entry->data, message);
            }
        }
        return true;
    }

private:
    struct Entry {
        QPointer<QSystemTrayIcon> icon;
        NotifyIconData data;
    };
    using Key = std::pair<WId, quint32>;

    // The icon that Qt shows in the window with this area.
    const Entry* EntryAt(const QRect& area) const {
        for (const Entry& entry : m_icons) {
            if (entry.icon && entry.icon->parent() != nullptr && entry.icon->geometry() == area) {
                return &entry;
            }
        }
        return nullptr;
    }

    QMap<Key, Entry> m_icons;
    Qt::MouseButton m_pressed = Qt::NoButton;
    bool m_watching = false;
};

} // namespace

std::shared_ptr<NotifyIcon> DesktopNotifyIcon() {
    return std::make_shared<SystemTrayNotifyIcon>();
}
