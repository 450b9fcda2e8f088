/*
 * Tests the geometry of the frozen screen picker: how a capture's pixels map onto the screens,
 * where the picker panel lands beside the pick point, and a fixture that shows a ScreenPicker over
 * a synthetic capture. PatternCapture writes each pixel's coordinates into its colour, so a picked
 * colour tells which capture pixel was read. ShownPicker gathers the current screens and builds a
 * capture of their device-pixel size. It maps that capture with MapCaptureToScreens and records
 * picked colours and cancellations from the picker's signals. main can make the offscreen platform
 * expose two screens, at ratios 1 and 2, from a configuration file written before the application
 * starts.
 */
#include "tests/main_window/ScreenPickerTest.h"

#include "main_window/PickerPanel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The device-pixel box of the screens, the size a capture of them has.
QSize ScreensSize(const std::vector<ScreenArea>& screens) {
    // Each screen keeps its top-left, and only its size is scaled by the ratio. For example,
    // (0,0,640,480) at 1 and (640,0,400,300) at 2 unite to (0,0,640,480) | (640,0,800,600), a box
    // of 1440 x 600.
    QRect box;
    for (const ScreenArea& screen : screens) {
        box |= QRect(screen.geometry.topLeft(),
                     (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize());
    }
    return box.size();
}

} // namespace

// Red holds the low byte of x and green the low byte of y. Blue packs the high bits of x into its
// upper nibble and those of y into its lower nibble. For example, pixel (300, 5) becomes red 44,
// green 5, blue 16, and every colour stays distinct while both coordinates are below 4096.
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

QRgb RgbOf(RgbColor color) {
    // Clears the alpha byte so that only the three channels take part in comparisons.
    return qRgb(color.red, color.green, color.blue) & RGB_MASK;
}

// The pick point is moved into ImageRect's frame and divided by the ratio. The result is the
// centre of a 9 x 9 logical square. For example, ratio 2 with ImageRect at (0,0) and a pick at
// (100, 60) gives centre (50, 30) and the square (46, 26, 9, 9).
QRect MarkerArea(const PickerWindow& window, QPoint pickPoint) {
    const qreal ratio = window.devicePixelRatioF();
    const QPoint device = pickPoint - window.ImageRect().topLeft();
    const QPointF logical = QPointF(device) / ratio;
    return QRect(logical.toPoint() - QPoint(4, 4), QSize(9, 9));
}

ShownPicker::ShownPicker()
    : m_screens(CurrentScreenAreas()), m_capture(PatternCapture(ScreensSize(m_screens))) {
    std::optional<CaptureLayout> layout = MapCaptureToScreens(m_capture.size(), m_screens);
    // A failed QVERIFY only returns from the constructor, which leaves m_picker null, and Show
    // then reports false.
    QVERIFY(layout);
    m_layout = *layout;
    m_picker = std::make_unique<ScreenPicker>(m_capture, m_layout, 0);
    QObject::connect(m_picker.get(), &ScreenPicker::picked,
                     [this](RgbColor color) { m_picks.append(RgbOf(color)); });
    QObject::connect(m_picker.get(), &ScreenPicker::cancelled, [this] { ++m_cancels; });
}

// Succeeds only if every picker window gets exposed and there is one window for each screen.
bool ShownPicker::Show() {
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

void TestScreenPicker::cleanup() {
    m_shown.reset();
    // Flushes deferred deletions so that windows removed with deleteLater are gone before the
    // top-levels are counted.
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
    // 1536 x 864 at ratio 1.25 is 1920 x 1080 device pixels, so the capture maps one to one.
    QTest::newRow("fractional ratio")
        << QList<QRect>{QRect(0, 0, 1536, 864)} << QList<qreal>{1.25} << QSize(1920, 1080)
        << QList<QRect>{fullHd} << QSize(1920, 1080);
    // The second screen's corner in device pixels, its size scaled.
    const QList<QRect> mixed{fullHd, QRect(1920, 0, 1280, 720)};
    // 1280 x 720 at ratio 2 becomes 2560 x 1440 starting at device x 1920, giving a box of 4480 x
    // 1440.
    QTest::newRow("ratios 1 and 2 side by side")
        << mixed << QList<qreal>{1, 2} << QSize(4480, 1440)
        << QList<QRect>{fullHd, QRect(1920, 0, 2560, 1440)} << QSize(4480, 1440);
    // The box starts at the leftmost and topmost corner (-1920, -200), so the second screen lands
    // at (1920, 200). The box is 1920 + 2560 wide and 200 + 1440 = 1640 high.
    QTest::newRow("negative origin")
        << QList<QRect>{QRect(-1920, -200, 1920, 1080), QRect(0, 0, 2560, 1440)}
        << QList<qreal>{1, 1} << QSize(4480, 1640)
        << QList<QRect>{fullHd, QRect(1920, 200, 2560, 1440)} << QSize(4480, 1640);
    // A capture twice the box in both directions doubles every image rect, while screensSize stays
    // at the box's 4480 x 1440.
    QTest::newRow("scaled 2x") << mixed << QList<qreal>{1, 2} << QSize(8960, 2880)
                               << QList<QRect>{QRect(0, 0, 3840, 2160), QRect(3840, 0, 5120, 2880)}
                               << QSize(4480, 1440);
    // 5760 / 3840 and 1620 / 1080 are both 1.5, so the scale is the same in both directions.
    QTest::newRow("scaled 1.5x") << QList<QRect>{fullHd, QRect(1920, 0, 1920, 1080)}
                                 << QList<qreal>{1, 1} << QSize(5760, 1620)
                                 << QList<QRect>{QRect(0, 0, 2880, 1620),
                                                 QRect(2880, 0, 2880, 1620)}
                                 << QSize(3840, 1080);
    // 1.5 times 1366 is 2049: a compositor may round it either way.
    QTest::newRow("scaled, rounded down a pixel")
        << QList<QRect>{QRect(0, 0, 1366, 768)} << QList<qreal>{1} << QSize(2048, 1152)
        << QList<QRect>{QRect(0, 0, 2048, 1152)} << QSize(1366, 768);
    // A capture one pixel larger than the box is still mapped, but two pixels in either direction
    // is rejected.
    QTest::newRow("a pixel wider") << QList<QRect>{fullHd} << QList<qreal>{1} << QSize(1921, 1080)
                                   << QList<QRect>{QRect(0, 0, 1921, 1080)} << QSize(1920, 1080);

    QTest::newRow("two pixels wider") << QList<QRect>{fullHd} << QList<qreal>{1}
                                      << QSize(1922, 1080) << QList<QRect>{} << QSize();
    QTest::newRow("two pixels lower") << QList<QRect>{fullHd} << QList<qreal>{1}
                                      << QSize(1920, 1078) << QList<QRect>{} << QSize();
    // The height is doubled but the width is not, so no single scale fits and the capture is
    // rejected.
    QTest::newRow("scaled in one direction only")
        << QList<QRect>{fullHd, QRect(1920, 0, 1920, 1080)} << QList<qreal>{1, 1}
        << QSize(3840, 2160) << QList<QRect>{} << QSize();
    // 3200 x 1080 is the box without ratios (1920 + 1280 by 1080), not the device box of 4480 x
    // 1440, so it is rejected.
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
        // Converted to QList so it can be compared with the expected column.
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
    // Normally the panel sits 24 pixels right of and below the pick point: (100, 100) gives (124,
    // 124).
    QTest::newRow("lower right") << QPoint(100, 100) << panel << screen << QPoint(124, 124);
    QTest::newRow("just fits at the right")
        << QPoint(576, 100) << panel << screen << QPoint(600, 124);
    // 577 + 24 + 200 = 801 passes the screen's right edge at 800, so the panel goes to 577 - 24 -
    // 200 = 353. At 576 it ends exactly at 800 and stays on the right.
    QTest::newRow("flips left") << QPoint(577, 100) << panel << screen << QPoint(353, 124);
    // 500 + 24 + 300 = 824 passes the bottom edge at 600, so the panel goes up to 500 - 24 - 300 =
    // 176.
    QTest::newRow("flips up") << QPoint(100, 500) << panel << screen << QPoint(124, 176);
    QTest::newRow("flips both at the corner")
        << QPoint(799, 599) << panel << screen << QPoint(575, 275);
    QTest::newRow("screen off the origin")
        << QPoint(1100, 600) << panel << QRect(1000, 500, 800, 600) << QPoint(1124, 624);
    // Neither 174 on the right nor -74 on the left fits in a width of 300, and the expected x is
    // 100, which is 300 - 200.
    QTest::newRow("no room either side")
        << QPoint(150, 100) << panel << QRect(0, 0, 300, 600) << QPoint(100, 124);
    // When the panel is larger than the screen, its top-left is the screen's top-left.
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

int main(int argc, char** argv) {
    // A second screen at another ratio, which the offscreen platform only
    // makes from a configuration file.
    QTemporaryDir configDir;
    // Setting TINTEL_TEST_SCREENS to mixed selects the two-screen configuration. Otherwise the
    // platform keeps its default screens.
    if (qgetenv("TINTEL_TEST_SCREENS") == "mixed") {
        const QString path = configDir.filePath(QStringLiteral("screens.json"));
        QFile config(path);
        // The run ends with exit code 1 if the configuration cannot be written.
        if (!config.open(QIODevice::WriteOnly)) {
            return 1;
        }
        config.write(R"({"screens": [
            {"name": "A", "x": 0, "y": 0, "width": 640, "height": 480, "dpr": 1},
            {"name": "B", "x": 640, "y": 0, "width": 400, "height": 300, "dpr": 2}]})");
        config.close();
        // This must be set before QApplication is built, and configDir lives until main returns,
        // so the file stays in place for the whole run.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestScreenPicker test;
    return QTest::qExec(&test, argc, argv);
}
