/*
 * Drives the eyedropper: a left press on the palette picture PicClr[0] grows the window to show a
 * magnifier and starts Timer1, whose ticks read the cursor's pixel and a 20 by 20 pixel area
 * through the ScreenReader that Services() creates, and every view follows the picked colour. The
 * release stops the timer, clears the magnifier pictures and shrinks the window back to 239 by 270
 * pixels. The layout choice is also checked on its own through MagnifierLayoutFor and
 * PlaceMagnifier in twips. init logs every menu request from each main window loaded; cleanup
 * restores the reader factory, unloads every form and checks that no override cursor is left.
 */
#include "tests/main_window/EyedropperTest.h"

#include "core/EyedropperCursor.h"
#include "core/PalettePictures.h"
#include "main_window/PictureBox.h"
#include "main_window/ScreenReader.h"
#include "main_window/Twips.h"
#include "tests/support/MainWindowControls.h"
#include "main_window/PlatformServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// A window split into four colours at a point: a pixel at or right of the
// split column is on the right, at or below the split row at the bottom.
class QuadrantWindow : public QWidget {
public:
    // kBottomRight is 18, 52, 86, which shows as #123456 in the code box.
    static constexpr QColor kTopLeft{200, 30, 40};
    static constexpr QColor kTopRight{30, 144, 200};
    static constexpr QColor kBottomLeft{250, 220, 10};
    static constexpr QColor kBottomRight{18, 52, 86};

    // Frameless, at 500, 300 and 120 by 100 pixels, so the split at 60, 50 lies well inside it.
    QuadrantWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setGeometry(500, 300, 120, 100);
        // paintEvent fills every pixel, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The split, in global pixels.
    QPoint Split() const { return mapToGlobal(QPoint(kSplitX, kSplitY)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, kSplitX, kSplitY, kTopLeft);
        painter.fillRect(kSplitX, 0, width() - kSplitX, kSplitY, kTopRight);
        painter.fillRect(0, kSplitY, kSplitX, height() - kSplitY, kBottomLeft);
        painter.fillRect(kSplitX, kSplitY, width() - kSplitX, height() - kSplitY, kBottomRight);
    }

private:
    static constexpr int kSplitX = 60;
    static constexpr int kSplitY = 50;
};

// A screen with nothing readable on it.
class BlankScreenReader final : public ScreenReader {
public:
    // Every grab is empty and every pixel unreadable; the pick must then give red.
    QImage Grab(int, int, int, int) override { return {}; }
    quint32 Pixel(int, int) override { return kUnreadablePixel; }
};

RgbColor ToRgb(const QColor& color) {
    return RgbColor{quint8(color.red()), quint8(color.green()), quint8(color.blue())};
}

// The form's window colour, to which the magnifier pictures return after a pick.
QColor Face(const frmDIruro& form) {
    return form.palette().color(QPalette::Window);
}

} // namespace

void TestEyedropper::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestEyedropper::init() {
    TemporaryProfile::ClearSettings();
    m_menus = {};
    // Forms are created inside the cases, so the hook attaches to each main window as it loads and
    // records where its palette and swatch menus were asked for.
    m_menuLog = connect(&Forms::Instance(), &Forms::loaded, this, [this](Form* loaded) {
        if (auto* form = qobject_cast<frmDIruro*>(loaded)) {
            connect(form, &frmDIruro::paletteMenuRequested, this,
                    [this](const QPoint& at) { m_menus.palette.append(at); });
            connect(form, &frmDIruro::swatchMenuRequested, this,
                    [this](const QPoint& at) { m_menus.swatch.append(at); });
        }
    });
}

void TestEyedropper::cleanup() {
    disconnect(m_menuLog);
    // Restores the reader factory that unreadablePixelGivesRed replaces.
    Services().screenReader = &ScreenReader::Create;
    UnloadEveryForm();
    // A case that leaves the eyedropper cursor set fails here.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestEyedropper::AnswerSwatchMenu(frmDIruro& form, std::function<void(const QPoint&)> answer) {
    // Drops every receiver of the signal, the logging lambda included, and then connects answer
    // with the form as context, so the connection ends with the form.
    disconnect(&form, &frmDIruro::swatchMenuRequested, nullptr, nullptr);
    connect(&form, &frmDIruro::swatchMenuRequested, &form, std::move(answer));
}

// Twips on a screen 11520 high: the magnifier goes right when left is below 2000 or top is past
// 11520 - 6500 = 5020; top 5020 stays below and 5021 goes right.
void TestEyedropper::layoutRule_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("right");
    const double screenHeight = 11520;
    QTest::newRow("left of 2000") << 1999.0 << 0.0 << true;
    QTest::newRow("left at 2000") << 2000.0 << 0.0 << false;
    QTest::newRow("top at the limit") << 5000.0 << screenHeight - 6500 << false;
    QTest::newRow("top past the limit") << 5000.0 << screenHeight - 6499 << true;
    QTest::newRow("both") << 0.0 << screenHeight << true;
    QTest::newRow("neither") << 6000.0 << 300.0 << false;
}

void TestEyedropper::layoutRule() {
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(bool, right);
    QCOMPARE(MagnifierLayoutFor(left, top, 11520) == MagnifierLayout::Right, right);
}

void TestEyedropper::layoutChosenAtPress_data() {
    QTest::addColumn<QPoint>("place"); // pixels
    QTest::addColumn<QSize>("grown");  // twips
    QTest::addColumn<QPoint>("magnifier");
    // Grown sizes in twips: 5700 by 4500 with the magnifier on the right, 3705 by 6500 with it
    // below.
    const QSize right(5700, 4500);
    const QSize below(3705, 6500);
    // Low enough on the screen that a window grown below would leave it.
    const int low = TwipsToPixels(
        PixelsToTwips(QGuiApplication::primaryScreen()->geometry().height()) - 6500 + 150);
    QTest::newRow("near the left edge") << QPoint(100, 0) << right << QPoint(3540, 1080);
    QTest::newRow("near the bottom") << QPoint(300, low) << right << QPoint(3540, 1080);
    QTest::newRow("both") << QPoint(0, low) << right << QPoint(3540, 1080);
    QTest::newRow("neither") << QPoint(300, 150) << below << QPoint(840, 3960);
}

void TestEyedropper::layoutChosenAtPress() {
    QFETCH(QPoint, place);
    QFETCH(QSize, grown);
    QFETCH(QPoint, magnifier);
    frmDIruro& form = ShowMainWindow();
    form.Move(PixelsToTwips(place.x()), PixelsToTwips(place.y()));
    SetCurrentColor(form, 1, 2, 3);

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    // 6500 twips is a third of a pixel off the pixel grid.
    QCOMPARE(form.size(), ClientSizeForOuter(grown.width(), grown.height()));
    QVERIFY(qAbs(form.Height() - grown.height()) < kTwipsPerPixel);
    QVERIFY(qAbs(form.Width() - grown.width()) < kTwipsPerPixel);
    QCOMPARE(Controls(form).Picture2->pos(),
             TwipsRect(magnifier.x(), magnifier.y(), 0, 0).topLeft());
    // Growing keeps the window's left and top.
    QCOMPARE(form.Left(), PixelsToTwips(place.x()));
    QCOMPARE(form.Top(), PixelsToTwips(place.y()));
    QVERIFY(Controls(form).Timer1->isActive());
    QCOMPARE(Controls(form).Timer1->interval(), 10);

    // Released before the first tick: nothing picked, the window compact again.
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(!Controls(form).Timer1->isActive());
    // 239 by 270 pixels is the compact size, 3705 by 4500 twips.
    QCOMPARE(form.size(), QSize(239, 270));
    QCOMPARE(form.Width(), 3705.0);
    QCOMPARE(form.Height(), 4500.0);
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#010203"));
}

// Screens are in twips at 15 per pixel. Growing right needs 5700 twips of width: at 15495 on a
// 19200-wide screen the window moves to 19200 - 5700 = 13500. On the portrait screen, 1600 + 5700
// = 7300 exceeds 7200 and goes below, while 1500 fits exactly. On the second screen top 9000 is
// under its limit 16200 - 6500 = 9700 but past the primary's 8860.
void TestEyedropper::placeOnTheWindowsScreen_data() {
    QTest::addColumn<QRectF>("screen"); // twips
    QTest::addColumn<QPointF>("window");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QPointF>("grown");
    const QRectF primary(0, 0, 19200, 15360);    // 1280 x 1024 pixels
    const QRectF second(19200, 0, 28800, 16200); // 1920 x 1080 pixels, right of it
    const QRectF portrait(0, 0, 7200, 12000);    // 480 x 800 pixels
    QTest::newRow("below") << primary << QPointF(6000, 300) << false << QPointF(6000, 300);
    QTest::newRow("right near the left edge")
        << primary << QPointF(0, 300) << true << QPointF(0, 300);
    QTest::newRow("right near the bottom")
        << primary << QPointF(6000, 10760) << true << QPointF(6000, 10760);
    QTest::newRow("bottom-right corner: moved just enough")
        << primary << QPointF(15495, 10860) << true << QPointF(13500, 10860);
    QTest::newRow("right leaves a narrow screen: below")
        << portrait << QPointF(1600, 300) << false << QPointF(1600, 300);
    QTest::newRow("right just fits a narrow screen")
        << portrait << QPointF(1500, 300) << true << QPointF(1500, 300);
    // Decided by the window's own screen, not by the primary one.
    QTest::newRow("second screen, low on the primary's scale")
        << second << QPointF(25200, 9000) << false << QPointF(25200, 9000);
    QTest::newRow("second screen's left edge")
        << second << QPointF(19700, 300) << true << QPointF(19700, 300);
    QTest::newRow("second screen's bottom-right corner")
        << second << QPointF(44295, 11700) << true << QPointF(42300, 11700);
}

void TestEyedropper::placeOnTheWindowsScreen() {
    QFETCH(QRectF, screen);
    QFETCH(QPointF, window);
    QFETCH(bool, right);
    QFETCH(QPointF, grown);
    // PlaceMagnifier returns both the layout and the grown window's left and top.
    const MagnifierPlacement place = PlaceMagnifier(window.x(), window.y(), screen);
    QCOMPARE(place.layout == MagnifierLayout::Right, right);
    QCOMPARE(QPointF(place.left, place.top), grown);
}

void TestEyedropper::grownWindowStaysOnTheScreen() {
    frmDIruro& form = ShowMainWindow();
    const QRect screen = form.screen()->geometry();
    // Puts the compact window flush with its screen's bottom-right corner, where growing has no
    // room.
    const QPoint corner = screen.bottomRight() + QPoint(1, 1) -
                          QPoint(TwipsToPixels(kMainWindowWidth), TwipsToPixels(kMainWindowHeight));
    form.move(corner);
    const double left = form.Left();
    const double top = form.Top();

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(form.Width() > kMainWindowWidth || form.Height() > kMainWindowHeight);
    QVERIFY(form.Left() + form.Width() <= PixelsToTwips(screen.right() + 1));
    // One pixel of slack, since 6500 twips is not a whole number of pixels.
    QVERIFY(form.Top() + form.Height() <= PixelsToTwips(screen.bottom() + 1) + kTwipsPerPixel);
    QVERIFY(form.Left() >= PixelsToTwips(screen.left()));
    QVERIFY(form.Top() >= PixelsToTwips(screen.top()));

    // The release puts it back where it was.
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(form.Left(), left);
    QCOMPARE(form.Top(), top);
    QCOMPARE(form.size(), QSize(239, 270));
}

void TestEyedropper::pickFollowsTheCursorOverAnotherWindow() {
    frmDIruro& form = ShowMainWindow();
    QuadrantWindow colours;
    colours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colours));
    const QPoint split = colours.Split();
    // The cursor sits on the split pixel, which belongs to the bottom-right quadrant.
    QCursor::setPos(split);
    QCOMPARE(QCursor::pos(), split);

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    const RgbColor picked = ToRgb(QuadrantWindow::kBottomRight);
    QTRY_COMPARE(CurrentColor, picked);
    // Every view follows.
    QCOMPARE(Controls(form).dTex[0]->text(), QStringLiteral("18"));
    QCOMPARE(Controls(form).dTex[1]->text(), QStringLiteral("52"));
    QCOMPARE(Controls(form).dTex[2]->text(), QStringLiteral("86"));
    QCOMPARE(Controls(form).hTex[0]->text(), QStringLiteral("12"));
    QCOMPARE(Controls(form).hTex[2]->text(), QStringLiteral("56"));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#123456"));
    QCOMPARE(Controls(form).PicClr[1]->BackColor(), PackRgb(picked));
    QCOMPARE(Controls(form).Picture3->BackColor(), PackRgb(picked));

    // The unmagnified copy: the cursor's pixel at column 9, row 9.
    const QImage& copy = Controls(form).Picture1->Drawing();
    QCOMPARE(copy.size(), QSize(20, 20));
    QCOMPARE(copy.pixelColor(8, 8), QuadrantWindow::kTopLeft);
    QCOMPARE(copy.pixelColor(9, 8), QuadrantWindow::kTopRight);
    QCOMPARE(copy.pixelColor(8, 9), QuadrantWindow::kBottomLeft);
    QCOMPARE(copy.pixelColor(9, 9), QuadrantWindow::kBottomRight);
    QCOMPARE(copy.pixelColor(19, 19), QuadrantWindow::kBottomRight);
    // Enlarged 20/3 times: the cursor's pixel from 60 to 66, under the centre mark.
    const QImage& magnified = Controls(form).Picture2->Drawing();
    QCOMPARE(magnified.size(), QSize(133, 133));
    QCOMPARE(magnified.pixelColor(59, 59), QuadrantWindow::kTopLeft);
    QCOMPARE(magnified.pixelColor(60, 59), QuadrantWindow::kTopRight);
    QCOMPARE(magnified.pixelColor(59, 60), QuadrantWindow::kBottomLeft);
    QCOMPARE(magnified.pixelColor(60, 60), QuadrantWindow::kBottomRight);
    QCOMPARE(magnified.pixelColor(132, 132), QuadrantWindow::kBottomRight);
    QCOMPARE(Controls(form).Picture3->geometry().topLeft(), QPoint(60, 60));

    // The cursor moves on: the ticks follow it.
    QCursor::setPos(split - QPoint(1, 1));
    QTRY_COMPARE(CurrentColor, ToRgb(QuadrantWindow::kTopLeft));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#C81E28"));

    // The release ends the pick and clears the magnifier.
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(!Controls(form).Timer1->isActive());
    QCOMPARE(form.size(), QSize(239, 270));
    // The release removes both drawings and returns the pictures to the form's window colour.
    QVERIFY(!Controls(form).Picture1->HasDrawing());
    QVERIFY(!Controls(form).Picture2->HasDrawing());
    QCOMPARE(Controls(form).Picture1->BackColorValue(), Face(form));
    QCOMPARE(Controls(form).Picture2->BackColorValue(), Face(form));
    QCOMPARE(CurrentColor, ToRgb(QuadrantWindow::kTopLeft));
    QCOMPARE(Controls(form).Picture3->BackColor(), PackRgb(CurrentColor));
    // A tick still queued after the release must not change the colour.
    QCoreApplication::processEvents();
    QCOMPARE(CurrentColor, ToRgb(QuadrantWindow::kTopLeft));
}

// Both cases give red 255, 0, 0: a cursor off every screen, and a reader with nothing readable.
void TestEyedropper::unreadablePixelGivesRed_data() {
    QTest::addColumn<bool>("blankScreen");
    QTest::newRow("cursor off the screen") << false;
    QTest::newRow("nothing readable") << true;
}

void TestEyedropper::unreadablePixelGivesRed() {
    QFETCH(bool, blankScreen);
    if (blankScreen) {
        // Replaces the reader factory for this case only; cleanup puts the original back.
        Services().screenReader = [] { return std::make_unique<BlankScreenReader>(); };
        QCursor::setPos(400, 400);
    } else {
        QCursor::setPos(-40, -40);
    }
    frmDIruro& form = ShowMainWindow();
    SetCurrentColor(form, 1, 2, 3);
    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_COMPARE(CurrentColor, (RgbColor{255, 0, 0}));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#FF0000"));
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(CurrentColor, (RgbColor{255, 0, 0}));
}

// The stored palette setting chooses the picture. The last two rows point below the picture but
// still inside the box, where the box's own back colour is picked.
void TestEyedropper::clickPicksFromThePalettePicture_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("onPicture");
    QTest::newRow("base, top left") << "101" << QPoint(0, 0) << true;
    QTest::newRow("base, bottom row") << "101" << QPoint(45, 73) << true;
    QTest::newRow("web-safe") << "102" << QPoint(47, 31) << true;
    QTest::newRow("additional") << "103" << QPoint(89, 71) << true;
    QTest::newRow("web-safe, row below the picture") << "102" << QPoint(20, 72) << false;
    QTest::newRow("additional, last row of the box") << "103" << QPoint(60, 73) << false;
}

void TestEyedropper::clickPicksFromThePalettePicture() {
    QFETCH(QString, stored);
    QFETCH(QPoint, at);
    QFETCH(bool, onPicture);
    StoreSetting(SettingKey::palette, stored);
    frmDIruro& form = ShowMainWindow();
    QCursor::setPos(Controls(form).PicClr[0]->mapToGlobal(at));
    const QColor expected = onPicture ? PalettePicture(stored.toInt()).pixelColor(at)
                                      : Controls(form).PicClr[0]->BackColorValue();
    // The box's back colour is the form's Button colour, which the rows below the picture expect.
    QCOMPARE(Controls(form).PicClr[0]->BackColorValue(), form.palette().color(QPalette::Button));

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, at);
    QTRY_COMPARE(CurrentColor, ToRgb(expected));
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, at);
    QCOMPARE(CurrentColor, ToRgb(expected));
}

void TestEyedropper::eyedropperCursorOnlyWhilePicking() {
    frmDIruro& form = ShowMainWindow();
    PictureBox* palette = Controls(form).PicClr[0];
    // Loaded as the palette picture's mouse icon, not shown before a pick.
    const QCursor& icon = palette->MouseIcon();
    QCOMPARE(icon.shape(), Qt::BitmapCursor);
    QCOMPARE(icon.hotSpot(), QPoint(5, 5));
    QCOMPARE(icon.bitmap().toImage(), EyedropperCursor::bitmap().toImage());
    QCOMPARE(icon.mask().toImage(), EyedropperCursor::mask().toImage());
    QCOMPARE(palette->MousePointer(), PictureBox::kDefaultPointer);
    QVERIFY(!palette->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // A pick shows it over the palette picture and over every other window.
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(palette->MousePointer(), PictureBox::kCustomPointer);
    QCOMPARE(palette->cursor().shape(), Qt::BitmapCursor);
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(5, 5));
    // A second press while picking leaves one cursor to restore.
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!palette->testAttribute(Qt::WA_SetCursor));

    // Unloading mid-pick ends it as the release would; the colour is stored.
    QCursor::setPos(-40, -40);
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_COMPARE(CurrentColor, (RgbColor{255, 0, 0}));
    // QPointer because the unload may delete the timer together with the form.
    QPointer<QTimer> timer = Controls(form).Timer1;
    Forms::Unload(&form);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(timer.isNull() || !timer->isActive());
    QCOMPARE(ReadSetting(SettingKey::r), QStringLiteral("255"));
    QCOMPARE(ReadSetting(SettingKey::g), QStringLiteral("0"));
}

// Right and middle presses during a pick neither open the palette menu nor end the pick.
void TestEyedropper::otherButtonsDuringAPick_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestEyedropper::otherButtonsDuringAPick() {
    QFETCH(Qt::MouseButton, button);
    frmDIruro& form = ShowMainWindow();
    PictureBox* palette = Controls(form).PicClr[0];
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(30, 30));
    const QSize grown = form.size();

    // Neither the press nor the release of another button starts or ends anything.
    QTest::mousePress(palette, button, {}, QPoint(30, 30));
    QCOMPARE(m_menus.palette.size(), 0);
    QTest::mouseRelease(palette, button, {}, QPoint(30, 30));
    QVERIFY(Controls(form).Timer1->isActive());
    QCOMPARE(form.size(), grown);
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);

    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(!Controls(form).Timer1->isActive());
    QCOMPARE(form.size(), QSize(239, 270));
}

// A pop-up takes the left release, so the palette picture never sees it; the next tick, called
// directly, ends the pick and keeps the colour reached so far.
void TestEyedropper::lostReleaseEndsThePick() {
    frmDIruro& form = ShowMainWindow();
    QCursor::setPos(-40, -40);
    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    form.Timer1_Timer();
    QCOMPARE(CurrentColor, (RgbColor{255, 0, 0}));

    // A pop-up that opened over the drag takes the release.
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(40, 40);
    popup.show();
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(10, 10));
    popup.hide();
    form.Timer1_Timer();
    QVERIFY(!Controls(form).Timer1->isActive());
    QCOMPARE(form.size(), QSize(239, 270));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(Controls(form).PicClr[0]->MousePointer(), PictureBox::kDefaultPointer);
    // What the pick had reached stays.
    QCOMPARE(CurrentColor, (RgbColor{255, 0, 0}));
}

QTEST_MAIN(TestEyedropper)
