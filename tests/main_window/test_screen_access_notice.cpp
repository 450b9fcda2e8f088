/*
 * Tests the check that decides whether an eyedropper square read from the screen is accepted,
 * using a fake screen reader that serves its grabs from two prepared pictures. In init, each test
 * replaces the notice presenter with a lambda that counts calls and records the owner, so no real
 * box appears unless a test clears the presenter. Cleanup clears the presenter, drops the refusal
 * override and calls Reset, in that order. The data-driven verdict test combines the eyedropper
 * square, the probed window picture and whether reading may be refused. The remaining tests check
 * that the notice comes once, does not block, is not expected on the offscreen platform, and has
 * both languages.
 */
#include "core/Language.h"
#include "main_window/ScreenAccessNotice.h"
#include "main_window/ScreenReader.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// Colour is a flat non-black fill with one black pixel in the centre, Black is all black, and
// Empty is a null image.
enum class Picture { Colour, Black, Empty };

// Builds a square of side size. For Colour, the pixel at (size / 2, size / 2), for example (10,
// 10) in a 20 x 20 square, is set black, so the picture is not a single flat colour.
QImage Make(Picture picture, int size) {
    if (picture == Picture::Empty) {
        return {};
    }
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(picture == Picture::Black ? QColor(0, 0, 0) : QColor(12, 34, 56));
    if (picture == Picture::Colour) {
        image.setPixel(size / 2, size / 2, qRgb(0, 0, 0));
    }
    return image;
}

// The eyedropper grabs 20 x 20 squares; anything else is the probe of the window.
class FakeScreen final : public ScreenReader {
public:
    QImage square;
    QImage window;
    int windowGrabs = 0;

    // The position is ignored. Only the size tells the two requests apart, and toldOnceProbedOnce
    // uses windowGrabs to check that the window is probed once.
    QImage Grab(int, int, int width, int height) override {
        if (width == 20 && height == 20) {
            return square;
        }
        ++windowGrabs;
        return window;
    }
    // Single pixel reads always give 0, so only Grab results reach the verdicts below.
    quint32 Pixel(int, int) override { return 0; }
};

} // namespace

class TestScreenAccessNotice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void verdict_data();
    void verdict();
    void toldOnceProbedOnce();
    void realNoticeDoesNotBlock();
    void offscreenNeverRefuses();
    void textInBothLanguages();

private:
    // Counts presenter calls since init, and m_lastOwner keeps the owner passed to the latest
    // call.
    int m_notices = 0;
    QWidget* m_lastOwner = nullptr;
};

void TestScreenAccessNotice::init() {
    ScreenAccessNotice::Reset();
    // Every test starts in the case where a black or empty square can bring up the notice. Verdict
    // and offscreenNeverRefuses override this.
    ScreenAccessNotice::SetReadingMayBeRefused(true);
    m_notices = 0;
    m_lastOwner = nullptr;
    ScreenAccessNotice::SetPresenter([this](QWidget* owner, const QString&, const QString&) {
        ++m_notices;
        m_lastOwner = owner;
    });
}

void TestScreenAccessNotice::cleanup() {
    ScreenAccessNotice::SetPresenter(nullptr);
    ScreenAccessNotice::SetReadingMayBeRefused(std::nullopt);
    ScreenAccessNotice::Reset();
}

void TestScreenAccessNotice::verdict_data() {
    QTest::addColumn<Picture>("square");
    QTest::addColumn<Picture>("window");
    QTest::addColumn<bool>("mayBeRefused");
    QTest::addColumn<bool>("accepted");

    // A square is accepted when it has colour, when the window probe reads a coloured picture, or
    // when refusal is ruled out. It is refused only when reading may be refused and both pictures
    // are black or empty.
    QTest::newRow("colour, window unread") << Picture::Colour << Picture::Black << true << true;
    QTest::newRow("black, window readable") << Picture::Black << Picture::Colour << true << true;
    QTest::newRow("black, window black too") << Picture::Black << Picture::Black << true << false;
    QTest::newRow("black, window empty") << Picture::Black << Picture::Empty << true << false;
    QTest::newRow("empty, window empty") << Picture::Empty << Picture::Empty << true << false;
    // An empty square beside a readable window is accepted, as when the square runs past the
    // display's edge.
    QTest::newRow("empty at the display's edge")
        << Picture::Empty << Picture::Colour << true << true;
    // With refusal ruled out, black and empty squares both pass and no notice is shown.
    QTest::newRow("black on X11") << Picture::Black << Picture::Black << false << true;
    QTest::newRow("empty on X11") << Picture::Empty << Picture::Empty << false << true;
}

void TestScreenAccessNotice::verdict() {
    QFETCH(Picture, square);
    QFETCH(Picture, window);
    QFETCH(bool, mayBeRefused);
    QFETCH(bool, accepted);

    ScreenAccessNotice::SetReadingMayBeRefused(mayBeRefused);
    FakeScreen screen;
    // 20 x 20 is the size the fake treats as the eyedropper square, and the 100 x 100 window
    // matches the owner resized below.
    screen.square = Make(square, 20);
    screen.window = Make(window, 100);
    QWidget owner;
    owner.resize(100, 100);

    QCOMPARE(ScreenAccessNotice::Accept(screen.square, screen, &owner), accepted);
    // A refusal brings exactly one notice, owned by the widget passed to Accept, and an acceptance
    // brings none.
    QCOMPARE(m_notices, accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(m_lastOwner, &owner);
    }
}

void TestScreenAccessNotice::toldOnceProbedOnce() {
    FakeScreen screen;
    screen.square = Make(Picture::Black, 20);
    screen.window = Make(Picture::Black, 100);
    QWidget owner;
    owner.resize(100, 100);

    // A second of eyedropper ticks.
    for (int tick = 0; tick < 100; ++tick) {
        // Every tick is refused, yet the counts below allow only one notice and one window grab
        // across all 100 calls.
        QVERIFY(!ScreenAccessNotice::Accept(screen.square, screen, &owner));
    }
    QCOMPARE(m_notices, 1);
    QCOMPARE(screen.windowGrabs, 1);

    // What the display does give is still taken.
    screen.square = Make(Picture::Colour, 20);
    // Once the square has colour it is accepted again, and no further notice appears.
    QVERIFY(ScreenAccessNotice::Accept(screen.square, screen, &owner));
    QCOMPARE(m_notices, 1);
}

void TestScreenAccessNotice::realNoticeDoesNotBlock() {
    // With no presenter, Accept shows its own message box, which findChildren below finds as a
    // child of owner.
    ScreenAccessNotice::SetPresenter(nullptr);
    UseEnglish = true;
    FakeScreen screen;
    screen.square = Make(Picture::Black, 20);
    screen.window = Make(Picture::Black, 100);
    QWidget owner;
    owner.resize(100, 100);
    owner.show();

    // A modal box would hold the eyedropper's ticks and its mouse release; if
    // one comes up, this closes it so that the test fails instead of hanging.
    bool closedModal = false;
    QTimer::singleShot(2000, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            closedModal = true;
            modal->close();
        }
    });
    // closedModal stays false only if Accept returns before the two-second timer fires.
    QVERIFY(!ScreenAccessNotice::Accept(screen.square, screen, &owner));
    QVERIFY(!closedModal);
    // A second refusal must not add a box, so exactly one QMessageBox child is expected.
    QVERIFY(!ScreenAccessNotice::Accept(screen.square, screen, &owner));

    const auto boxes = owner.findChildren<QMessageBox*>();
    QCOMPARE(boxes.size(), 1);
    QMessageBox* box = boxes.first();
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->windowTitle(), QStringLiteral("Tintel"));
    QVERIFY(box->text().startsWith(QStringLiteral("Tintel cannot read the screen.")));
    QVERIFY(box->text().contains(QStringLiteral("X11 session")));

    box->close(); // deletes itself
    // QTRY_VERIFY keeps spinning the event loop until the box's deletion has been processed.
    QTRY_VERIFY(owner.findChildren<QMessageBox*>().isEmpty());
    UseEnglish = false;
}

void TestScreenAccessNotice::offscreenNeverRefuses() {
    ScreenAccessNotice::SetReadingMayBeRefused(std::nullopt);
    // Records whether the variable was set and what it held, so it can be put back exactly, unset
    // if it was absent, after probing under "wayland".
    const bool wasSet = qEnvironmentVariableIsSet("XDG_SESSION_TYPE");
    const QByteArray saved = qgetenv("XDG_SESSION_TYPE");
    qputenv("XDG_SESSION_TYPE", "wayland");
    const bool mayBeRefused = ScreenAccessNotice::ReadingMayBeRefused();
    if (wasSet) {
        qputenv("XDG_SESSION_TYPE", saved);
    } else {
        qunsetenv("XDG_SESSION_TYPE");
    }
    // Tests run on offscreen, which reads what it draws: black there is black.
    QVERIFY(!mayBeRefused);
}

void TestScreenAccessNotice::textInBothLanguages() {
    // Text(true) gives the English text and Text(false) the Russian, and both must name Wayland.
    const QString english = ScreenAccessNotice::Text(true);
    const QString russian = ScreenAccessNotice::Text(false);
    QVERIFY(english.contains(QStringLiteral("Wayland")));
    QVERIFY(russian.contains(QStringLiteral("Wayland")));
    QVERIFY(russian.contains(QStringLiteral("экран")));
    QVERIFY(english != russian);
}

QTEST_MAIN(TestScreenAccessNotice)
#include "test_screen_access_notice.moc"
