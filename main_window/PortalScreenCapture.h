#pragma once

#include "main_window/ScreenCapture.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

class QDBusError;
class QDBusMessage;
class QDBusPendingCallWatcher;
class QTimer;

// Captures through the desktop portal (org.freedesktop.portal.Screenshot),
// the one way a Wayland compositor lets a program see other programs' pixels.
// Follows the portal's request handshake: the Response signal of the request
// object named by our handle_token, taken only from the portal itself. The
// image file the portal wrote for the request is removed once read.
class PortalScreenCapture final : public ScreenCapture {
    Q_OBJECT
public:
    // The bus to reach the portal on; the session bus in the program.
    explicit PortalScreenCapture(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalScreenCapture() override;

    void Start() override;

    // How long to wait for the portal's answer; the portal may ask the user
    // first, so the program waits long.
    void SetResponseTimeout(int milliseconds);

    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";

private slots:
    // QtDBus delivers the portal's Response here, by name.
    void OnResponse(uint response, const QVariantMap& results, const QDBusMessage& message);

private:
    void OnCallAnswered(QDBusPendingCallWatcher* call);
    void TakeImage(const QVariantMap& results);
    bool ListenForResponse(const QString& requestPath);
    void StopListening();
    void Fail(const QString& message);
    void FailLater(const QString& message);
    void EndRequest();

    QDBusConnection m_bus;
    QTimer* m_timeout;
    // The request object whose Response we take; empty between requests.
    QString m_requestPath;
    QDBusPendingCallWatcher* m_call = nullptr;
    bool m_busy = false;
};
