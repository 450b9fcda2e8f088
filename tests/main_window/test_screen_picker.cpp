#include "main_window/PickerPanel.h"
#include "main_window/PickerWindow.h"
#include "main_window/ScreenPicker.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// Every pixel a colour of its own, so a picked colour tells which pixel was
// picked: red and green the low bits of x and y, blue their high bits.
QImage PatternCapture(QSize size) {
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            line[3 * x] = uchar(x & 0xFF);
            line[3 * x + 1] = uchar(y & 0xFF);
            line[3 * x + 2] = uchar(((x >> 8) << 4) | (y >> 8));
        }
    }
    return image;
}

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0;

QRgb RgbOf(RgbColor color) {
    return qRgb(color.red, color.green, color.blue) & RGB_MASK;
}

// The device-pixel box of the screens, the size a capture of them has.
QSize ScreensSize(const std::vector<ScreenArea>& screens) {
    QRect box;
    for (const ScreenArea& screen : screens) {
        box |= QRect(screen.geometry.topLeft(),
                     (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize());
    }
    return box.size();
}

// A logical rectangle of a window as device pixels of its grab.
QRect DeviceRect(const QRect& logical, qreal ratio) {
    return QRect(
        QPoint(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio))),
        QPoint(int(std::ceil((logical.right() + 1) * ratio)) - 1,
               int(std::ceil((logical.bottom() + 1) * ratio)) - 1));
}

// A picker over the session's screens with a pattern capture, shown, and
// what it answered.
class ShownPicker {
public:
    ShownPicker()
        : m_screens(CurrentScreenAreas()), m_capture(PatternCapture(ScreensSize(m_screens))) {
        std::optional<CaptureLayout> layout = MapCaptureToScreens(m_capture.size(), m_screens);
        QVERIFY(layout);
        m_layout = *layout;
        m_picker = std::make_unique<ScreenPicker>(m_capture, m_layout, 0);
        QObject::connect(m_picker.get(), &ScreenPicker::picked,
                         [this](RgbColor color) { m_picks.append(RgbOf(color)); });
        QObject::connect(m_picker.get(), &ScreenPicker::cancelled, [this] { ++m_cancels; });
    }

    bool Show() {
        if (!m_picker) {
            return false;
        }
        m_picker->Show();
        for (QWidget* window : m_picker->Windows()) {
            if (!QTest::qWaitForWindowExposed(window)) {
                return false;
            }
        }
        return m_picker->Windows().size() == int(m_screens.size());
    }

    ScreenPicker& Picker() { return *m_picker; }
    const QImage& Capture() const { return m_capture; }
    QRect ScreenRect(int index) const { return m_layout.imageRects[std::size_t(index)]; }
    QRect FirstScreen() const { return m_layout.imageRects.front(); }
    QRect LastScreen() const { return m_layout.imageRects.back(); }
    int ScreenCount() const { return int(m_screens.size()); }
    PickerWindow* Window(int index) const {
        return qobject_cast<PickerWindow*>(m_picker->Windows().value(index));
    }
    PickerWindow* WindowHoldingPickPoint() const {
        for (QWidget* widget : m_picker->Windows()) {
            auto* window = qobject_cast<PickerWindow*>(widget);
            if (window->HoldsPickPoint()) {
                return window;
            }
        }
        return nullptr;
    }
    QRgb ColorAt(QPoint point) const { return m_capture.pixel(point) & RGB_MASK; }
    const QList<QRgb>& Picks() const { return m_picks; }
    int Cancels() const { return m_cancels; }

private:
    std::vector<ScreenArea> m_screens;
    QImage m_capture;
    CaptureLayout m_layout;
    std::unique_ptr<ScreenPicker> m_picker;
    QList<QRgb> m_picks;
    int m_cancels = 0;
};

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

enum class Corner { FirstTopLeft, LastBottomRight };

void SendMouseMove(QWidget* window, QPointF position) {
    QMouseEvent move(QEvent::MouseMove, position, window->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
}

void SendWheel(QWidget* window, int delta) {
    const QPointF position(10, 10);
    QWheelEvent wheel(position, window->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
}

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

// Around the pick point's device pixel, where its marker is drawn.
QRect MarkerArea(const PickerWindow& window, QPoint pickPoint) {
    const qreal ratio = window.devicePixelRatioF();
    const QPoint device = pickPoint - window.ImageRect().topLeft();
    const QPointF logical = QPointF(device) / ratio;
    return QRect(logical.toPoint() - QPoint(4, 4), QSize(9, 9));
}

} // namespace

Q_DECLARE_METATYPE(Corner)

class TestScreenPicker : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void mapCaptureToScreens_data();
    void mapCaptureToScreens();
    void panelPlacement_data();
    void panelPlacement();

    void startsUnderTheCursorWithTheKeyboard_data();
    void startsUnderTheCursorWithTheKeyboard();
    void arrowsMoveThePickPoint_data();
    void arrowsMoveThePickPoint();
    void pickPointStaysOnTheScreens_data();
    void pickPointStaysOnTheScreens();
    void stepsOntoATouchingScreen_data();
    void stepsOntoATouchingScreen();
    void mouseAimsAtTheDevicePixel_data();
    void mouseAimsAtTheDevicePixel();
    void pickOrCancelOnce_data();
    void pickOrCancelOnce();
    void nothingToShowCancels();
    void zoomKeys_data();
    void zoomKeys();
    void zoomWheel_data();
    void zoomWheel();
    void panelStaysOnTheScreen_data();
    void panelStaysOnTheScreen();

    void windowShowsTheCaptureOneToOne();
    void magnifierShowsThePixels_data();
    void magnifierShowsThePixels();
    void arrowStepRepaintsOnlyWhatChanged();

private:
    std::unique_ptr<ShownPicker> m_shown;
};

void TestScreenPicker::cleanup() {
    m_shown.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestScreenPicker::mapCaptureToScreens_data() {
    QTest::addColumn<QList<QRect>>("geometries");
    QTest::addColumn<QList<qreal>>("ratios");
    QTest::addColumn<QSize>("imageSize");
    // Empty when the image does not fit the screens.
    QTest::addColumn<QList<QRect>>("imageRects");
    QTest::addColumn<QSize>("screensSize");

    const QRect fullHd(0, 0, 1920, 1080);
    QTest::newRow("one screen") << QList<QRect>{fullHd} << QList<qreal>{1} << QSize(1920, 1080)
                                << QList<QRect>{fullHd} << QSize(1920, 1080);
    QTest::newRow("fractional ratio")
        << QList<QRect>{QRect(0, 0, 1536, 864)} << QList<qreal>{1.25} << QSize(1920, 1080)
        << QList<QRect>{fullHd} << QSize(1920, 1080);
    // The second screen's corner in device pixels, its size scaled.
    const QList<QRect> mixed{fullHd, QRect(1920, 0, 1280, 720)};
    QTest::newRow("ratios 1 and 2 side by side")
        << mixed << QList<qreal>{1, 2} << QSize(4480, 1440)
        << QList<QRect>{fullHd, QRect(1920, 0, 2560, 1440)} << QSize(4480, 1440);
    QTest::newRow("negative origin")
        << QList<QRect>{QRect(-1920, -200, 1920, 1080), QRect(0, 0, 2560, 1440)}
        << QList<qreal>{1, 1} << QSize(4480, 1640)
        << QList<QRect>{fullHd, QRect(1920, 200, 2560, 1440)} << QSize(4480, 1640);
    QTest::newRow("scaled 2x") << mixed << QList<qreal>{1, 2} << QSize(8960, 2880)
                               << QList<QRect>{QRect(0, 0, 3840, 2160), QRect(3840, 0, 5120, 2880)}
                               << QSize(4480, 1440);
    QTest::newRow("scaled 1.5x") << QList<QRect>{fullHd, QRect(1920, 0, 1920, 1080)}
                                 << QList<qreal>{1, 1} << QSize(5760, 1620)
                                 << QList<QRect>{QRect(0, 0, 2880, 1620),
                                                 QRect(2880, 0, 2880, 1620)}
                                 << QSize(3840, 1080);
    // 1.5 times 1366 is 2049: a compositor may round it either way.
    QTest::newRow("scaled, rounded down a pixel")
        << QList<QRect>{QRect(0, 0, 1366, 768)} << QList<qreal>{1} << QSize(2048, 1152)
        << QList<QRect>{QRect(0, 0, 2048, 1152)} << QSize(1366, 768);
    QTest::newRow("a pixel wider") << QList<QRect>{fullHd} << QList<qreal>{1} << QSize(1921, 1080)
                                   << QList<QRect>{QRect(0, 0, 1921, 1080)} << QSize(1920, 1080);

    QTest::newRow("two pixels wider") << QList<QRect>{fullHd} << QList<qreal>{1}
                                      << QSize(1922, 1080) << QList<QRect>{} << QSize();
    QTest::newRow("two pixels lower") << QList<QRect>{fullHd} << QList<qreal>{1}
                                      << QSize(1920, 1078) << QList<QRect>{} << QSize();
    QTest::newRow("scaled in one direction only")
        << QList<QRect>{fullHd, QRect(1920, 0, 1920, 1080)} << QList<qreal>{1, 1}
        << QSize(3840, 2160) << QList<QRect>{} << QSize();
    QTest::newRow("ratios ignored")
        << mixed << QList<qreal>{1, 2} << QSize(3200, 1080) << QList<QRect>{} << QSize();
    QTest::newRow("a tiny picture")
        << QList<QRect>{fullHd} << QList<qreal>{1} << QSize(1, 1) << QList<QRect>{} << QSize();
    QTest::newRow("an empty picture")
        << QList<QRect>{fullHd} << QList<qreal>{1} << QSize(0, 0) << QList<QRect>{} << QSize();
    QTest::newRow("no screens") << QList<QRect>{} << QList<qreal>{} << QSize(1920, 1080)
                                << QList<QRect>{} << QSize();
}

void TestScreenPicker::mapCaptureToScreens() {
    QFETCH(QList<QRect>, geometries);
    QFETCH(QList<qreal>, ratios);
    QFETCH(QSize, imageSize);
    QFETCH(QList<QRect>, imageRects);
    QFETCH(QSize, screensSize);

    std::vector<ScreenArea> screens;
    for (qsizetype i = 0; i < geometries.size(); ++i) {
        screens.push_back(ScreenArea{geometries[i], ratios[i]});
    }
    const std::optional<CaptureLayout> layout = MapCaptureToScreens(imageSize, screens);
    QCOMPARE(layout.has_value(), !imageRects.isEmpty());
    if (layout) {
        QCOMPARE(QList<QRect>(layout->imageRects.begin(), layout->imageRects.end()), imageRects);
        QCOMPARE(layout->screensSize, screensSize);
    }
}

void TestScreenPicker::panelPlacement_data() {
    QTest::addColumn<QPoint>("pickPoint");
    QTest::addColumn<QSize>("panelSize");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");

    const QSize panel(200, 300);
    const QRect screen(0, 0, 800, 600);
    QTest::newRow("lower right") << QPoint(100, 100) << panel << screen << QPoint(124, 124);
    QTest::newRow("just fits at the right")
        << QPoint(576, 100) << panel << screen << QPoint(600, 124);
    QTest::newRow("flips left") << QPoint(577, 100) << panel << screen << QPoint(353, 124);
    QTest::newRow("flips up") << QPoint(100, 500) << panel << screen << QPoint(124, 176);
    QTest::newRow("flips both at the corner")
        << QPoint(799, 599) << panel << screen << QPoint(575, 275);
    QTest::newRow("screen off the origin")
        << QPoint(1100, 600) << panel << QRect(1000, 500, 800, 600) << QPoint(1124, 624);
    QTest::newRow("no room either side")
        << QPoint(150, 100) << panel << QRect(0, 0, 300, 600) << QPoint(100, 124);
    QTest::newRow("screen smaller than the panel")
        << QPoint(100, 100) << panel << QRect(0, 0, 150, 200) << QPoint(0, 0);
}

void TestScreenPicker::panelPlacement() {
    QFETCH(QPoint, pickPoint);
    QFETCH(QSize, panelSize);
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(PickerPanelRect(pickPoint, panelSize, screen), QRect(topLeft, panelSize));
}

void TestScreenPicker::startsUnderTheCursorWithTheKeyboard_data() {
    QTest::addColumn<bool>("lastScreen");
    QTest::newRow("first screen") << false;
    QTest::newRow("last screen") << true;
}

void TestScreenPicker::startsUnderTheCursorWithTheKeyboard() {
    QFETCH(bool, lastScreen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = lastScreen ? screens.last() : screens.first();
    const QPoint local(37, 23);
    QCursor::setPos(screen->geometry().topLeft() + local);

    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    const int index = lastScreen ? m_shown->ScreenCount() - 1 : 0;
    const qreal ratio = screen->devicePixelRatio();
    QCOMPARE(m_shown->Picker().PickPoint(),
             m_shown->ScreenRect(index).topLeft() + QPoint(qRound(37 * ratio), qRound(23 * ratio)));
    QVERIFY(QTest::qWaitForWindowActive(m_shown->Window(index)));
    QCOMPARE(QApplication::focusWidget(), m_shown->Window(index));
    QCOMPARE(m_shown->Window(index)->cursor().shape(), Qt::CrossCursor);
}

void TestScreenPicker::arrowsMoveThePickPoint_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << QPoint(-1, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << QPoint(1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << QPoint(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << QPoint(0, 1);
    QTest::newRow("shift left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << QPoint(-10, 0);
    QTest::newRow("shift right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << QPoint(10, 0);
    QTest::newRow("shift up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << QPoint(0, -10);
    QTest::newRow("shift down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << QPoint(0, 10);
}

void TestScreenPicker::arrowsMoveThePickPoint() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, step);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    ScreenPicker& picker = m_shown->Picker();
    const QPoint start = m_shown->FirstScreen().center();
    picker.SetPickPoint(start);

    QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    QCOMPARE(picker.PickPoint(), start + step);
    QTest::keyClick(m_shown->Window(0), Qt::Key_Return);
    // The colour of the pixel the step reached, not of the one it left.
    QCOMPARE(m_shown->Picks(), QList<QRgb>{m_shown->ColorAt(start + step)});
}

void TestScreenPicker::pickPointStaysOnTheScreens_data() {
    QTest::addColumn<Corner>("corner");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("step");
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers none;
    QTest::newRow("left edge") << Corner::FirstTopLeft << int(Qt::Key_Left) << none << QPoint();
    QTest::newRow("top edge") << Corner::FirstTopLeft << int(Qt::Key_Up) << shift << QPoint();
    QTest::newRow("away from the top left")
        << Corner::FirstTopLeft << int(Qt::Key_Down) << shift << QPoint(0, 10);
    QTest::newRow("right edge") << Corner::LastBottomRight << int(Qt::Key_Right) << none
                                << QPoint();
    QTest::newRow("bottom edge") << Corner::LastBottomRight << int(Qt::Key_Down) << shift
                                 << QPoint();
    QTest::newRow("away from the bottom right")
        << Corner::LastBottomRight << int(Qt::Key_Left) << shift << QPoint(-10, 0);
}

void TestScreenPicker::pickPointStaysOnTheScreens() {
    QFETCH(Corner, corner);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, step);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    const QPoint start = corner == Corner::FirstTopLeft ? m_shown->FirstScreen().topLeft()
                                                        : m_shown->LastScreen().bottomRight();
    m_shown->Picker().SetPickPoint(start);
    QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    QCOMPARE(m_shown->Picker().PickPoint(), start + step);
    QVERIFY(m_shown->WindowHoldingPickPoint());
}

void TestScreenPicker::stepsOntoATouchingScreen_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("end");
    // The two screens of the mixed set: 640 x 480 at ratio 1, then 800 x 600
    // device pixels at ratio 2 to its right, their tops level.
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers none;
    QTest::newRow("right onto the next screen")
        << QPoint(639, 100) << int(Qt::Key_Right) << none << QPoint(640, 100);
    QTest::newRow("left back") << QPoint(640, 100) << int(Qt::Key_Left) << none << QPoint(639, 100);
    QTest::newRow("ten across the seam")
        << QPoint(635, 100) << int(Qt::Key_Right) << shift << QPoint(645, 100);
    QTest::newRow("down off the smaller screen stops at its edge")
        << QPoint(639, 475) << int(Qt::Key_Down) << shift << QPoint(639, 479);
    QTest::newRow("left below the smaller screen stays")
        << QPoint(640, 590) << int(Qt::Key_Left) << none << QPoint(640, 590);
}

void TestScreenPicker::stepsOntoATouchingScreen() {
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, end);
    m_shown = std::make_unique<ShownPicker>();
    if (m_shown->ScreenCount() != 2 || m_shown->ScreenRect(1) != QRect(640, 0, 800, 600)) {
        QSKIP("Needs the mixed set of screens (TINTEL_TEST_SCREENS=mixed)");
    }
    QVERIFY(m_shown->Show());
    ScreenPicker& picker = m_shown->Picker();
    picker.SetPickPoint(start);
    QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    QCOMPARE(picker.PickPoint(), end);
    // The panel goes with the pick point to its screen, and only there.
    const int holder = end.x() >= 640 ? 1 : 0;
    QVERIFY(!m_shown->Window(holder)->PanelRect().isEmpty());
    QVERIFY(m_shown->Window(1 - holder)->PanelRect().isEmpty());
    QTest::keyClick(m_shown->Window(1 - holder), Qt::Key_Space);
    QCOMPARE(m_shown->Picks(), QList<QRgb>{m_shown->ColorAt(end)});
}

void TestScreenPicker::mouseAimsAtTheDevicePixel_data() {
    QTest::addColumn<bool>("lastScreen");
    QTest::addColumn<QPointF>("position");
    QTest::newRow("whole position") << false << QPointF(10, 20);
    QTest::newRow("part of a logical pixel") << false << QPointF(10.5, 20.75);
    QTest::newRow("origin") << false << QPointF(0, 0);
    QTest::newRow("last screen") << true << QPointF(31.5, 7.25);
}

void TestScreenPicker::mouseAimsAtTheDevicePixel() {
    QFETCH(bool, lastScreen);
    QFETCH(QPointF, position);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    const int index = lastScreen ? m_shown->ScreenCount() - 1 : 0;
    PickerWindow* window = m_shown->Window(index);
    const qreal ratio = window->devicePixelRatioF();
    SendMouseMove(window, position);
    const QPoint expected = m_shown->ScreenRect(index).topLeft() +
                            QPoint(int(position.x() * ratio), int(position.y() * ratio));
    QCOMPARE(m_shown->Picker().PickPoint(), expected);
    QCOMPARE(RgbOf(m_shown->Picker().ColorAtPickPoint()), m_shown->ColorAt(expected));
}

void TestScreenPicker::pickOrCancelOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("picks");
    QTest::newRow("Return") << "Return" << true;
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("Space") << "Space" << true;
    QTest::newRow("left click") << "left click" << true;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("right click") << "right click" << false;
    QTest::newRow("window closed") << "close" << false;
}

void TestScreenPicker::pickOrCancelOnce() {
    QFETCH(QString, action);
    QFETCH(bool, picks);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    // The window may be gone by the time the answer is checked.
    const QPointer<PickerWindow> window = m_shown->Window(0);
    const QPoint clickAt(30, 40);
    const QPoint aimed = window->ImagePointAt(clickAt);
    m_shown->Picker().SetPickPoint(aimed);

    const auto act = [&](const QString& what) {
        if (!window) {
            return;
        } else if (what == "Return") {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (what == "Enter") {
            QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (what == "Space") {
            QTest::keyClick(window, Qt::Key_Space);
        } else if (what == "left click") {
            QTest::mouseClick(window, Qt::LeftButton, {}, clickAt);
        } else if (what == "Esc") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (what == "right click") {
            QTest::mouseClick(window, Qt::RightButton, {}, clickAt);
        } else {
            window->close();
        }
    };
    act(action);
    QCOMPARE(m_shown->Picks(), picks ? QList<QRgb>{m_shown->ColorAt(aimed)} : QList<QRgb>{});
    QCOMPARE(m_shown->Cancels(), picks ? 0 : 1);
    QVERIFY(!window || !window->isVisible());
    QVERIFY(m_shown->Picker().Windows().isEmpty());

    // Whatever comes after the answer is not a second one.
    act(picks ? "Esc" : "Return");
    act("close");
    QCOMPARE(m_shown->Picks().size() + m_shown->Cancels(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    QCOMPARE(m_shown->Picker().PickPoint(), aimed);
}

void TestScreenPicker::nothingToShowCancels() {
    // A layout whose screens lie beyond the picture: no window can show them.
    CaptureLayout layout;
    layout.imageRects = {QRect(100, 100, 50, 50)};
    layout.screensSize = QSize(150, 150);
    ScreenPicker picker(PatternCapture(QSize(20, 20)), layout, 0);
    int cancels = 0;
    int picks = 0;
    connect(&picker, &ScreenPicker::cancelled, this, [&] { ++cancels; });
    connect(&picker, &ScreenPicker::picked, this, [&] { ++picks; });
    picker.Show();
    QVERIFY(picker.Windows().isEmpty());
    QCOMPARE(cancels, 0);
    QTRY_COMPARE(cancels, 1);
    QTest::qWait(20);
    QCOMPARE(cancels + picks, 1);
}

void TestScreenPicker::zoomKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("zoom");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    QTest::newRow("plus") << int(Qt::Key_Plus) << none << 1 << 12;
    QTest::newRow("equals") << int(Qt::Key_Equal) << none << 1 << 12;
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << keypad << 1 << 12;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << 1 << 6;
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << keypad << 1 << 6;
    QTest::newRow("every step in") << int(Qt::Key_Plus) << none << 4 << 32;
    QTest::newRow("in past the last") << int(Qt::Key_Plus) << none << 10 << 32;
    QTest::newRow("out past the first") << int(Qt::Key_Minus) << none << 10 << 4;
}

void TestScreenPicker::zoomKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, presses);
    QFETCH(int, zoom);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    QCOMPARE(m_shown->Picker().Zoom(), 8);
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    }
    QCOMPARE(m_shown->Picker().Zoom(), zoom);
}

void TestScreenPicker::zoomWheel_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("zoom");
    QTest::newRow("a notch up") << QList<int>{120} << 12;
    QTest::newRow("a notch down") << QList<int>{-120} << 6;
    QTest::newRow("two notches at once") << QList<int>{240} << 16;
    QTest::newRow("half notches add up") << QList<int>{60, 60} << 12;
    QTest::newRow("half a notch waits") << QList<int>{60} << 8;
    QTest::newRow("far down") << QList<int>{-120, -120, -120, -120} << 4;
    QTest::newRow("far up") << QList<int>{600, 600} << 32;
}

void TestScreenPicker::zoomWheel() {
    QFETCH(QList<int>, deltas);
    QFETCH(int, zoom);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    for (int delta : deltas) {
        SendWheel(m_shown->Window(0), delta);
    }
    QCOMPARE(m_shown->Picker().Zoom(), zoom);
}

void TestScreenPicker::panelStaysOnTheScreen_data() {
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<bool>("atCorner");
    QTest::newRow("top left") << QPointF(0, 0) << true;
    QTest::newRow("top right") << QPointF(1, 0) << true;
    QTest::newRow("bottom left") << QPointF(0, 1) << true;
    QTest::newRow("bottom right") << QPointF(1, 1) << true;
    QTest::newRow("middle") << QPointF(0.5, 0.5) << false;
}

void TestScreenPicker::panelStaysOnTheScreen() {
    QFETCH(QPointF, where);
    QFETCH(bool, atCorner);
    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    for (int index = 0; index < m_shown->ScreenCount(); ++index) {
        const QRect screen = m_shown->ScreenRect(index);
        const QPoint point = screen.topLeft() + QPoint(int(where.x() * (screen.width() - 1)),
                                                       int(where.y() * (screen.height() - 1)));
        m_shown->Picker().SetPickPoint(point);
        PickerWindow* window = m_shown->Window(index);
        const QRect panel = window->PanelRect();
        QVERIFY(!panel.isEmpty());
        QVERIFY2(window->rect().contains(panel),
                 qPrintable(QStringLiteral("panel %1,%2 %3x%4 in a window of %5x%6")
                                .arg(panel.x())
                                .arg(panel.y())
                                .arg(panel.width())
                                .arg(panel.height())
                                .arg(window->width())
                                .arg(window->height())));
        if (atCorner) {
            // Beside the pick point, never over it; a small screen has no
            // room for that in its middle.
            QVERIFY(!panel.contains(MarkerArea(*window, point).center()));
        }
    }
}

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

int main(int argc, char** argv) {
    // A second screen at another ratio, which the offscreen platform only
    // makes from a configuration file.
    QTemporaryDir configDir;
    if (qgetenv("TINTEL_TEST_SCREENS") == "mixed") {
        const QString path = configDir.filePath(QStringLiteral("screens.json"));
        QFile config(path);
        if (!config.open(QIODevice::WriteOnly)) {
            return 1;
        }
        config.write(R"({"screens": [
            {"name": "A", "x": 0, "y": 0, "width": 640, "height": 480, "dpr": 1},
            {"name": "B", "x": 640, "y": 0, "width": 400, "height": 300, "dpr": 2}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestScreenPicker test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_picker.moc"
