/*
 * Drives the main window with keys, the clipboard and the wheel, and checks the resulting colour,
 * the box texts and the accessible names. The window is shown once in initTestCase and shared by
 * every test. Before each test, init restores the first format entry and the start colour kStart
 * and hides the copy confirmation, so every test begins from the same state. Most checks read the
 * global CurrentColor after an event, and compare the hue, saturation and luminance boxes dTex[3]
 * to dTex[5] as text.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "core/ColorModel.h"
#include "core/Language.h"
#include "tests/support/MainWindowControls.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

// Registers RgbColor with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(RgbColor)

// Exact editing, pasting a colour, and every control reachable and named:
// keys that change no text apply nothing, typed hue, saturation or luminance
// keep the other two, Ctrl+V reads any notation, the sliders, the luminance
// bar and the swatch answer keys, and the controls say what they are.
namespace {

constexpr RgbColor kStart{0x3A, 0x7B, 0xD5};

// Narrows plain ints to the byte fields; the rows here pass values within 0 to 255.
RgbColor Rgb3(int red, int green, int blue) {
    return RgbColor{quint8(red), quint8(green), quint8(blue)};
}

// Selecting first makes the typed text replace the contents; keyClicks then sends one key per
// character, so the window sees each partial value, such as 1 and 17 before 176.
void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestKeyboardAndPaste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void keysThatChangeNoTextApplyNothing();
    void typedLuminanceKeepsHueAndSaturation_data();
    void typedLuminanceKeepsHueAndSaturation();
    void pasteReadsAnyNotation_data();
    void pasteReadsAnyNotation();
    void plainNumberGoesIntoTheFocusedBox();
    void sliderKeys_data();
    void sliderKeys();
    void sliderWheel();
    void luminanceBarKeysKeepHueAndSaturation();
    void swatchKeysCopy_data();
    void swatchKeysCopy();
    void hiddenControlsAreOutOfTheTabChain();
    void controlsAreNamed();

private:
    frmDIruro& Form() { return *m_form; }
    // Holds the settings profile for the whole case; initTestCase fails if it is not valid.
    TemporaryProfile m_profile;
    frmDIruro* m_form = nullptr;
};

void TestKeyboardAndPaste::initTestCase() {
    QVERIFY(m_profile.IsValid());
    TemporaryProfile::ClearSettings();
    // Stored before the window is shown, so the window reads it when it starts.
    StoreSetting(SettingKey::format, QStringLiteral("0"));
    m_form = &ShowMainWindow();
}

void TestKeyboardAndPaste::init() {
    Controls(Form()).Combo1->setCurrentIndex(0);
    SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
    // A confirmation of the case before would still show for half a second.
    Controls(Form()).Label3->hide();
}

void TestKeyboardAndPaste::cleanupTestCase() {
    UnloadEveryForm();
}

void TestKeyboardAndPaste::keysThatChangeNoTextApplyNothing() {
    // The round trip through H, S and L moves #3A7BD5 to #3A7CD6: a key
    // release that re-applied the boxes would show it.
    const auto ui = Controls(Form());
    // The H, S and L boxes come first, where a needless re-apply would show the drift described
    // above; the R, G and B boxes follow.
    for (int index : {3, 4, 5, 0, 1, 2}) {
        ui.dTex[index]->setFocus();
        // Each of these keys moves the focus or the caret or is a bare modifier, so none of them
        // changes the text.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Shift, Qt::Key_Left, Qt::Key_End, Qt::Key_Control}) {
            QTest::keyClick(ui.dTex[index], key);
            QCOMPARE(CurrentColor, kStart);
        }
    }
}

void TestKeyboardAndPaste::typedLuminanceKeepsHueAndSaturation_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Typed digit by digit, 176 passes through 1 and 17, near black, and 200 in the saturation box
    // passes through 2 and 20; the result must still equal the one from the whole value at once.
    QTest::newRow("L 176 through black") << 5 << "176";
    QTest::newRow("L 240 through white") << 5 << "240";
    QTest::newRow("S 200 through grey") << 4 << "200";
    QTest::newRow("H 40") << 3 << "40";
}

void TestKeyboardAndPaste::typedLuminanceKeepsHueAndSaturation() {
    QFETCH(int, index);
    QFETCH(QString, text);
    const auto ui = Controls(Form());
    // All at once, as a paste gives it.
    ui.dTex[index]->setText(text);
    // Ctrl+V applies the box text in one step; the colour and the H, S and L texts it leaves are
    // the reference for the typed run.
    QTest::keyClick(ui.dTex[index], Qt::Key_V, Qt::ControlModifier);
    const RgbColor pasted = CurrentColor;
    const QStringList boxesPasted = {ui.dTex[3]->text(), ui.dTex[4]->text(), ui.dTex[5]->text()};
    // Makes sure the row really changes the colour, so the equality below is not met by default.
    QVERIFY(pasted != kStart);

    SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
    TypeInto(ui.dTex[index], text);
    QCOMPARE(CurrentColor, pasted);
    QCOMPARE((QStringList{ui.dTex[3]->text(), ui.dTex[4]->text(), ui.dTex[5]->text()}),
             boxesPasted);
}

void TestKeyboardAndPaste::pasteReadsAnyNotation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<RgbColor>("expected");
    QTest::newRow("CSS rgb()") << "rgb(12 200 120)" << Rgb3(12, 200, 120);
    QTest::newRow("HTML") << "#0CC878" << Rgb3(12, 200, 120);
    // The decimal number puts blue in the high byte: 120 × 65536 + 200 × 256 + 12 = 7915532, the
    // same colour as #0CC878.
    QTest::newRow("plain number is DEC") << "7915532" << Rgb3(12, 200, 120);
    QTest::newRow("name") << "Crimson" << Rgb3(0xDC, 0x14, 0x3C);
    QTest::newRow("not a colour") << "hello" << kStart;
}

void TestKeyboardAndPaste::pasteReadsAnyNotation() {
    QFETCH(QString, text);
    QFETCH(RgbColor, expected);
    const auto ui = Controls(Form());
    QGuiApplication::clipboard()->setText(text);
    ui.PicClr[1]->setFocus();
    QTest::keyClick(ui.PicClr[1], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(CurrentColor, expected);
    // The swatch background follows the new colour in the packing PackRgb gives.
    QCOMPARE(ui.PicClr[1]->BackColor(), PackRgb(expected));
    // The unreadable text is said so where the copy says what it copied.
    QCOMPARE(ui.Label3->isVisible(), expected == kStart);
    // The swatch menu's item does the same.
    SetCurrentColor(Form(), kStart.red, kStart.green, kStart.blue);
    // Called directly from kStart, it must read the same clipboard text to the same colour.
    Form().PasteColor();
    QCOMPARE(CurrentColor, expected);
}

void TestKeyboardAndPaste::plainNumberGoesIntoTheFocusedBox() {
    const auto ui = Controls(Form());
    QGuiApplication::clipboard()->setText(QStringLiteral("100"));
    ui.dTex[0]->setFocus();
    ui.dTex[0]->selectAll();
    // With the red box focused and selected, a plain number replaces only the red value: red
    // becomes 100, and green and blue are kept.
    QTest::keyClick(ui.dTex[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(CurrentColor, Rgb3(100, kStart.green, kStart.blue));
    // A code is a colour, even with a box focused.
    QGuiApplication::clipboard()->setText(QStringLiteral("#0CC878"));
    QTest::keyClick(ui.dTex[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(CurrentColor, Rgb3(12, 200, 120));
    // The red box then shows the new colour's red, 12, not the pasted text.
    QCOMPARE(ui.dTex[0]->text(), QStringLiteral("12"));
}

void TestKeyboardAndPaste::sliderKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("red");
    // Right and Up add 1, Left and Down take 1 away, Shift makes the step 10, and Home and End go
    // to 0 and 255; 0x3A is kStart's red.
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 0x3A + 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 0x3A + 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 0x3A - 1;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 0x3A + 10;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 0x3A - 10;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << 255;
}

void TestKeyboardAndPaste::sliderKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, red);
    QWidget* slider = Controls(Form()).dvigHLabel[0];
    // StrongFocus puts the slider in the Tab chain and lets a click focus it.
    QCOMPARE(slider->focusPolicy(), Qt::StrongFocus);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(CurrentColor, Rgb3(red, kStart.green, kStart.blue));
    // Ends hold.
    SetCurrentColor(Form(), 255, 0, 0);
    // At 255, Shift+Right stays at 255.
    QTest::keyClick(slider, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(int(CurrentColor.red), 255);
}

void TestKeyboardAndPaste::sliderWheel() {
    QWidget* slider = Controls(Form()).dvigHLabel[2];
    const QPointF at(slider->rect().center());
    // One notch of 120 units up raises blue by 1.
    QWheelEvent up(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &up);
    QCOMPARE(int(CurrentColor.blue), kStart.blue + 1);
    QWheelEvent down(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &down);
    QCoreApplication::sendEvent(slider, &down);
    // Two notches down from kStart + 1 leave blue at kStart − 1, so each notch is one step.
    QCOMPARE(int(CurrentColor.blue), kStart.blue - 1);
}

void TestKeyboardAndPaste::luminanceBarKeysKeepHueAndSaturation() {
    const auto ui = Controls(Form());
    const QString hue = ui.dTex[3]->text();
    const QString saturation = ui.dTex[4]->text();
    ui.Label2->setFocus();
    // On this bar, End goes to black and Home goes to white.
    QTest::keyClick(ui.Label2, Qt::Key_End);
    QCOMPARE(CurrentColor, Rgb3(0, 0, 0));
    QTest::keyClick(ui.Label2, Qt::Key_Home);
    QCOMPARE(CurrentColor, Rgb3(255, 255, 255));
    // Back down through white: the hue and saturation are still there.
    QTest::keyClick(ui.Label2, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down from white, at luminance 240, steps down by 10 to 230, and the kept hue makes
    // blue larger than red, as in kStart.
    QCOMPARE(ui.dTex[5]->text().toInt(), 230);
    QCOMPARE(ui.dTex[3]->text(), hue);
    QCOMPARE(ui.dTex[4]->text(), saturation);
    QVERIFY(CurrentColor.blue > CurrentColor.red);
    QTest::keyClick(ui.Label2, Qt::Key_Up);
    // An unshifted Up adds 1: 230 becomes 231.
    QCOMPARE(ui.dTex[5]->text().toInt(), 231);
}

void TestKeyboardAndPaste::swatchKeysCopy_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << 0;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
}

void TestKeyboardAndPaste::swatchKeysCopy() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto ui = Controls(Form());
    // A known text goes on the clipboard first, so the check below proves that the key wrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ui.PicClr[1]->setFocus();
    QTest::keyClick(ui.PicClr[1], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#3A7BD5"));
    QVERIFY(ui.Label3->isVisible());
}

void TestKeyboardAndPaste::hiddenControlsAreOutOfTheTabChain() {
    const auto ui = Controls(Form());
    for (QWidget* hidden : {static_cast<QWidget*>(ui.Picture1), static_cast<QWidget*>(ui.Picture2),
                            static_cast<QWidget*>(ui.Picture3), static_cast<QWidget*>(ui.Picture4)}) {
        // The four hidden pictures take no focus, so Tab never stops on them.
        QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
    }
    // From the swatch: the format box, the code box, the three sliders, the bar.
    QWidget* expected[] = {ui.Combo1,        ui.dTex[7],        ui.dvigHLabel[0],
                           ui.dvigHLabel[1], ui.dvigHLabel[2], ui.Label2};
    QWidget* at = ui.PicClr[1];
    for (QWidget* next : expected) {
        at = at->nextInFocusChain();
        // Widgets without Tab focus are skipped here as Tab skips them.
        while (!(at->focusPolicy() & Qt::TabFocus)) {
            at = at->nextInFocusChain();
        }
        QCOMPARE(at->objectName(), next->objectName());
    }
}

void TestKeyboardAndPaste::controlsAreNamed() {
    const auto ui = Controls(Form());
    // The expected names follow the interface language in use.
    const bool english = UseEnglish;
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(name(ui.hTex[3]), english ? QStringLiteral("Hue (hexadecimal)")
                                       : QStringLiteral("Тон (шестнадцатеричное)"));
    QCOMPARE(name(ui.dvigHLabel[0]),
             english ? QStringLiteral("Red slider, 58") : QStringLiteral("Ползунок «Красный», 58"));
    QCOMPARE(name(ui.PicClr[1]), english ? QStringLiteral("Current colour, #3A7BD5")
                                         : QStringLiteral("Текущий цвет, #3A7BD5"));
    // Each label's buddy is the box it names, so a mnemonic on the label moves the focus to that
    // box.
    QCOMPARE(ui.Label1[9]->buddy(), static_cast<QWidget*>(ui.hTex[3]));
    QCOMPARE(ui.Label1[0]->buddy(), static_cast<QWidget*>(ui.dTex[0]));
    // Every control that takes the focus says what it is.
    for (QWidget* widget : Form().findChildren<QWidget*>()) {
        // Only controls that take the focus and are visible within the form are checked; the
        // object name identifies a failure.
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(&Form())) {
            QVERIFY2(!name(widget).isEmpty(), qPrintable(widget->objectName()));
        }
    }
}

QTEST_MAIN(TestKeyboardAndPaste)
#include "test_keyboard_and_paste.moc"
