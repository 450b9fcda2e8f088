#include "main_window/ScreenReader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

// The screen reader addresses device pixels, at whatever scale factor the run
// sets (QT_SCALE_FACTOR): a window shows a checkerboard of single device
// pixels, and every one of them must be reachable, the odd ones included,
// where a logical position reaches only one in two (at 2) or in five (at 1.25).
namespace {

const QRect kWindowArea(40, 30, 60, 50);

class CheckerboardWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        const qreal scale = devicePixelRatio();
        QImage board(QSize(qCeil(width() * scale), qCeil(height() * scale)),
                     QImage::Format_RGB32);
        for (int y = 0; y < board.height(); ++y) {
            for (int x = 0; x < board.width(); ++x) {
                board.setPixel(x, y, (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
            }
        }
        board.setDevicePixelRatio(scale);
        QPainter(this).drawImage(QPoint(0, 0), board);
    }
};

constexpr quint32 kBlack = 0x000000;
constexpr quint32 kWhite = 0xFFFFFF;

} // namespace

class TestDevicePixels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDevicePixelIsRead();
    void grabIsCutAtDevicePixels();
    void cursorInDevicePixels();

private:
    QRect DeviceWindowArea() const { return LogicalToDevice(kWindowArea); }
    // What the board shows at a device pixel of the screen.
    quint32 BoardPixel(QPoint device) const {
        const QPoint onBoard = device - DeviceWindowArea().topLeft();
        return (onBoard.x() + onBoard.y()) % 2 == 0 ? kBlack : kWhite;
    }

    std::unique_ptr<ScreenReader> m_reader;
    CheckerboardWindow m_window;
};

void TestDevicePixels::initTestCase() {
    m_window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_window.setGeometry(kWindowArea);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QTest::qWait(200); // an X server has the window's pixels once the paint is flushed
    m_reader = ScreenReader::Create();
    QVERIFY(m_reader);
}

void TestDevicePixels::everyDevicePixelIsRead() {
    const QRect area = DeviceWindowArea().adjusted(4, 4, -4, -4);
    for (int y = area.top(); y < area.top() + 12; ++y) {
        for (int x = area.left(); x < area.left() + 12; ++x) {
            QCOMPARE(m_reader->Pixel(x, y), BoardPixel(QPoint(x, y)));
        }
    }
}

void TestDevicePixels::grabIsCutAtDevicePixels() {
    const QPoint center = DeviceWindowArea().center();
    for (const QPoint corner : {center, center + QPoint(1, 0), center + QPoint(0, 1)}) {
        const QImage grab = m_reader->Grab(corner.x() - 9, corner.y() - 9, 20, 20);
        QCOMPARE(grab.size(), QSize(20, 20));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const QPoint device = corner - QPoint(9, 9) + QPoint(x, y);
                QCOMPARE(grab.pixel(x, y) & 0xFFFFFFu, BoardPixel(device));
            }
        }
    }
}

void TestDevicePixels::cursorInDevicePixels() {
    const QPoint logical = kWindowArea.center();
    QCursor::setPos(logical);
    QTRY_COMPARE(QCursor::pos(), logical);
    const QPoint origin = m_window.screen()->geometry().topLeft();
    const qreal scale = m_window.devicePixelRatio();
    const QPoint expected = origin + ((logical - origin) * scale);
    QCOMPARE(LogicalToDevice(logical), expected);
    QCOMPARE(m_reader->CursorPosition(), expected);
}

QTEST_MAIN(TestDevicePixels)
#include "test_device_pixels.moc"
