/*
 * Tests PortalScreenCapture against a fake Screenshot portal served on a private dbus-daemon.
 * PrivateBus starts the daemon, and initTestCase opens three named connections to it: portal,
 * client and intruder. FakeScreenshotPortal is exported on the portal connection under the
 * capture's service name and object path. Each test builds a capture on the client connection,
 * starts it, and watches its captured and failed signals through Answer, which expects exactly one
 * answer, arriving later from the event loop. PortalBehaviour, reset by init before every test,
 * chooses how the fake replies. Screenshot files are rewritten before each case, because the
 * capture deletes the file the portal names.
 */
#include "core/Language.h"
#include "main_window/PortalScreenCapture.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

// The portal capture against a fake portal on a message bus of the test's own:
// the desktop's session bus and its real portal are never reached.
namespace {

// This is the interface of the Response signal the fake emits on each request path.
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Fixed connection names let cleanupTestCase disconnect each by name. They also give the portal
// and the intruder separate connections, so their signals come from different senders.
const QString kPortalConnection = QStringLiteral("tintel-test-portal");
const QString kIntruderConnection = QStringLiteral("tintel-test-intruder");
const QString kClientConnection = QStringLiteral("tintel-test-client");
// These colours fill the written PNGs, so reading back one pixel tells the genuine screenshot from
// the intruder's file.
constexpr QRgb kScreenColour = 0xFF2A7B3C;
constexpr QRgb kOtherColour = 0xFFD01080;
// Milliseconds allowed for an answer by Answer::Wait and the QTRY waits.
constexpr int kAnswerWait = 10000;

// A dbus-daemon of our own. Its configuration names no service directories,
// so calling a name nobody owns cannot start the desktop's real portal.
class PrivateBus {
public:
    // Stops the daemon even when a test ends without reaching cleanupTestCase.
    ~PrivateBus() { Stop(); }

    // Writes a config that listens on a unix socket in the temporary directory, then runs
    // dbus-daemon in the foreground and reads the address it prints on stdout. Returns false when
    // the directory or file is unusable or no address is printed.
    bool Start() {
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
            return false;
        }
        // The policy lets any connection own any name and send anywhere, which the fake needs in
        // order to take the portal's service name.
        file.write(QStringLiteral("<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:dir=%1</listen>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        // Waits until a whole line is available, allowing up to 10 seconds per read. If the daemon
        // fails to start, the wait returns false, the read below is empty and Start fails.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

    // Kills the daemon and waits for it to exit. Start is called from the destructor body, so this
    // finishes before the temporary directory holding the socket is removed.
    void Stop() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    QString Address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// How the fake portal answers one Screenshot call.
struct PortalBehaviour {
    // AfterReply emits the Response after the method reply, after delay milliseconds. BeforeReply
    // emits it before the reply is sent. Never leaves the request unanswered.
    enum class Response { AfterReply, BeforeReply, Never };
    Response response = Response::AfterReply;
    // How long after the reply the Response comes.
    int delay = 0;
    // The Response code. The answers rows expect 0 to capture, 1 to cancel, and 2 or 7 to fail.
    uint code = 0;
    QVariantMap results;
    // Refuse the call with this D-Bus error instead.
    QString error;
    // Name the request itself, as portals before the handshake did.
    bool ownRequestPath = false;
    // Another peer answers on the request path first, with these results.
    std::optional<QVariantMap> intruder;
};

} // namespace

// The portal's Screenshot method, with the request handshake of the real one:
// the request object is named after the caller and its handle_token.
class FakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // The reply and the genuine Response go out on the portal connection, and the intruder's
    // Response goes out on the other connection.
    FakeScreenshotPortal(QDBusConnection portal, QDBusConnection intruder)
        : m_portal(std::move(portal)), m_intruder(std::move(intruder)) {}

    // Assigned by each test. init resets it to the defaults, which answer with code 0 at once.
    PortalBehaviour behaviour;
    // What the last call carried, and the request path it was answered with.
    int calls = 0;
    QString parentWindow;
    QVariantMap options;
    QString caller;
    QString requestPath;

    // Public so that a test can emit a late Response on the last request path, as
    // portalThatNeverAnswers and destroyedMidRequest do.
    void Respond(uint code, const QVariantMap& results) { EmitResponse(m_portal, code, results); }

public slots:
    // Exported through ExportScriptableSlots. QtDBus fills the trailing QDBusMessage with the
    // incoming call, and the reply is sent by hand so a Response can go out before it.
    Q_SCRIPTABLE QDBusObjectPath Screenshot(const QString& parent, const QVariantMap& callOptions,
                                            const QDBusMessage& message) {
        ++calls;
        parentWindow = parent;
        options = callOptions;
        caller = message.service();
        // With a delayed reply the returned value is discarded, so each path below sends its reply
        // or error explicitly.
        message.setDelayedReply(true);
        if (!behaviour.error.isEmpty()) {
            m_portal.send(message.createErrorReply(behaviour.error, QStringLiteral("refused")));
            return {};
        }
        // For caller ":1.42" and token "abc", ExpectedPath gives ".../request/1_42/abc". The
        // self-named mode uses the call count instead, so the client cannot know the path in
        // advance.
        requestPath =
            behaviour.ownRequestPath
                ? QStringLiteral("/org/freedesktop/portal/desktop/request/own/%1").arg(calls)
                : ExpectedPath(caller, options.value(QStringLiteral("handle_token")).toString());
        if (behaviour.intruder) {
            EmitResponse(m_intruder, 0, *behaviour.intruder);
        }
        // The copy is captured by the timer lambda, so a later change to behaviour by the test
        // does not alter an answer that is already scheduled.
        const PortalBehaviour answer = behaviour;
        if (answer.response == PortalBehaviour::Response::BeforeReply) {
            Respond(answer.code, answer.results);
        }
        m_portal.send(message.createReply(QVariant::fromValue(QDBusObjectPath(requestPath))));
        if (answer.response == PortalBehaviour::Response::AfterReply) {
            // With this object as the context, the lambda is dropped if the fake is destroyed
            // before the timer fires.
            QTimer::singleShot(answer.delay, this,
                               [this, answer] { Respond(answer.code, answer.results); });
        }
        return {};
    }

private:
    static QString ExpectedPath(const QString& caller, const QString& token) {
        // Drops the leading colon of the unique name and turns dots into underscores.
        QString sender = caller.mid(1);
        sender.replace(u'.', u'_');
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    }

    void EmitResponse(QDBusConnection& from, uint code, const QVariantMap& results) {
        // The signal uses requestPath as it stands now, which is the path of the most recent call.
        // It has no destination, so it reaches every connection that subscribed to it.
        QDBusMessage signal =
            QDBusMessage::createSignal(requestPath, kRequestInterface, QStringLiteral("Response"));
        signal << code << results;
        from.send(signal);
    }

    QDBusConnection m_portal;
    QDBusConnection m_intruder;
};

namespace {

QVariantMap UriResult(const QString& uri) {
    return {{QStringLiteral("uri"), uri}};
}

QString FileUri(const QString& path) {
    return QUrl::fromLocalFile(path).toString();
}

// Exactly one answer, and never one from within Start().
struct Answer {
    // The spies connect when Answer is built, so it must exist before Start() to count an answer
    // that comes at once.
    explicit Answer(PortalScreenCapture* capture)
        : captured(capture, &ScreenCapture::captured), failed(capture, &ScreenCapture::failed) {}
    int Count() const { return int(captured.count() + failed.count()); }
    // Waits up to kAnswerWait for the first signal, then 50 ms more so a duplicate would be
    // counted. Returns true only for exactly one answer.
    bool Wait() {
        if (!QTest::qWaitFor([this] { return Count() > 0; }, kAnswerWait)) {
            return false;
        }
        // A second answer would come from the event loop too.
        QTest::qWait(50);
        return Count() == 1;
    }
    QImage Image() const {
        // Each spy entry is the list of the signal's arguments, and the first argument is the
        // image or the message.
        return captured.isEmpty() ? QImage() : captured.first().first().value<QImage>();
    }
    QString Message() const {
        return failed.isEmpty() ? QString() : failed.first().first().toString();
    }

    QSignalSpy captured;
    QSignalSpy failed;
};

// What of the portal the bus offers.
enum class Portal { Offered, NameOnly, Absent };

} // namespace

// These types are registered so they can be carried in QTest data columns.
Q_DECLARE_METATYPE(PortalBehaviour)
Q_DECLARE_METATYPE(Portal)
Q_DECLARE_METATYPE(std::optional<UiText>)

class TestPortalCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void requestFollowsTheHandshake();
    void portalFileIsRemovedWhateverItHeld_data();
    void portalFileIsRemovedWhateverItHeld();
    void onlyAPlainFileIsRemoved();
    void noSessionBus();
    void portalThatNeverAnswers();
    void startAfterAnAnswerIsAFreshRequest();
    void destroyedMidRequest_data();
    void destroyedMidRequest();

private:
    QString WriteScreenshot(const QString& name, QRgb colour) const;
    std::unique_ptr<PortalScreenCapture> NewCapture() const;

    // Declared first, so the daemon is destroyed last, after the fake portal and the connections
    // that use it.
    PrivateBus m_bus;
    // These stay unconnected until initTestCase connects them to the private bus.
    QDBusConnection m_portalBus{QString()};
    QDBusConnection m_clientBus{QString()};
    std::unique_ptr<FakeScreenshotPortal> m_portal;
    QTemporaryDir m_files;
};

void TestPortalCapture::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        QSKIP("dbus-daemon is not installed");
    }
    QVERIFY(m_files.isValid());
    QVERIFY(m_bus.Start());
    m_portalBus = QDBusConnection::connectToBus(m_bus.Address(), kPortalConnection);
    m_clientBus = QDBusConnection::connectToBus(m_bus.Address(), kClientConnection);
    const QDBusConnection intruder =
        QDBusConnection::connectToBus(m_bus.Address(), kIntruderConnection);
    QVERIFY(m_portalBus.isConnected() && m_clientBus.isConnected() && intruder.isConnected());
    // Only the fake keeps the intruder connection; the local copy goes out of scope here.
    m_portal = std::make_unique<FakeScreenshotPortal>(m_portalBus, intruder);
}

// Each case starts from a portal in its place and answering at once.
void TestPortalCapture::init() {
    // The service and object are registered again each time, because answers unregisters them for
    // its NameOnly and Absent rows.
    m_portal->behaviour = {};
    m_portal->calls = 0;
    m_portalBus.registerService(QLatin1String(PortalScreenCapture::kService));
    m_portalBus.registerObject(QLatin1String(PortalScreenCapture::kPath), m_portal.get(),
                               QDBusConnection::ExportScriptableSlots);
}

void TestPortalCapture::cleanupTestCase() {
    // The fake is released before its connections are dropped and before the bus is stopped.
    m_portal.reset();
    m_portalBus = QDBusConnection(QString());
    m_clientBus = QDBusConnection(QString());
    for (const QString& name : {kPortalConnection, kClientConnection, kIntruderConnection}) {
        QDBusConnection::disconnectFromBus(name);
    }
    m_bus.Stop();
}

QString TestPortalCapture::WriteScreenshot(const QString& name, QRgb colour) const {
    // A 4×3 image whose pixels, such as (2,1), answers reads back.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_files.filePath(name);
    if (!image.save(path, "PNG")) {
        qFatal("cannot write a screenshot");
    }
    return path;
}

std::unique_ptr<PortalScreenCapture> TestPortalCapture::NewCapture() const {
    return std::make_unique<PortalScreenCapture>(m_clientBus);
}

void TestPortalCapture::answers_data() {
    QTest::addColumn<PortalBehaviour>("behaviour");
    QTest::addColumn<Portal>("portal");
    // The text of the failure; captured, with the screenshot's colour, when none.
    QTest::addColumn<std::optional<UiText>>("failure");

    // Written during data setup so its path is known to the rows, and written again in answers
    // before each run.
    const QString screenshot = WriteScreenshot(QStringLiteral("shot.png"), kScreenColour);
    const auto success = [&](PortalBehaviour behaviour) {
        behaviour.results = UriResult(FileUri(screenshot));
        return behaviour;
    };
    const auto code = [](uint response) {
        PortalBehaviour behaviour;
        behaviour.code = response;
        return behaviour;
    };
    const auto results = [](const QVariantMap& map) {
        PortalBehaviour behaviour;
        behaviour.results = map;
        return behaviour;
    };
    const std::optional<UiText> captured;

    QTest::newRow("success") << success({}) << Portal::Offered << captured;
    PortalBehaviour quick;
    quick.response = PortalBehaviour::Response::BeforeReply;
    // The request path is known before the call, so even a Response sent
    // before the method's reply is caught.
    QTest::newRow("response before the reply") << success(quick) << Portal::Offered << captured;
    PortalBehaviour older;
    older.ownRequestPath = true;
    // Such a portal leaves no other way than subscribing after its reply; a
    // real one takes its time taking the screenshot.
    older.delay = 1000;
    QTest::newRow("portal naming the request itself")
        << success(older) << Portal::Offered << captured;
    PortalBehaviour intruded;
    intruded.intruder =
        UriResult(FileUri(WriteScreenshot(QStringLiteral("fake.png"), kOtherColour)));
    // Once the intruder's answer has had time to arrive.
    intruded.delay = 300;
    QTest::newRow("another peer answering first")
        << success(intruded) << Portal::Offered << captured;

    // Codes 1 and 2 map to distinct texts. Code 7 is not a known response and must fall back to
    // the portal-failure text.
    QTest::newRow("cancelled") << code(1) << Portal::Offered
                               << std::optional(UiText::CaptureCancelled);
    QTest::newRow("other failure")
        << code(2) << Portal::Offered << std::optional(UiText::CapturePortalFailed);
    QTest::newRow("unknown response")
        << code(7) << Portal::Offered << std::optional(UiText::CapturePortalFailed);

    const auto unreadable = std::optional(UiText::CaptureUnreadableImage);
    // Each of these results fails to name a readable local file: no uri at all, a non-file scheme,
    // a file URI with another host, or a file that does not exist.
    QTest::newRow("no uri") << results({}) << Portal::Offered << unreadable;
    QTest::newRow("uri of no file")
        << results(UriResult(QStringLiteral("https://example.org/a.png"))) << Portal::Offered
        << unreadable;
    QTest::newRow("uri of a file on another host")
        << results(UriResult(QStringLiteral("file://elsewhere") + screenshot)) << Portal::Offered
        << unreadable;
    QTest::newRow("missing file") << results(UriResult(
                                         FileUri(m_files.filePath(QStringLiteral("gone.png")))))
                                  << Portal::Offered << unreadable;

    PortalBehaviour refused;
    // Error replies differ: AccessDenied counts as a portal failure, while UnknownMethod counts as
    // no portal.
    refused.error = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    QTest::newRow("call refused") << refused << Portal::Offered
                                  << std::optional(UiText::CapturePortalFailed);
    PortalBehaviour noScreenshots;
    noScreenshots.error = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
    QTest::newRow("portal without the screenshot method")
        << noScreenshots << Portal::Offered << std::optional(UiText::CaptureNoPortal);
    // NameOnly keeps the service name but unregisters the object, and Absent removes both.
    QTest::newRow("portal's name without its object")
        << PortalBehaviour() << Portal::NameOnly << std::optional(UiText::CaptureNoPortal);
    QTest::newRow("no portal on the bus")
        << PortalBehaviour() << Portal::Absent << std::optional(UiText::CaptureNoPortal);
}

void TestPortalCapture::answers() {
    QFETCH(PortalBehaviour, behaviour);
    QFETCH(Portal, portal);
    QFETCH(std::optional<UiText>, failure);
    m_portal->behaviour = behaviour;
    // These registrations are restored by init before the next test.
    if (portal != Portal::Offered) {
        m_portalBus.unregisterObject(QLatin1String(PortalScreenCapture::kPath));
    }
    if (portal == Portal::Absent) {
        m_portalBus.unregisterService(QLatin1String(PortalScreenCapture::kService));
    }
    // The screenshot is removed once read; each case has one of its own.
    WriteScreenshot(QStringLiteral("shot.png"), kScreenColour);
    if (behaviour.intruder) {
        WriteScreenshot(QStringLiteral("fake.png"), kOtherColour);
    }

    const auto capture = NewCapture();
    Answer answer(capture.get());
    capture->Start();
    // No answer may be emitted synchronously from within Start().
    QCOMPARE(answer.Count(), 0);
    QVERIFY(answer.Wait());

    if (failure) {
        // Only the prefix is compared, so the message may carry more after the expected text.
        QVERIFY2(answer.Message().startsWith(Text(*failure)), qPrintable(answer.Message()));
    } else {
        QVERIFY2(answer.failed.isEmpty(), qPrintable(answer.Message()));
        const QImage image = answer.Image();
        QCOMPARE(image.size(), QSize(4, 3));
        // A pixel in kScreenColour shows that the genuine file was read, not the intruder's file
        // filled with kOtherColour.
        QCOMPARE(image.pixel(2, 1), kScreenColour);
        // After a successful capture, the file the portal named has been removed.
        QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("shot.png"))));
    }
    if (behaviour.intruder) {
        QVERIFY2(QFile::exists(m_files.filePath(QStringLiteral("fake.png"))),
                 "a file named by another peer is not ours to remove");
    }
}

void TestPortalCapture::requestFollowsTheHandshake() {
    const auto capture = NewCapture();
    Answer answer(capture.get());
    capture->Start();
    QVERIFY(answer.Wait());
    QCOMPARE(m_portal->calls, 1);
    QCOMPARE(m_portal->parentWindow, QString());
    // The recorded sender must be the client connection's unique name, the one the request path is
    // built from.
    QCOMPARE(m_portal->caller, m_clientBus.baseService());

    const QVariant interactive = m_portal->options.value(QStringLiteral("interactive"));
    // The type is checked as well as the value: interactive must travel as a boolean, not a number
    // or string.
    QCOMPARE(interactive.metaType(), QMetaType::fromType<bool>());
    QCOMPARE(interactive.toBool(), false);
    const QVariant token = m_portal->options.value(QStringLiteral("handle_token"));
    QCOMPARE(token.metaType(), QMetaType::fromType<QString>());
    // A path element, and long enough that no other program guesses it.
    static const QRegularExpression pathElement(QStringLiteral("^[A-Za-z0-9_]{16,}$"));
    QVERIFY2(pathElement.match(token.toString()).hasMatch(), qPrintable(token.toString()));

    // A second Start on the same capture must send a new token, so its request path differs from
    // the first.
    Answer second(capture.get());
    capture->Start();
    QVERIFY(second.Wait());
    QVERIFY(m_portal->options.value(QStringLiteral("handle_token")) != token);
}

void TestPortalCapture::portalFileIsRemovedWhateverItHeld_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("these bytes are no image");
    // The second row keeps only the first 40 bytes of a valid PNG.
    const QString whole = WriteScreenshot(QStringLiteral("whole.png"), kScreenColour);
    QTest::newRow("png cut short") << ReadBytes(whole).value_or(QByteArray()).left(40);
}

void TestPortalCapture::portalFileIsRemovedWhateverItHeld() {
    QFETCH(QByteArray, content);
    const QString path = m_files.filePath(QStringLiteral("broken.png"));
    // Even content that is no image must be deleted after the failed read.
    QVERIFY(WriteBytes(path, content));
    m_portal->behaviour.results = UriResult(FileUri(path));

    const auto capture = NewCapture();
    Answer answer(capture.get());
    capture->Start();
    QVERIFY(answer.Wait());
    QCOMPARE(answer.Message(), Text(UiText::CaptureUnreadableImage));
    QVERIFY(!QFile::exists(path));
}

void TestPortalCapture::onlyAPlainFileIsRemoved() {
    // The portal writes a plain file; a link there points at someone's file.
    const QString target = WriteScreenshot(QStringLiteral("target.png"), kScreenColour);
    const QString link = m_files.filePath(QStringLiteral("link.png"));
    QVERIFY(QFile::link(target, link));
    m_portal->behaviour.results = UriResult(FileUri(link));

    const auto capture = NewCapture();
    Answer answer(capture.get());
    capture->Start();
    QVERIFY(answer.Wait());
    // Both the link and its target are left in place.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFile::exists(target));
}

void TestPortalCapture::noSessionBus() {
    const QString name = QStringLiteral("tintel-test-no-bus");
    {
        PortalScreenCapture capture(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name));
        Answer answer(&capture);
        capture.Start();
        QCOMPARE(answer.Count(), 0);
        QVERIFY(answer.Wait());
        QCOMPARE(answer.Message(), Text(UiText::CaptureNoSessionBus));
    }
    // Removes the named failed connection so it does not linger for later tests.
    QDBusConnection::disconnectFromBus(name);
}

void TestPortalCapture::portalThatNeverAnswers() {
    m_portal->behaviour.response = PortalBehaviour::Response::Never;
    const QString screenshot = WriteScreenshot(QStringLiteral("late.png"), kScreenColour);
    const auto capture = NewCapture();
    // Shorter than kAnswerWait, so the capture's own timeout ends the request rather than the
    // test's wait.
    capture->SetResponseTimeout(300);
    Answer answer(capture.get());
    QElapsedTimer clock;
    clock.start();
    capture->Start();
    QVERIFY(answer.Wait());
    // Allows 50 ms below the 300 ms timeout for timer precision.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(answer.Message(), Text(UiText::CapturePortalFailed));

    // An answer after giving up belongs to nobody.
    m_portal->Respond(0, UriResult(FileUri(screenshot)));
    QTest::qWait(200);
    QCOMPARE(answer.Count(), 1);
    // The late Response is ignored, so the file it names is neither read nor removed.
    QVERIFY(QFile::exists(screenshot));
}

void TestPortalCapture::startAfterAnAnswerIsAFreshRequest() {
    m_portal->behaviour.code = 1;
    const auto capture = NewCapture();
    Answer answer(capture.get());
    // Asking again from within the answer, as a user retrying at once would.
    bool retried = false;
    // The retry runs only once. The portal is switched to success before Start is called again
    // from inside the failed signal.
    connect(capture.get(), &ScreenCapture::failed, this, [&] {
        if (!retried) {
            retried = true;
            m_portal->behaviour.code = 0;
            m_portal->behaviour.results =
                UriResult(FileUri(WriteScreenshot(QStringLiteral("retry.png"), kScreenColour)));
            capture->Start();
        }
    });
    capture->Start();
    // Waits for the image from the second request, while the first failure must stay the only
    // failure.
    QVERIFY(QTest::qWaitFor([&] { return !answer.captured.isEmpty(); }, kAnswerWait));
    QCOMPARE(m_portal->calls, 2);
    QCOMPARE(answer.failed.count(), 1);
    QCOMPARE(answer.Image().pixel(0, 0), kScreenColour);
}

void TestPortalCapture::destroyedMidRequest_data() {
    QTest::addColumn<bool>("waitForTheCall");
    // In the first row the capture is destroyed before the portal has even received the call. In
    // the second it is destroyed after the call has arrived.
    QTest::newRow("before the portal replies") << false;
    QTest::newRow("while the portal asks the user") << true;
}

void TestPortalCapture::destroyedMidRequest() {
    QFETCH(bool, waitForTheCall);
    m_portal->behaviour.response = PortalBehaviour::Response::Never;
    auto capture = NewCapture();
    capture->Start();
    if (waitForTheCall) {
        QTRY_COMPARE_WITH_TIMEOUT(m_portal->calls, 1, kAnswerWait);
    }
    capture.reset();
    // The portal answers regardless; nothing may be left to receive it.
    QTRY_COMPARE_WITH_TIMEOUT(m_portal->calls, 1, kAnswerWait);
    // Code 1 goes out on the last request path. The 200 ms wait lets it be delivered before the
    // test function returns.
    m_portal->Respond(1, {});
    QTest::qWait(200);
}

QTEST_MAIN(TestPortalCapture)
#include "test_portal_capture.moc"
