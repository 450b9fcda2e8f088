/*
 * Drives the main window's direct-editing handlers: the red, green and blue sliders, the luminance
 * bar, the typed decimal boxes, the read-only hex boxes, the double-click copy of the colour code
 * and the code format combo. One window, shown in initTestCase, serves every case, and init resets
 * it to format 0 and kStart before each one. Handlers are called both directly, with button masks
 * and twips coordinates, and through real QTest mouse and key events in pixels. Results are read
 * from the global CurrentColor, the controls and the form's View() snapshot.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "core/CodeFormats.h"
#include "main_window/ColorLabel.h"
#include "main_window/PictureBox.h"
#include "main_window/ShapeBox.h"
#include "main_window/Twips.h"
#include "tests/support/MainWindowControls.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>

namespace {

// The colour every case starts from, and its hue and saturation texts.
constexpr RgbColor kStart{18, 52, 86};

// Replaces each '.' with the system locale's decimal separator, so a row such as 12.5 is still a
// decimal number under a comma locale; under a '.' locale the text stays as it is.
QString WithDecimalPoint(QString text) {
    return text.replace(u'.', QLocale::system().decimalPoint());
}

// Lets rows be written with int literals; values outside 0..255 wrap when narrowed to quint8.
RgbColor Rgb3(int red, int green, int blue) {
    return RgbColor{quint8(red), quint8(green), quint8(blue)};
}

} // namespace

// Cases share one form and one profile, so any case that changes the format, the colour or a box
// must leave state that init can undo.
class TestDirectEditing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void channelSlider_data();
    void channelSlider();
    void sliderFollowsRealMouseDrag();
    void luminanceBar_data();
    void luminanceBar();
    void luminanceDragKeepsHueAndSaturation();
    void luminanceBarFollowsRealMouse();
    void typedValues_data();
    void typedValues();
    void typingDigitByDigit();
    void typingAFurtherDigitIsUndone();
    void hexBoxClickSelectsAll();
    void doubleClickOnSwatchCopiesTheCode();
    void copyWithNoFormatCopiesTheBoxAsItIs();
    void barIsPaintedFromTheBoxTexts();
    void formatChangeRewritesOnlyTheCode();

private:
    // m_form is set only by initTestCase, so a case must never run before it.
    frmDIruro& Form() { return *m_form; }
    TemporaryProfile m_profile;
    frmDIruro* m_form = nullptr;
};

// Settings are cleared and format 0 is stored before the window is shown, so the window loads with
// format index 0 already selected.
void TestDirectEditing::initTestCase() {
    QVERIFY(m_profile.IsValid());
    // Each run states the decimal separator its locale should give.
    const QString point = qEnvironmentVariable("TINTEL_EXPECT_DECIMAL_POINT");
    // With the variable unset the locale check is skipped, and the decimal rows run under whatever
    // separator the system gives.
    if (!point.isEmpty()) {
        QCOMPARE(QLocale::system().decimalPoint(), point);
    }
    TemporaryProfile::ClearSettings();
    StoreSetting(SettingKey::format, QStringLiteral("0"));
    m_form = &ShowMainWindow();
}

void TestDirectEditing::init() {
    // The combo is set before the colour, so SetCurrentColor writes the code box in format 0,
    // which for kStart is #123456.
    Controls(Form()).Combo1->setCurrentIndex(0);
    SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
}

void TestDirectEditing::cleanupTestCase() {
    UnloadEveryForm();
}

// X is in twips and the button is a mask: 1 left, 2 right, 4 middle. The channel runs over X 0 to
// 2550, so 15 gives 1, 30 gives 3 and 1280 gives 128, while -15 and 2565 lie outside. X 9.5 is
// taken as 10, giving 1. Any button value other than 1 leaves the colour.
void TestDirectEditing::channelSlider_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("X");
    QTest::addColumn<int>("expected"); // -1: the colour stays
    QTest::newRow("red X=-15 outside") << 0 << 1 << -15.0 << -1;
    QTest::newRow("red X=0") << 0 << 1 << 0.0 << 0;
    QTest::newRow("red X=15") << 0 << 1 << 15.0 << 1;
    QTest::newRow("red X=30") << 0 << 1 << 30.0 << 3;
    QTest::newRow("red X=9.5 rounds to 10") << 0 << 1 << 9.5 << 1;
    QTest::newRow("red X=2550") << 0 << 1 << 2550.0 << 255;
    QTest::newRow("red X=2565 outside") << 0 << 1 << 2565.0 << -1;
    QTest::newRow("green X=1280") << 1 << 1 << 1280.0 << 128;
    QTest::newRow("blue X=2550") << 2 << 1 << 2550.0 << 255;
    QTest::newRow("right button") << 0 << 2 << 1500.0 << -1;
    QTest::newRow("left and right") << 0 << 3 << 1500.0 << -1;
    QTest::newRow("middle button") << 1 << 4 << 1500.0 << -1;
    QTest::newRow("no button") << 2 << 0 << 1500.0 << -1;
}

void TestDirectEditing::channelSlider() {
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(double, X);
    QFETCH(int, expected);
    const int start[3] = {kStart.red, kStart.green, kStart.blue};
    // -1 means the start's own channel stays, so the expected colour is then kStart itself.
    const int value = expected < 0 ? start[index] : expected;
    RgbColor color = kStart;
    // Pointers into the copy let index choose which channel the expected value replaces.
    quint8* channels[3] = {&color.red, &color.green, &color.blue};
    *channels[index] = quint8(value);

    // MouseDown and MouseMove must agree, so each row runs through both, each from the start
    // colour.
    for (bool move : {false, true}) {
        SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
        move ? Form().dvigHLabel_MouseMove(index, button, 0, X, 100)
             : Form().dvigHLabel_MouseDown(index, button, 0, X, 100);
        QCOMPARE(CurrentColor, color);
        QCOMPARE(Controls(Form()).dTex[index]->text(), QString::number(value));
        // The knob's left edge is value * 10 + 120 twips; for example 128 puts it at 1400 twips.
        QCOMPARE(Form().View().dvizhHLeft[index], value * 10 + 120);
        QCOMPARE(Controls(Form()).dvizhH[index]->x(), TwipsToPixels(value * 10 + 120));
        QCOMPARE(Controls(Form()).PicClr[1]->BackColor(), PackRgb(color));
    }
}

void TestDirectEditing::sliderFollowsRealMouseDrag() {
    QWidget* slider = Controls(Form()).dvigHLabel[1];
    // Real events are in pixels: 10 pixels is 150 twips here, which gives green 15.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(int(CurrentColor.green), 15); // 150 twips
    QTest::mouseMove(slider, QPoint(20, 5));
    QCOMPARE(int(CurrentColor.green), 30);
    // The pressed slider keeps the mouse past its end; the last value stays.
    QTest::mouseMove(slider, QPoint(200, 5));
    QCOMPARE(int(CurrentColor.green), 30);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(CurrentColor.red, kStart.red);
    QCOMPARE(CurrentColor.blue, kStart.blue);

    // A right press does nothing.
    QTest::mousePress(slider, Qt::RightButton, {}, QPoint(50, 5));
    QTest::mouseRelease(slider, Qt::RightButton, {}, QPoint(50, 5));
    QCOMPARE(int(CurrentColor.green), 30);
}

// Y is in twips from the top of the bar: luminance is 240 at Y 0 and 0 at Y 2400, so 1200 gives
// 120 and 15 gives 239. -15 and 2415 are outside, and any button other than 1 leaves the colour.
void TestDirectEditing::luminanceBar_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("Y");
    QTest::addColumn<int>("luminance"); // -1: the colour stays
    QTest::newRow("Y=0 top") << 1 << 0.0 << 240;
    QTest::newRow("Y=15") << 1 << 15.0 << 239;
    QTest::newRow("Y=1200") << 1 << 1200.0 << 120;
    QTest::newRow("Y=2400 bottom") << 1 << 2400.0 << 0;
    QTest::newRow("Y=2415 outside") << 1 << 2415.0 << -1;
    QTest::newRow("Y=-15 outside") << 1 << -15.0 << -1;
    QTest::newRow("right button") << 2 << 600.0 << -1;
    QTest::newRow("left and right") << 3 << 600.0 << -1;
    QTest::newRow("middle button") << 4 << 600.0 << -1;
}

void TestDirectEditing::luminanceBar() {
    QFETCH(int, button);
    QFETCH(double, Y);
    QFETCH(int, luminance);
    // A snapshot taken before any handler runs; hue and saturation texts and the markers are
    // compared against it.
    const MainView before = Form().View();
    const HlsColor startHls = ColorRGBToHLS(PackRgb(kStart));

    for (bool move : {false, true}) {
        SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
        move ? Form().Label2_MouseMove(button, 0, 10, Y)
             : Form().Label2_MouseDown(button, 0, 10, Y);
        // Rejected rows must change neither the colour nor the marker positions.
        if (luminance < 0) {
            QCOMPARE(CurrentColor, kStart);
            QCOMPARE(Form().View().Label4Top, before.Label4Top);
            continue;
        }
        // The new colour is built from the start colour's hue and saturation with the bar's
        // luminance, not from the box texts.
        const COLORREF expected = ColorHLSToRGB(startHls.hue, luminance, startHls.saturation);
        QCOMPARE(PackRgb(CurrentColor), expected);
        QCOMPARE(Controls(Form()).PicClr[1]->BackColor(), expected);
        // Hue and saturation texts stay; luminance is what the colour gives back.
        QCOMPARE(Controls(Form()).dTex[3]->text(), before.dTex[3]);
        QCOMPARE(Controls(Form()).dTex[4]->text(), before.dTex[4]);
        const HlsColor now = ColorRGBToHLS(expected);
        // The luminance box is computed back from the resulting RGB colour, not copied from the
        // bar position.
        QCOMPARE(Controls(Form()).dTex[5]->text(), QString::number(now.luminance));
        QCOMPARE(Controls(Form()).hTex[5]->text(), ToHex2(QString::number(now.luminance)));
        QCOMPARE(Controls(Form()).dTex[0]->text(), QString::number(CurrentColor.red));
        QCOMPARE(Controls(Form()).dvizhH[2]->x(), TwipsToPixels(CurrentColor.blue * 10 + 120));
        // The markers follow the pointer, not the luminance.
        QCOMPARE(Form().View().Label4Top[0], int(110 + Y));
        QCOMPARE(Form().View().Label4Top[1], int(110 + Y));
        QCOMPARE(Controls(Form()).Label4[1]->y(), TwipsToPixels(110 + Y));
        // The code box is rewritten too, in the active format 0.
        QCOMPARE(Controls(Form()).dTex[7]->text(),
                 FormatCode(0, Form().View(), CurrentColor).value());
    }
}

// Black has no hue of its own; a later drag still rebuilds from the start colour's hue and
// saturation, which stay in their boxes.
void TestDirectEditing::luminanceDragKeepsHueAndSaturation() {
    const HlsColor startHls = ColorRGBToHLS(PackRgb(kStart));
    Form().Label2_MouseMove(1, 0, 0, 2400); // black
    QCOMPARE(CurrentColor, Rgb3(0, 0, 0));
    QCOMPARE(Controls(Form()).dTex[3]->text(), QString::number(startHls.hue));
    QCOMPARE(Controls(Form()).dTex[4]->text(), QString::number(startHls.saturation));
    // Y 1000 gives luminance 240 - 100 = 140.
    Form().Label2_MouseMove(1, 0, 0, 1000);
    QCOMPARE(PackRgb(CurrentColor), ColorHLSToRGB(startHls.hue, 140, startHls.saturation));
    // The next full refresh takes hue and saturation from the colour again.
    Form().doIt();
    // After doIt the marker's top comes from CurrentHLS.luminance through LuminanceMarkerTop, no
    // longer from the pointer's Y.
    QCOMPARE(Form().View().Label4Top[0], LuminanceMarkerTop(Form().CurrentHLS.luminance));
}

void TestDirectEditing::luminanceBarFollowsRealMouse() {
    QWidget* bar = Controls(Form()).Label2;
    // Pixel row 0 is Y 0, luminance 240, which is white whatever the hue.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 0));
    QCOMPARE(CurrentColor, Rgb3(255, 255, 255));
    QTest::mouseMove(bar, QPoint(5, 160)); // Y = 2400
    QCOMPARE(CurrentColor, Rgb3(0, 0, 0));
    QTest::mouseMove(bar, QPoint(5, 170)); // Y = 2550, outside
    QCOMPARE(CurrentColor, Rgb3(0, 0, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 170));
}

// Each row fills dTex 0 to 5, releases a key in box index, and states the colour and that box's
// text afterwards. Out-of-range, empty and non-numeric texts are undone, and the box shows the
// previous value again. Decimals round half to even: 12.5 gives 12 and 13.5 gives 14. 255.5 rounds
// to 256 and is undone.
void TestDirectEditing::typedValues_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts"); // dTex(0)-(5) before the key release
    QTest::addColumn<RgbColor>("expected");
    QTest::addColumn<QString>("boxAfter"); // the released box after the refresh
    const RgbColor start = kStart;
    const HlsColor hls = ColorRGBToHLS(PackRgb(kStart));
    const QString H = QString::number(hls.hue);
    const QString S = QString::number(hls.saturation);
    const QString L = QString::number(hls.luminance);
    // Only the red text varies; the other five boxes hold the start colour's texts.
    auto rgb = [&](const QString& red) { return QStringList{red, "52", "86", H, S, L}; };

    QTest::newRow("2556 restores 255")
        << 0 << QStringList{"2556", "52", "86", H, S, L} << start << "18";
    QTest::newRow("empty restored") << 0 << rgb("") << start << "18";
    QTest::newRow("-1 undone") << 0 << rgb("-1") << start << "18";
    QTest::newRow("256 undone") << 0 << rgb("256") << start << "18";
    QTest::newRow("letters undone") << 0 << rgb("1a") << start << "18";
    QTest::newRow("255 accepted") << 0 << rgb("255") << Rgb3(255, 52, 86) << "255";
    QTest::newRow("007 gives 7") << 0 << rgb("007") << Rgb3(7, 52, 86) << "7";
    QTest::newRow("12.5 gives 12")
        << 0 << rgb(WithDecimalPoint("12.5")) << Rgb3(12, 52, 86) << "12";
    QTest::newRow("13.5 gives 14")
        << 0 << rgb(WithDecimalPoint("13.5")) << Rgb3(14, 52, 86) << "14";
    QTest::newRow("12.6 gives 13")
        << 0 << rgb(WithDecimalPoint("12.6")) << Rgb3(13, 52, 86) << "13";
    QTest::newRow("255.5 rounds out of range")
        << 0 << rgb(WithDecimalPoint("255.5")) << start << "18";
    QTest::newRow("blanks around") << 0 << rgb(" 42 ") << Rgb3(42, 52, 86) << "42";
    // A release in the green box also reads the red box; its 300 undoes the whole colour, so green
    // falls back to 52.
    QTest::newRow("all three boxes are read")
        << 1 << QStringList{"300", "60", "86", H, S, L} << start << "52";
    QTest::newRow("green and blue")
        << 2 << QStringList{"18", "0", "255", H, S, L} << Rgb3(18, 0, 255) << "255";

    // The argument order is hue, luminance, saturation, as ColorHLSToRGB takes it.
    auto fromHls = [](int h, int l, int s) {
        return UnpackColorRef(std::int32_t(ColorHLSToRGB(h, l, s)));
    };
    QTest::newRow("hue 80") << 3 << QStringList{"18", "52", "86", "80", "240", "120"}
                            << fromHls(80, 120, 240) << "80";
    // The hue, saturation and luminance typed stay in their boxes.
    QTest::newRow("hue 250 is handed on")
        << 3 << QStringList{"18", "52", "86", "250", "240", "120"} << fromHls(250, 120, 240)
        << QStringLiteral("250");
    QTest::newRow("luminance 256 undone")
        << 5 << QStringList{"18", "52", "86", H, S, "256"} << start << L;
    QTest::newRow("saturation empty undone")
        << 4 << QStringList{"18", "52", "86", H, "", L} << start << S;
}

void TestDirectEditing::typedValues() {
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    QFETCH(RgbColor, expected);
    QFETCH(QString, boxAfter);
    // setText sends no key events, so the handler sees these texts only at the release below.
    for (int i = 0; i < 6; ++i) {
        Controls(Form()).dTex[i]->setText(texts[i]);
    }
    // Any key's release runs the handler; the window sees it first.
    QTest::keyClick(Controls(Form()).dTex[index], Qt::Key_Shift);
    QCOMPARE(CurrentColor, expected);
    QCOMPARE(Controls(Form()).dTex[index]->text(), boxAfter);
    QCOMPARE(Controls(Form()).dTex[0]->text(), QString::number(expected.red));
    QCOMPARE(Controls(Form()).hTex[2]->text(), ToHex2(QString::number(expected.blue)));
    QCOMPARE(Controls(Form()).PicClr[1]->BackColor(), PackRgb(expected));
}

// Each key release applies the box at once, so the colour follows the text through 1, 12 and 128.
void TestDirectEditing::typingDigitByDigit() {
    QLineEdit* red = Controls(Form()).dTex[0];
    red->setFocus();
    red->selectAll();
    QTest::keyClick(red, Qt::Key_1);
    QCOMPARE(int(CurrentColor.red), 1);
    QTest::keyClick(red, Qt::Key_2);
    QCOMPARE(int(CurrentColor.red), 12);
    QTest::keyClick(red, Qt::Key_8);
    QCOMPARE(int(CurrentColor.red), 128);
    QCOMPARE(red->text(), QStringLiteral("128"));
}

// Typing 6 after 255 makes 2556, which is out of range and undone back to 255.
void TestDirectEditing::typingAFurtherDigitIsUndone() {
    SetCurrentColor(Form(), 255, 52, 86);
    QLineEdit* red = Controls(Form()).dTex[0];
    red->setFocus();
    // The cursor goes to the end without a selection, so the key appends rather than replaces.
    red->end(false);
    QTest::keyClick(red, Qt::Key_6);
    QCOMPARE(red->text(), QStringLiteral("255"));
    QCOMPARE(int(CurrentColor.red), 255);
    // Emptying the box gives the value back.
    red->selectAll();
    QTest::keyClick(red, Qt::Key_Delete);
    QCOMPARE(red->text(), QStringLiteral("255"));
}

// Hex boxes are read-only; one click selects the whole text so it can be copied.
void TestDirectEditing::hexBoxClickSelectsAll() {
    for (int i = 0; i < 6; ++i) {
        QLineEdit* box = Controls(Form()).hTex[i];
        QVERIFY(box->isReadOnly());
        box->deselect();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 5));
        QCOMPARE(box->selectedText(), box->text());
        // A click into the selection keeps it selected.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(12, 5), 400);
        QCOMPARE(box->selectedText(), box->text());
    }
}

// Format 1 writes blue, green, red in &H...& form: kStart 0x12, 0x34, 0x56 becomes &H563412&.
void TestDirectEditing::doubleClickOnSwatchCopiesTheCode() {
    Controls(Form()).Combo1->setCurrentIndex(1);
    QCOMPARE(Controls(Form()).dTex[7]->text(), QStringLiteral("&H563412&"));
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));

    // A double click on the swatch copies the code box, shows it in Label3 and starts Timer2 at
    // 500 ms.
    QTest::mouseDClick(Controls(Form()).PicClr[1], Qt::LeftButton, {}, QPoint(40, 30));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&H563412&"));
    QVERIFY(Controls(Form()).Label3->isVisible());
    QCOMPARE(Controls(Form()).Label3->text(), QStringLiteral("&H563412&"));
    QVERIFY(Controls(Form()).Timer2->isActive());
    QCOMPARE(Controls(Form()).Timer2->interval(), 500);

    // One timeout is enough to hide Label3 and stop Timer2.
    QSignalSpy tick(Controls(Form()).Timer2, &QTimer::timeout);
    QVERIFY(tick.wait(2000));
    QVERIFY(!Controls(Form()).Label3->isVisible());
    QVERIFY(!Controls(Form()).Timer2->isActive());

    // The palette picture does not copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::mouseDClick(Controls(Form()).PicClr[0], Qt::LeftButton, {}, QPoint(40, 30));
    // The handler is also called directly with index 0; neither path may copy.
    Form().PicClr_DblClick(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(!Controls(Form()).Label3->isVisible());
}

void TestDirectEditing::copyWithNoFormatCopiesTheBoxAsItIs() {
    // Index -1 selects no format, so the code box keeps #123456 from init while the colour changes
    // to 1, 2, 3.
    Controls(Form()).Combo1->setCurrentIndex(-1);
    SetCurrentColor(Form(), 1, 2, 3);
    // With no format the code box keeps the text it had.
    QCOMPARE(Controls(Form()).dTex[7]->text(), QStringLiteral("#123456"));
    Form().PicClr_DblClick(1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#123456"));
    QCOMPARE(Controls(Form()).Label3->text(), QStringLiteral("#123456"));
    // Runs the timer step at once, so Label3 and Timer2 do not carry over into the next case.
    Form().Timer2_Timer();
}

void TestDirectEditing::barIsPaintedFromTheBoxTexts() {
    // The hue and saturation texts as they stand, even before the key is released.
    Controls(Form()).dTex[3]->setText(QStringLiteral("80"));
    Controls(Form()).dTex[4]->setText(QStringLiteral("240"));
    const QImage image = Form().grab().toImage();
    const LuminanceBarColors colors = ComputeLuminanceBar(u"80", u"240");
    // 3200 twips is a column inside the bar, which spans 3120 to 3375 twips.
    const int x = TwipsToPixels(3200);
    for (int i = 0; i < kLuminanceLines; ++i) {
        const int row = TwipsToPixels(LuminanceLineY(i));
        // Where two adjacent lines land on the same pixel row, the later one paints over the
        // earlier, so the earlier is not checked.
        const bool overwritten =
            i + 1 < kLuminanceLines && TwipsToPixels(LuminanceLineY(i + 1)) == row;
        // The grey outline lies over the bar's lowest row.
        const bool underOutline = row >= Controls(Form()).Shape1->geometry().bottom();
        if (!overwritten && !underOutline) {
            QCOMPARE(image.pixelColor(x, row), Rgb(colors[i]));
        }
    }
    // Columns left and right of the bar are not drawn on.
    const int top = TwipsToPixels(1200);
    QVERIFY(image.pixelColor(TwipsToPixels(3120) - 1, top) != Rgb(colors[100]));
    QVERIFY(image.pixelColor(TwipsToPixels(3375), top) != Rgb(colors[100]));

    // A text that is not a number does not stop the drawing.
    Controls(Form()).dTex[3]->setText(QStringLiteral("-"));
    // Both a repaint and a drag must run with a hue text that does not parse.
    Form().grab();
    Form().Label2_MouseMove(1, 0, 0, 1200);
}

// Stepping through the seven formats rewrites only dTex 7; the decimal and hex boxes keep their
// texts.
void TestDirectEditing::formatChangeRewritesOnlyTheCode() {
    const MainView before = Form().View();
    for (int i = 0; i < 7; ++i) {
        Controls(Form()).Combo1->setCurrentIndex(i);
        QCOMPARE(Controls(Form()).dTex[7]->text(), FormatCode(i, before, kStart).value());
    }
    // Format 6 is the decimal value of 0x563412: 86 * 65536 + 52 * 256 + 18 = 5649426.
    QCOMPARE(Controls(Form()).dTex[7]->text(), QStringLiteral("5649426"));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(Controls(Form()).dTex[i]->text(), before.dTex[i]);
        QCOMPARE(Controls(Form()).hTex[i]->text(), before.hTex[i]);
    }
}

QTEST_MAIN(TestDirectEditing)
#include "test_direct_editing.moc"
