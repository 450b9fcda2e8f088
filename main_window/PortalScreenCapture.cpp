#include "main_window/PortalScreenCapture.h"

#include "main_window/CaptureImage.h"
#include "core/Language.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <array>

namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kResponseSignal = "Response";
constexpr int kDefaultResponseTimeout = 120 * 1000;

enum PortalResponse : uint { ResponseSuccess = 0, ResponseCancelled = 1 };

// The portal names its request object after the token, so a token another
// program could guess would let it answer in the portal's place.
QString NewHandleToken() {
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QStringLiteral("tintel") + QString::fromLatin1(bytes.toHex());
}

// Where the portal puts the request object, known before the call so that a
// quick Response cannot slip past between the reply and our subscribing.
QString ExpectedRequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName.startsWith(u':') ? uniqueName.mid(1) : uniqueName;
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The errors by which the bus says nobody offers screenshots.
bool MeansNoPortal(const QString& errorName) {
    static const QStringList names{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
    };
    return names.contains(errorName);
}

QString CallErrorText(const QDBusError& error) {
    if (MeansNoPortal(error.name())) {
        return Text(UiText::CaptureNoPortal);
    }
    const QString text = Text(UiText::CapturePortalFailed);
    return error.message().isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, error.message());
}

// The local file a file: URI names, or nothing for any other URI.
QString LocalFileOf(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("file") || !url.host().isEmpty()) {
        return {};
    }
    return url.toLocalFile();
}

// The portal wrote the file for us alone, so nobody else will clean it up;
// anything but a plain file there is not the portal's and stays.
void RemovePortalFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink()) {
        QFile::remove(path);
    }
}

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus, QObject* parent)
    : ScreenCapture(parent), m_bus(std::move(bus)), m_timeout(new QTimer(this)) {
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(kDefaultResponseTimeout);
    connect(m_timeout, &QTimer::timeout, this, [this] { Fail(Text(UiText::CapturePortalFailed)); });
}

PortalScreenCapture::~PortalScreenCapture() {
    // The bus keeps our slot by name; it must not call into a destroyed object.
    StopListening();
}

void PortalScreenCapture::SetResponseTimeout(int milliseconds) {
    m_timeout->setInterval(milliseconds);
}

void PortalScreenCapture::Start() {
    if (m_busy) {
        return;
    }
    m_busy = true;
    if (!m_bus.isConnected()) {
        FailLater(Text(UiText::CaptureNoSessionBus));
        return;
    }
    const QString token = NewHandleToken();
    if (!ListenForResponse(ExpectedRequestPath(m_bus.baseService(), token))) {
        FailLater(Text(UiText::CapturePortalFailed));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), false}};
    // A portal slow to reply has the whole answer's time, not the bus's
    // default of 25 s.
    m_call = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeout->interval()), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &PortalScreenCapture::OnCallAnswered);
    m_timeout->start();
}

void PortalScreenCapture::OnCallAnswered(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        Fail(CallErrorText(reply.error()));
        return;
    }
    call->deleteLater();
    m_call = nullptr;
    // Portals before the handshake was agreed name the request themselves.
    const QString requestPath = reply.value().path();
    if (requestPath != m_requestPath && !ListenForResponse(requestPath)) {
        Fail(Text(UiText::CapturePortalFailed));
    }
}

void PortalScreenCapture::OnResponse(uint response, const QVariantMap& results,
                                     const QDBusMessage& message) {
    // One already on its way when an earlier request ended belongs to that one.
    if (!m_busy || message.path() != m_requestPath) {
        return;
    }
    switch (response) {
    case ResponseSuccess:
        TakeImage(results);
        break;
    case ResponseCancelled:
        Fail(Text(UiText::CaptureCancelled));
        break;
    default:
        Fail(Text(UiText::CapturePortalFailed));
        break;
    }
}

void PortalScreenCapture::TakeImage(const QVariantMap& results) {
    const QString path = LocalFileOf(results.value(QStringLiteral("uri")).toString());
    if (path.isEmpty()) {
        Fail(Text(UiText::CaptureUnreadableImage));
        return;
    }
    const QImage image = LoadCaptureImage(path);
    RemovePortalFile(path);
    if (image.isNull()) {
        Fail(Text(UiText::CaptureUnreadableImage));
        return;
    }
    EndRequest();
    emit captured(image);
}

bool PortalScreenCapture::ListenForResponse(const QString& requestPath) {
    StopListening();
    // Naming the service makes the bus and QtDBus match the sender: a Response
    // from any other peer on the same path never reaches us.
    if (!m_bus.connect(QLatin1String(kService), requestPath, QLatin1String(kRequestInterface),
                       QLatin1String(kResponseSignal), this,
                       SLOT(OnResponse(uint, QVariantMap, QDBusMessage)))) {
        return false;
    }
    m_requestPath = requestPath;
    return true;
}

void PortalScreenCapture::StopListening() {
    if (m_requestPath.isEmpty()) {
        return;
    }
    m_bus.disconnect(QLatin1String(kService), m_requestPath, QLatin1String(kRequestInterface),
                     QLatin1String(kResponseSignal), this,
                     SLOT(OnResponse(uint, QVariantMap, QDBusMessage)));
    m_requestPath.clear();
}

void PortalScreenCapture::Fail(const QString& message) {
    EndRequest();
    emit failed(message);
}

// Callers connect after Start(), so not even an immediate failure comes from
// within it.
void PortalScreenCapture::FailLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { Fail(message); }, Qt::QueuedConnection);
}

// Leaves everything ready for the next Start(), which a receiver of our
// answer may call at once.
void PortalScreenCapture::EndRequest() {
    m_timeout->stop();
    StopListening();
    if (m_call) {
        m_call->disconnect(this);
        m_call->deleteLater();
        m_call = nullptr;
    }
    m_busy = false;
}
