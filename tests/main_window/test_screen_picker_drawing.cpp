// What the picker's windows show: the capture pixel for pixel, the magnifier,
// and no more repainting than a step needs.

#include "tests/main_window/ScreenPickerTest.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>

#include <cmath>

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0;

// A logical rectangle of a window as device pixels of its grab.
QRect DeviceRect(const QRect& logical, qreal ratio) {
    return QRect(
        QPoint(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio))),
        QPoint(int(std::ceil((logical.right() + 1) * ratio)) - 1,
               int(std::ceil((logical.bottom() + 1) * ratio)) - 1));
}

// The regions a window was asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted |= static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// The pixels of a window's grab that differ from the capture, outside the
// given rectangles (logical).
int PixelsUnlikeCapture(const QImage& grab, const QImage& capture, QRect imageRect,
                        const QRegion& skipped, qreal ratio) {
    QRegion skippedDevice;
    for (const QRect& rect : skipped) {
        skippedDevice |= DeviceRect(rect, ratio);
    }
    int unlike = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            if ((grab.pixel(x, y) & RGB_MASK) !=
                    (capture.pixel(imageRect.topLeft() + QPoint(x, y)) & RGB_MASK) &&
                !skippedDevice.contains(QPoint(x, y))) {
                ++unlike;
            }
        }
    }
    return unlike;
}

} // namespace

void TestScreenPicker::windowShowsTheCaptureOneToOne() {
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    const QRect screen = m_shown->LastScreen();
    const QPoint pickPoint = screen.topLeft() + QPoint(screen.width() / 3, screen.height() / 4);
    m_shown->Picker().SetPickPoint(pickPoint);
    PickerWindow* window = m_shown->Window(m_shown->ScreenCount() - 1);
    const qreal ratio = window->devicePixelRatioF();

    const QImage grab = window->grab().toImage();
    QCOMPARE(grab.size(), screen.size());
    const QRegion covered = QRegion(window->PanelRect()) | MarkerArea(*window, pickPoint);
    QCOMPARE(PixelsUnlikeCapture(grab, m_shown->Capture(), screen, covered, ratio), 0);
    // The marker rings the pick point's pixel and leaves the pixel itself.
    const QPoint device = pickPoint - screen.topLeft();
    QCOMPARE(grab.pixel(device) & RGB_MASK, m_shown->ColorAt(pickPoint));
    QVERIFY((grab.pixel(device + QPoint(0, qRound(ratio))) & RGB_MASK) !=
            m_shown->ColorAt(pickPoint + QPoint(0, qRound(ratio))));
}

void TestScreenPicker::magnifierShowsThePixels_data() {
    QTest::addColumn<int>("zoomKey");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("atCorner");
    QTest::addColumn<int>("zoom");
    QTest::newRow("8x") << int(Qt::Key_Plus) << 0 << false << 8;
    QTest::newRow("4x") << int(Qt::Key_Minus) << 2 << false << 4;
    QTest::newRow("32x") << int(Qt::Key_Plus) << 4 << false << 32;
    QTest::newRow("corner of the capture, 8x") << int(Qt::Key_Plus) << 0 << true << 8;
    QTest::newRow("corner of the capture, 4x") << int(Qt::Key_Minus) << 2 << true << 4;
}

void TestScreenPicker::magnifierShowsThePixels() {
    QFETCH(int, zoomKey);
    QFETCH(int, presses);
    QFETCH(bool, atCorner);
    QFETCH(int, zoom);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    const QRect screen = m_shown->FirstScreen();
    const QPoint pickPoint = atCorner ? screen.topLeft() : screen.center();
    m_shown->Picker().SetPickPoint(pickPoint);
    PickerWindow* window = m_shown->Window(0);
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window, Qt::Key(zoomKey));
    }
    QCOMPARE(m_shown->Picker().Zoom(), zoom);

    const qreal ratio = window->devicePixelRatioF();
    const QImage grab = window->grab().toImage();
    const auto shown = [&](QPoint logical) {
        return grab.pixel((QPointF(logical) * ratio).toPoint()) & RGB_MASK;
    };
    // Each cell's middle, clear of the grid on its first row and column and of
    // the rings drawn just outside the centre cell.
    int cellsSeen = 0;
    for (int dy : {-3, -2, 0, 2, 3}) {
        for (int dx : {-3, -2, 0, 2, 3}) {
            const QPoint pixel = pickPoint + QPoint(dx, dy);
            if (!m_shown->Capture().rect().contains(pixel)) {
                continue;
            }
            const QRect cell = window->MagnifierCellRect(QPoint(dx, dy));
            QCOMPARE(cell.size(), QSize(zoom, zoom));
            if (window->MagnifierRect().contains(cell.center())) {
                QCOMPARE(shown(cell.center()), m_shown->ColorAt(pixel));
                ++cellsSeen;
            }
        }
    }
    QVERIFY(cellsSeen >= (atCorner ? 4 : 9));
    // Two rings round the centre cell, so one shows on any colour.
    const QRect centre = window->MagnifierCellRect(QPoint());
    const QPoint middleRow(0, centre.center().y());
    QCOMPARE(shown(QPoint(centre.left() - 1, 0) + middleRow), kWhite);
    QCOMPARE(shown(QPoint(centre.left() - 2, 0) + middleRow), kBlack);
    QCOMPARE(shown(QPoint(centre.right() + 1, 0) + middleRow), kWhite);
    QCOMPARE(shown(QPoint(centre.right() + 2, 0) + middleRow), kBlack);
}

void TestScreenPicker::arrowStepRepaintsOnlyWhatChanged() {
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    PickerWindow* window = m_shown->Window(0);
    const QPoint start = m_shown->FirstScreen().center();
    m_shown->Picker().SetPickPoint(start);
    PaintRecorder recorder;
    window->installEventFilter(&recorder);
    QTRY_VERIFY(recorder.paints > 0);

    // Several steps with their repaints, then the last one recorded.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Right);
        QCoreApplication::processEvents();
    }
    QTest::qWait(20);
    recorder.painted = QRegion();
    recorder.paints = 0;
    const QPoint before = m_shown->Picker().PickPoint();
    const QRect oldPanel = window->PanelRect();
    QTest::keyClick(window, Qt::Key_Right);
    const QRect newPanel = window->PanelRect();
    QTRY_VERIFY(recorder.paints > 0);
    QTest::qWait(20);

    const QRegion markers = QRegion(MarkerArea(*window, before).adjusted(-2, -2, 2, 2)) |
                            MarkerArea(*window, before + QPoint(1, 0)).adjusted(-2, -2, 2, 2);
    const QRegion beyond = recorder.painted - oldPanel - newPanel - markers;
    QVERIFY2(
        beyond.isEmpty(),
        qPrintable(QStringLiteral("painted %1 rectangles beyond them").arg(beyond.rectCount())));
    window->removeEventFilter(&recorder);

    // What the window shows after the partial repaints: the capture, but for
    // the panel and marker where the pick point is now.
    const auto* shown = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    QVERIFY(shown);
    const QPoint pickPoint = m_shown->Picker().PickPoint();
    const QRegion covered = QRegion(newPanel) | MarkerArea(*window, pickPoint);
    QCOMPARE(shown->size(), m_shown->FirstScreen().size());
    QCOMPARE(PixelsUnlikeCapture(*shown, m_shown->Capture(), m_shown->FirstScreen(), covered,
                                 window->devicePixelRatioF()),
             0);
}
