/*
 * Tests the drawing of the flat combo look. The painters draw into blank images, and the tests
 * read single pixels back. PaintFlatComboLook is checked at fixed probe points and along its outer
 * ring for each look and enabled state. Draw3DFrame is checked for its pixel coverage, for zero
 * width and for colours it cannot resolve, and TranslateOleColor against a palette set up for the
 * test. A live QComboBox with AttachFlatCombo is then driven through hover, press and disable by a
 * cursor source the test replaces, and each grabbed image is compared with the application
 * palette.
 */
#include "flat_combo/mFlatCombo.h"

#include "core/ColorModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Differs from every colour the tests draw with, so any pixel still holding it was left untouched.
constexpr QRgb kBackground = qRgb(1, 2, 3);
const COLORREF kFace = PackRgb(200, 10, 10);
const COLORREF kShadow = PackRgb(10, 200, 10);
const COLORREF kHighlight = PackRgb(10, 10, 200);

// Goes through UnpackColorRef so that expectations are built the way the code under test reads a
// COLORREF; qRgb adds the opaque alpha that pixel() reports for Format_RGB32.
QRgb ToRgb(COLORREF c) {
    const RgbColor rgb = UnpackColorRef(std::int32_t(c));
    return qRgb(rgb.red, rgb.green, rgb.blue);
}

// Format_RGB32 makes pixel() return opaque qRgb values that compare directly with ToRgb results.
QImage BlankImage(QSize size, QRgb fill = kBackground) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The colours each look is drawn with by the state machine.
FlatComboColors ColorsOfLook(int look) {
    // The flat look uses the face colour for its first three entries; every other look value,
    // including one the painter doesn't name, gets the same set, so the differences between those
    // looks come from the look argument alone.
    if (look == kFlatLook)
        return {kFace, kFace, kFace, kShadow, kHighlight};
    return {kShadow, kHighlight, kFace, kShadow, kHighlight};
}

// Probe points of a 40 x 20 box with a 12 pixel button (button frames start
// at x = 26), each row of the table naming the colour expected at each point.
struct Probe {
    int x;
    int y;
    const char* what;
};
// The order here is the order of letters in each expected string of looks_data, so a new probe
// needs a letter in every row.
const Probe kProbes[] = {
    {0, 0, "outer top-left corner"},
    {38, 0, "outer top row end"},
    {39, 0, "outer top-right corner"},
    {39, 19, "outer bottom-right corner"},
    {0, 19, "outer bottom-left corner"},
    {1, 19, "outer bottom row start"},
    {1, 1, "second ring top-left"},
    {38, 18, "second ring bottom-right"},
    {10, 10, "text area"},
    {25, 10, "left of button"},
    {26, 10, "button ring left"},
    {27, 10, "button edge left"},
    {30, 2, "button edge top"},
    {30, 3, "button inner ring top"},
    {30, 10, "button middle"},
    {30, 17, "button edge bottom"},
    {36, 10, "button edge right"},
    {37, 10, "button ring right"},
    {26, 17, "button ring bottom-left"},
};

QRgb Expected(char code) {
    switch (code) {
    case 'F':
        return ToRgb(kFace);
    case 'S':
        return ToRgb(kShadow);
    case 'H':
        return ToRgb(kHighlight);
    default:
        return kBackground;
    }
}

} // namespace

class TestFlatComboDrawing : public QObject {
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
    void frameDrawsEachPixelOnce_data();
    void frameDrawsEachPixelOnce();
    void frameWithNoWidthDrawsTheLeftColumnOnly();
    void untranslatableColorDrawsWhite();
    void translateOleColor_data();
    void translateOleColor();
    void realComboShowsEachLook();
};

void TestFlatComboDrawing::looks_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("expected"); // one letter per probe: F S H or '.'

    // Flat example: probe 0 at (0, 0) is 'F', the face colour; probes 8 and 9 are '.', so the text
    // area and the gap left of the button stay as kBackground.
    QTest::newRow("flat") << kFlatLook << true << QByteArray("FFFFFFFF..HHHF.HHFH");
    QTest::newRow("raised") << kRaisedLook << true << QByteArray("SSHHSHFF..FHHF.SSFF");
    QTest::newRow("pressed") << kPressedLook << true << QByteArray("SSHHSHFF..FSSF.HHFF");
    QTest::newRow("disabled flat") << kFlatLook << false << QByteArray("FFFFFFHH..FFFF.FFFF");
    QTest::newRow("disabled raised") << kRaisedLook << false << QByteArray("SSHHSHHH..FFFF.FFFF");
    // Draws the same rings as raised, but with a button in face colour only.
    QTest::newRow("unknown look") << 3 << true << QByteArray("SSHHSHFF..FFFF.FFFF");
}

void TestFlatComboDrawing::looks() {
    QFETCH(int, look);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, expected);
    // Catches a row whose string is longer or shorter than the probe table.
    QCOMPARE(expected.size(), qsizetype(std::size(kProbes)));

    QImage image = BlankImage(QSize(40, 20));
    {
        // Scoped so the painter has finished before any pixel is read.
        QPainter painter(&image);
        // 12 is the button width that the probe table's coordinates assume.
        PaintFlatComboLook(painter, image.size(), look, ColorsOfLook(look), enabled, 12,
                           QPalette());
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Probe& p = kProbes[i];
        if (image.pixel(p.x, p.y) != Expected(expected[i]))
            QFAIL(qPrintable(QString("%1 (%2, %3): got %4, expected '%5'")
                                 .arg(p.what)
                                 .arg(p.x)
                                 .arg(p.y)
                                 .arg(image.pixel(p.x, p.y), 8, 16)
                                 .arg(expected[i])));
    }
    // The whole outer ring, one colour on the left column and top row (but its
    // last pixel), the other on the rest.
    const FlatComboColors colors = ColorsOfLook(look);
    for (int x = 0; x < 40; ++x) {
        // The top row takes the top-left colour except its last pixel, and the bottom row takes
        // the bottom-right colour except its first. So in raised, (39, 0) is the highlight,
        // matching the 'H' of its third probe.
        QCOMPARE(image.pixel(x, 0), ToRgb(x < 39 ? colors.outerTopLeft : colors.outerBottomRight));
        QCOMPARE(image.pixel(x, 19), ToRgb(x > 0 ? colors.outerBottomRight : colors.outerTopLeft));
    }
    for (int y = 1; y < 19; ++y) {
        QCOMPARE(image.pixel(0, y), ToRgb(colors.outerTopLeft));
        QCOMPARE(image.pixel(39, y), ToRgb(colors.outerBottomRight));
    }
}

void TestFlatComboDrawing::frameDrawsEachPixelOnce_data() {
    // QRect built from two points keeps both inclusive, so right() and bottom() give back exactly
    // x2 and y2 for FrameRect.
    QTest::addColumn<QRect>("frame"); // left, top, right, bottom as x1, y1, x2, y2
    QTest::newRow("wide") << QRect(QPoint(2, 3), QPoint(14, 9));
    QTest::newRow("tall") << QRect(QPoint(5, 1), QPoint(8, 15));
    QTest::newRow("two by two") << QRect(QPoint(4, 4), QPoint(6, 6));
}

void TestFlatComboDrawing::frameDrawsEachPixelOnce() {
    QFETCH(QRect, frame);
    const FrameRect r{frame.left(), frame.top(), frame.right(), frame.bottom()};
    // Added up, a pixel drawn twice would show as a sum of colours.
    QImage image = BlankImage(QSize(20, 20), qRgb(0, 0, 0));
    {
        QPainter painter(&image);
        // Plus adds each drawing to what is there: a pixel drawn twice in the top-left colour
        // would read (200, 0, 0), and one drawn in both colours would read (100, 100, 0).
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        QPalette palette;
        FlatComboDc dc(painter, palette);
        Draw3DFrame(dc, r, PackRgb(100, 0, 0), PackRgb(0, 100, 0));
    }
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Right and bottom act as exclusive. For "wide" (2,3)-(14,9), the top row covers x
            // 2..12 and the left column y 3..8. The right column is x = 13, y 3..7, and the bottom
            // row is y = 8, x 3..13, so the corners (13, 3) and (2, 8) each fall to one edge only.
            const bool topLeft = (x == r.left && y >= r.top && y <= r.bottom - 1) ||
                                 (y == r.top && x >= r.left && x <= r.right - 2);
            const bool bottomRight = (x == r.right - 1 && y >= r.top && y <= r.bottom - 2) ||
                                     (y == r.bottom - 1 && x >= r.left + 1 && x <= r.right - 1);
            const QRgb expected = topLeft       ? qRgb(100, 0, 0)
                                  : bottomRight ? qRgb(0, 100, 0)
                                                : qRgb(0, 0, 0);
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(
                    QString("pixel (%1, %2) is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }
}

void TestFlatComboDrawing::frameWithNoWidthDrawsTheLeftColumnOnly() {
    QImage image = BlankImage(QSize(10, 10));
    {
        QPainter painter(&image);
        QPalette palette;
        FlatComboDc dc(painter, palette);
        // With right equal to left, the top row's range (left to right - 2) is empty and only the
        // left column, y 2..6, is drawn; no shadow pixel appears.
        Draw3DFrame(dc, FrameRect{4, 2, 4, 7}, kFace, kShadow);
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool column = x == 4 && y >= 2 && y <= 6;
            QCOMPARE(image.pixel(x, y), column ? ToRgb(kFace) : kBackground);
        }
    }
}

void TestFlatComboDrawing::untranslatableColorDrawsWhite() {
    QImage image = BlankImage(QSize(6, 6));
    {
        QPainter painter(&image);
        QPalette palette;
        FlatComboDc dc(painter, palette);
        // Neither value resolves to a colour (0x80000019 is the unused index in
        // translateOleColor_data). The test expects the frame in white rather than skipped, and
        // the inside left as it was.
        Draw3DFrame(dc, FrameRect{0, 0, 6, 6}, 0x80000019, 0x40000000);
    }
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(2, 2), kBackground);
}

void TestFlatComboDrawing::translateOleColor_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<quint32>("expected");
    // A value with a zero high byte is taken as a plain COLORREF and returned unchanged.
    QTest::newRow("rgb as it is") << quint32(0x00123456) << quint32(0x00123456);
    QTest::newRow("black") << quint32(0) << quint32(0);
    // System colours map to palette roles: face to Button, shadow to Dark, highlight to Light, and
    // 0x80000005 to Window, as set up in translateOleColor.
    QTest::newRow("button face") << kOleButtonFace << PackRgb(11, 12, 13);
    QTest::newRow("button shadow") << kOleButtonShadow << PackRgb(21, 22, 23);
    QTest::newRow("3D highlight") << kOleButtonHighlight << PackRgb(31, 32, 33);
    QTest::newRow("window") << quint32(0x80000005) << PackRgb(41, 42, 43);
    // Indexes with no role, past the last index or with bits outside the low byte all give
    // kNoColor.
    QTest::newRow("unused system index") << quint32(0x80000019) << kNoColor;
    QTest::newRow("past the last index") << quint32(0x8000001F) << kNoColor;
    QTest::newRow("stray bits in the index") << quint32(0x8000FF0F) << kNoColor;
    QTest::newRow("neither colour nor system") << quint32(0x02123456) << kNoColor;
}

void TestFlatComboDrawing::translateOleColor() {
    QFETCH(quint32, color);
    QFETCH(quint32, expected);
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(11, 12, 13));
    palette.setColor(QPalette::Dark, QColor(21, 22, 23));
    palette.setColor(QPalette::Light, QColor(31, 32, 33));
    palette.setColor(QPalette::Window, QColor(41, 42, 43));
    // The palette passed in is read instead of the application's, so the expected values are the
    // distinct roles set just above.
    QCOMPARE(TranslateOleColor(color, &palette), expected);
}

// The whole road through a live box: the filter's paint draws the stored look
// over what the box painted itself.
void TestFlatComboDrawing::realComboShowsEachLook() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->addItems({"HTML", "VB", "C++", "Delphi", "RGB(dec)", "RGB(hex)", "DEC"});
    // No focus, so focus plays no part in which look is drawn.
    combo->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(combo);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Attached only after the window is exposed; the OLE system colours make it draw with the
    // application palette that is read below.
    AttachFlatCombo(combo, kOleButtonFace, kOleButtonShadow, kOleButtonHighlight);

    // Starts outside the box, so the first grab shows the flat look. The source captures this
    // variable by reference, so later assignments move the pointer the filter sees without any
    // real pointer event.
    QPoint cursor = combo->mapToGlobal(QPoint(-50, -50));
    SetFlatComboCursorSource([&cursor] { return cursor; });
    const QPalette system = QApplication::palette();
    const QRgb face = system.color(QPalette::Active, QPalette::Button).rgb();
    const QRgb shadow = system.color(QPalette::Active, QPalette::Dark).rgb();
    const QRgb highlight = system.color(QPalette::Active, QPalette::Light).rgb();
    // The pixel checks can tell the looks apart only if these three palette colours differ.
    QVERIFY(face != shadow && face != highlight && shadow != highlight);
    const int w = combo->width();
    const int h = combo->height();
    const int g = FlatComboButtonWidth(combo);
    QCOMPARE(g, combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo));

    // When set, each grab is also saved at four times its size, so the looks can be looked at by
    // eye.
    const QString pngDir = qEnvironmentVariable("TINTEL_FLATCOMBO_PNG_DIR");
    auto grab = [&](const char* name) {
        const QImage image = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!pngDir.isEmpty())
            image.scaled(image.size() * 4)
                .save(QDir(pngDir).filePath(QString("flatcombo_%1.png").arg(name)));
        return image;
    };
    auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        // A release reports no buttons still held, as a real release does.
        QMouseEvent event(type, combo->mapFromGlobal(cursor), cursor, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(combo, &event);
    };

    const QImage flat = grab("flat");
    QCOMPARE(flat.pixel(0, 0), face);
    QCOMPARE(flat.pixel(w - 1, h - 1), face);
    // Just left of the button frame and just inside the right edge, the flat look shows highlight.
    QCOMPARE(flat.pixel(w - 2 - g, h / 2), highlight);
    QCOMPARE(flat.pixel(w - 4, h / 2), highlight);

    cursor = combo->mapToGlobal(combo->rect().center());
    // The move event lets the filter see the cursor now over the box and raise it.
    send(QEvent::MouseMove, Qt::NoButton);
    const QImage raised = grab("raised");
    QCOMPARE(raised.pixel(0, 0), shadow);
    QCOMPARE(raised.pixel(w - 1, h - 1), highlight);
    QCOMPARE(raised.pixel(w - 1 - g, h / 2), highlight);
    QCOMPARE(raised.pixel(w - 4, h / 2), shadow);

    // The press opens the list; it is closed at once and one hover tick run by hand, after which
    // the box must still show pressed.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    combo->hidePopup();
    FlatComboHoverTick(combo);
    const QImage pressed = grab("pressed");
    QCOMPARE(pressed.pixel(0, 0), shadow);
    QCOMPARE(pressed.pixel(w - 1 - g, h / 2), shadow);
    QCOMPARE(pressed.pixel(w - 4, h / 2), highlight);

    // Disabling alone changes the drawing: at (1, 1) the second ring turns to highlight and the
    // button edge to face.
    combo->setEnabled(false);
    const QImage disabled = grab("disabled");
    QCOMPARE(disabled.pixel(1, 1), highlight);
    QCOMPARE(disabled.pixel(w - 1 - g, h / 2), face);

    // The cursor source is global and refers to a local of this function, so it is cleared before
    // returning; the box is detached before the window goes.
    SetFlatComboCursorSource({});
    DetachFlatCombo(combo);
}

QTEST_MAIN(TestFlatComboDrawing)
#include "test_flat_combo_drawing.moc"
