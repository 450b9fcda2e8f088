/*
 * Checks the X11 screen reader from CreateX11ScreenReader against Qt's own screen grab on a live X
 * server. initTestCase skips on platforms other than xcb, shows an unmanaged frameless window
 * filled with one colour at a known place, waits for its pixels to reach the server, then creates
 * the reader once for all tests. Grab must equal Qt's grab, Pixel must return the packed window
 * colour inside the window and kUnreadablePixel off screen, and a grab hanging past the
 * bottom-right corner must come back black beyond it.
 */
#include "core/ColorModel.h"
#include "main_window/X11ScreenReader.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

// The direct X11 reader against what Qt's own screen grab gives, on a real X
// server: a window of a known colour, the screen's edges, and beyond them.
namespace {

const QColor kWindowColour(0x12, 0x34, 0x56);
// The window spans x 40–99 and y 30–79.
const QRect kWindowArea(40, 30, 60, 50);

class FilledWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), kWindowColour);
    }
};

} // namespace

class TestX11ScreenReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void grabMatchesQtsGrab_data();
    void grabMatchesQtsGrab();
    void pixel_data();
    void pixel();
    void outsideTheScreenIsBlack();

private:
    std::unique_ptr<ScreenReader> m_reader;
    FilledWindow m_window;
    QRect m_screen;
};

void TestX11ScreenReader::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X server");
    }
    // Bypassing the window manager keeps any frame or placement from moving the window off
    // kWindowArea.
    m_window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_window.setGeometry(kWindowArea);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QTest::qWait(200); // the X server has the window's pixels once the paint is flushed
    m_reader = CreateX11ScreenReader();
    // A null reader fails the whole test case.
    QVERIFY2(m_reader, "a 24-bit X server must be read directly");
    m_screen = QGuiApplication::primaryScreen()->geometry();
}

void TestX11ScreenReader::grabMatchesQtsGrab_data() {
    QTest::addColumn<QRect>("area");
    QTest::newRow("inside the window") << QRect(45, 35, 20, 20);
    QTest::newRow("across the window's edge") << QRect(30, 20, 20, 20);
    QTest::newRow("the screen's top-left corner") << QRect(0, 0, 20, 20);
    QTest::newRow("one pixel") << QRect(50, 40, 1, 1);
}

void TestX11ScreenReader::grabMatchesQtsGrab() {
    QFETCH(QRect, area);
    const QImage direct = m_reader->Grab(area.x(), area.y(), area.width(), area.height());
    // Window id 0 grabs from the whole screen. Both images are brought to RGB32 so only the pixels
    // are compared.
    const QImage qt = QGuiApplication::primaryScreen()
                          ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(direct.size(), area.size());
    QCOMPARE(direct.convertToFormat(QImage::Format_RGB32), qt);
}

void TestX11ScreenReader::pixel_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<quint32>("expected");
    const quint32 colour = PackRgb(0x12, 0x34, 0x56);
    QTest::newRow("inside the window") << QPoint(50, 40) << colour;
    // The last pixel is 40 + 60 - 1 = 99 and 30 + 50 - 1 = 79.
    QTest::newRow("the window's last pixel") << QPoint(99, 79) << colour;
    QTest::newRow("left of the screen") << QPoint(-1, 40) << kUnreadablePixel;
    QTest::newRow("above the screen") << QPoint(50, -1) << kUnreadablePixel;
    QTest::newRow("far beyond") << QPoint(100000, 100000) << kUnreadablePixel;
}

void TestX11ScreenReader::pixel() {
    QFETCH(QPoint, point);
    QFETCH(quint32, expected);
    QCOMPARE(m_reader->Pixel(point.x(), point.y()), expected);
}

void TestX11ScreenReader::outsideTheScreenIsBlack() {
    // The eyedropper's square reaches past the screen's bottom-right corner:
    // the part on the screen is read, the rest stays black.
    const QPoint corner = m_screen.bottomRight();
    // Starting 9 pixels left of and above the corner, the first 10 columns and rows are on screen.
    // On a 1920×1080 screen the corner is 1919,1079, so columns 1910–1929 are read and 1910–1919
    // lie on screen.
    const QImage square = m_reader->Grab(corner.x() - 9, corner.y() - 9, 20, 20);
    QCOMPARE(square.size(), QSize(20, 20));
    const QImage onScreen = m_reader->Grab(corner.x() - 9, corner.y() - 9, 10, 10);
    QCOMPARE(square.copy(0, 0, 10, 10), onScreen);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (x >= 10 || y >= 10) {
                QCOMPARE(square.pixel(x, y), qRgb(0, 0, 0));
            }
        }
    }
    // One column past the corner is already off the screen.
    QCOMPARE(m_reader->Pixel(corner.x() + 1, corner.y()), kUnreadablePixel);
}

QTEST_MAIN(TestX11ScreenReader)
#include "test_x11_screen_reader.moc"
