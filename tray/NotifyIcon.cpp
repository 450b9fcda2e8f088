#include "NotifyIcon.h"

#include <QCoreApplication>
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

// The icons on QSystemTrayIcon. Each belongs to its window, so it goes with it.
class SystemTrayNotifyIcon final : public NotifyIcon {
public:
    bool Add(const NotifyIconData& data) override {
        QWidget* owner = data.hWnd == 0 ? nullptr : QWidget::find(data.hWnd);
        if (owner == nullptr) {
            return false;
        }
        QPointer<QSystemTrayIcon>& icon = m_icons[Key{data.hWnd, data.uID}];
        if (icon) {
            // Refused, as no second icon may appear. Qt itself docks a shown
            // icon again whenever a tray host appears.
            return false;
        }
        icon = new QSystemTrayIcon(owner);
        if (data.uFlags & kNifIcon) {
            icon->setIcon(data.hIcon);
        }
        if (data.uFlags & kNifTip) {
            icon->setToolTip(TipText(data));
        }
        if (data.uFlags & kNifMessage) {
            // Queued, as the window would get a posted message: the command it
            // starts may remove this very icon.
            QObject::connect(
                icon, &QSystemTrayIcon::activated, owner,
                [data](QSystemTrayIcon::ActivationReason reason) {
                    if (const int message = MouseMessageFor(reason)) {
                        Deliver(data, message);
                    }
                },
                Qt::QueuedConnection);
        }
        icon->show();
        return true;
    }

    bool Delete(const NotifyIconData& data) override {
        const QPointer<QSystemTrayIcon> icon = m_icons.take(Key{data.hWnd, data.uID});
        if (!icon) {
            return false;
        }
        icon->hide();
        icon->deleteLater();
        return true;
    }

    bool IsTrayAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

private:
    using Key = std::pair<WId, quint32>;
    QMap<Key, QPointer<QSystemTrayIcon>> m_icons;
};

NotifyIcon* g_replacement = nullptr;

} // namespace

NotifyIcon& NotifyIcon::Current() {
    static SystemTrayNotifyIcon real;
    return g_replacement ? *g_replacement : real;
}

void NotifyIcon::Replace(NotifyIcon* layer) {
    g_replacement = layer;
}
