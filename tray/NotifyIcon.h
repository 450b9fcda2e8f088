#pragma once

#include <QEvent>
#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>
#include <qwindowdefs.h>

#include <array>
#include <memory>

// Mouse messages as the notification area reports them over an icon.
inline constexpr int kWmMouseMove = 512;
inline constexpr int kWmLButtonDown = 513;
inline constexpr int kWmLButtonUp = 514;
inline constexpr int kWmLButtonDblClk = 515;
inline constexpr int kWmRButtonDown = 516;
inline constexpr int kWmRButtonUp = 517;
inline constexpr int kWmMButtonUp = 520;

// Fields of the icon record.
inline constexpr quint32 kNotifyIconDataSize = 88;
inline constexpr quint32 kNifMessage = 1;
inline constexpr quint32 kNifIcon = 2;
inline constexpr quint32 kNifTip = 4;
inline constexpr int kTipSize = 64;

/// The record that names one notification icon: its window and identifier,
/// the message its events come back with, its picture and its tip. All zero
/// when default-constructed, which names no icon.
struct NotifyIconData {
    quint32 cbSize = 0;
    WId hWnd = 0;
    quint32 uID = 0;
    quint32 uFlags = 0;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    // 8-bit text, NUL-terminated, the rest blanks.
    std::array<char, kTipSize> szTip{};
};

/// The tip field for a text: the text in the system's 8-bit encoding, one NUL,
/// then blanks up to 64 characters. A longer text is cut at a character
/// boundary so that the NUL still fits.
std::array<char, kTipSize> TipField(const QString& tip);
/// The tip text of a record, up to its NUL.
QString TipText(const NotifyIconData& data);

/// The mouse message a tray activation stands for: a left click 514, a
/// context request 517, a double click 515, a middle click 520; 0 for none.
int MouseMessageFor(QSystemTrayIcon::ActivationReason reason);

/// An icon's callback as its window receives it: the record's callback
/// message and identifier, and the mouse message that happened over the icon.
class NotifyIconEvent : public QEvent {
public:
    NotifyIconEvent(quint32 callbackMessage, quint32 id, int mouseMessage);
    static QEvent::Type EventType();

    quint32 CallbackMessage() const { return m_callbackMessage; }
    quint32 Id() const { return m_id; }
    int MouseMessage() const { return m_mouseMessage; }

private:
    quint32 m_callbackMessage;
    quint32 m_id;
    int m_mouseMessage;
};

/// The desktop's notification area: one icon per window and identifier.
class NotifyIcon {
public:
    virtual ~NotifyIcon() = default;

    /// Shows the icon the record describes. An add for a window and identifier
    /// that already have an icon makes no second one. Callers do not examine
    /// the result.
    virtual bool Add(const NotifyIconData& data) = 0;
    /// Removes the icon of the record's window and identifier; a record that
    /// names no icon changes nothing.
    virtual bool Delete(const NotifyIconData& data) = 0;
    /// True while a notification area exists to hold icons.
    virtual bool IsTrayAvailable() const = 0;


    /// Sends a mouse message over an icon to the icon's window as its callback.
    /// Nothing happens when the window is gone or the record asks for no callback.
    static void Deliver(const NotifyIconData& data, int mouseMessage);
};

/// The desktop's notification area through Qt's tray icons.
std::shared_ptr<NotifyIcon> DesktopNotifyIcon();
