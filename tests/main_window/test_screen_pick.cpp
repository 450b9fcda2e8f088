/*
 * Drives the main window's screen pick from start to finish in two modes: a live drag that reads
 * the real screen under the pointer, and a frozen picker that works from a capture served by a
 * fake screen capture. SplitWindow paints two known colours on either side of a fixed column, so
 * the pointer can be put on a pixel whose colour is certain. The tests press on PicClr[0] and then
 * watch CurrentColor, the hex text in dTex[7], the window size and any message box through Esc,
 * arrows, Enter, Space, failed captures and repeated picks. Cleanup restores the real capture
 * factory, unloads every form and requires that no override cursor is left behind.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "tests/support/FakeScreenCapture.h"
#include "core/Language.h"
#include "main_window/PictureBox.h"
#include "tests/support/MainWindowControls.h"
#include "main_window/PlatformServices.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace {

// Two colours side by side, split at a known global column.
class SplitWindow : public QWidget {
public:
    // The two colours differ in every channel, so a reading taken from the wrong side fails every
    // comparison.
    static constexpr QColor kLeft{200, 30, 40};
    static constexpr QColor kRight{18, 52, 86};
    static constexpr int kSplitX = 60;

    // A frameless top-level window. FirstRightPixel goes through mapToGlobal, so the tests do not
    // depend on the window landing exactly at (500, 300).
    SplitWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setGeometry(500, 300, 120, 100);
        // paintEvent fills every pixel, so Qt is told it need not erase the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The first pixel of the right half at mid-height. One pixel to its left is kLeft, which the
    // arrow test relies on.
    QPoint FirstRightPixel() const { return mapToGlobal(QPoint(kSplitX, 50)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, kSplitX, height(), kLeft);
        painter.fillRect(kSplitX, 0, width() - kSplitX, height(), kRight);
    }
};

// Keeps only the three channels as quint8, which is how RgbColor stores them.
RgbColor ToRgb(const QColor& color) {
    return RgbColor{quint8(color.red()), quint8(color.green()), quint8(color.blue())};
}

// The frozen picker's window, once it is up.
QWidget* PickerWindow() {
    // The picker is taken to be the only visible full-screen top-level. Until it shows, and after
    // it closes, this returns nullptr, so callers wait with QTRY.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isFullScreen()) {
            return window;
        }
    }
    return nullptr;
}

// Failures in these tests come up as a QMessageBox parented to the form.
QMessageBox* ShownMessage(const frmDIruro& form) {
    return form.findChild<QMessageBox*>();
}

} // namespace

class TestScreenPick : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void escDuringTheDragRestoresTheColour();
    void arrowsMoveThePointerDuringTheDrag();
    void pressOpensTheFrozenPickerWhereNoLiveReading_data();
    void pressOpensTheFrozenPickerWhereNoLiveReading();
    void failureIsShownAndChangesNothing_data();
    void failureIsShownAndChangesNothing();
    void onePickAtATime();

private:
    TemporaryProfile m_profile;
};

void TestScreenPick::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestScreenPick::init() {
    TemporaryProfile::ClearSettings();
}

void TestScreenPick::cleanup() {
    // Puts the real factory back after tests that installed FakeScreenCapture.
    Services().screenCapture = &ScreenCapture::Create;
    UnloadEveryForm();
    // Every pick, whether finished or cancelled, must have removed any override cursor it set.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestScreenPick::escDuringTheDragRestoresTheColour() {
    frmDIruro& form = ShowMainWindow();
    // With the frozen picker off, the press starts the live drag that these tests need.
    form.SetFrozenPickerOnPress(false);
    SetCurrentColor(form, 1, 2, 3);
    SplitWindow colours;
    colours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colours));
    QCursor::setPos(colours.FirstRightPixel());

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    // QTRY waits for the drag to read the screen under the pointer.
    QTRY_COMPARE(CurrentColor, ToRgb(SplitWindow::kRight));
    QTest::keyPress(Controls(form).Text1, Qt::Key_Escape);
    QVERIFY(!form.IsEyedropperRunning());
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#010203"));
    // The window is back to the 239 x 270 it keeps when no drag runs, which the frozen-picker test
    // also expects.
    QCOMPARE(form.size(), QSize(239, 270));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Neither the Esc's release nor the button's closes or changes anything.
    QTest::keyRelease(Controls(form).Text1, Qt::Key_Escape);
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    // After the drag was cancelled, the releases neither unload the window nor pick a colour.
    QVERIFY(Forms::Find(QStringLiteral("frmDIruro")) != nullptr);
    QTest::qWait(50);
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));

    // Outside a drag Esc still closes the program.
    QTest::keyClick(Controls(form).Text1, Qt::Key_Escape);
    QCOMPARE(Forms::Find(QStringLiteral("frmDIruro")), nullptr);
}

void TestScreenPick::arrowsMoveThePointerDuringTheDrag() {
    frmDIruro& form = ShowMainWindow();
    form.SetFrozenPickerOnPress(false);
    SplitWindow colours;
    colours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colours));
    const QPoint start = colours.FirstRightPixel();
    QCursor::setPos(start);

    // Not while no pick runs.
    QTest::keyClick(Controls(form).Text1, Qt::Key_Left);
    // With no pick running, the arrow key leaves the pointer where it was.
    QCOMPARE(QCursor::pos(), start);

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_COMPARE(CurrentColor, ToRgb(SplitWindow::kRight));
    QTest::keyClick(Controls(form).Text1, Qt::Key_Left);
    // Each arrow moves the pointer one pixel, so one step left from FirstRightPixel crosses the
    // split into kLeft.
    QCOMPARE(QCursor::pos(), start - QPoint(1, 0));
    QTRY_COMPARE(CurrentColor, ToRgb(SplitWindow::kLeft));
    QTest::keyClick(Controls(form).Text1, Qt::Key_Right);
    QTest::keyClick(Controls(form).Text1, Qt::Key_Down);
    // Right then Down gives start + (0, 1), row 51 of the right half, so the colour goes back to
    // kRight.
    QCOMPARE(QCursor::pos(), start + QPoint(0, 1));
    QTRY_COMPARE(CurrentColor, ToRgb(SplitWindow::kRight));
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    // The release keeps the last colour read.
    QCOMPARE(CurrentColor, ToRgb(SplitWindow::kRight));
}

void TestScreenPick::pressOpensTheFrozenPickerWhereNoLiveReading_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("picks");
    QTest::newRow("Enter picks") << int(Qt::Key_Return) << true;
    QTest::newRow("Space picks") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << false;
}

void TestScreenPick::pressOpensTheFrozenPickerWhereNoLiveReading() {
    QFETCH(int, key);
    QFETCH(bool, picks);
    // The whole fake screen is one colour, so any pick point gives 58, 123, 213, which is #3A7BD5
    // in hex.
    FakeScreenCapture::Install(FakeScreenCapture::ScreenOf(QColor(58, 123, 213)));
    frmDIruro& form = ShowMainWindow();
    form.SetFrozenPickerOnPress(true);
    SetCurrentColor(form, 1, 2, 3);

    QTest::mousePress(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    // No live drag: the window keeps its size and no timer reads the screen.
    QVERIFY(!form.IsEyedropperRunning());
    QCOMPARE(form.size(), QSize(239, 270));
    // The picker opens only after the release, and the capture is started exactly once.
    QTest::mouseRelease(Controls(form).PicClr[0], Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_VERIFY(PickerWindow() != nullptr);
    QCOMPARE(FakeScreenCapture::Starts(), 1);

    QTest::keyClick(PickerWindow(), Qt::Key(key));
    QTRY_COMPARE(PickerWindow(), nullptr);
    if (picks) {
        QCOMPARE(CurrentColor, (RgbColor{58, 123, 213}));
        QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#3A7BD5"));
        // PicClr[1] must show the picked colour in the form PackRgb gives.
        QCOMPARE(Controls(form).PicClr[1]->BackColor(), PackRgb(CurrentColor));
    } else {
        QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));
        QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#010203"));
    }
    // Neither choice leaves a message box, and the window stays loaded, so Esc in the picker does
    // not close the program.
    QCOMPARE(ShownMessage(form), nullptr);
    QVERIFY(Forms::Find(QStringLiteral("frmDIruro")) != nullptr);
}

void TestScreenPick::failureIsShownAndChangesNothing_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    // The expected texts are computed here while the rows are built, so English must already be
    // set.
    UseEnglish = true;
    const QString cancelled = Text(UiText::CaptureCancelled, true);
    // A null image with a failure text stands for a failed capture, and the message shown must
    // begin with that text.
    QTest::newRow("the capture fails") << QImage() << cancelled << cancelled;
    QImage wrongSize(123, 45, QImage::Format_RGB888);
    wrongSize.fill(Qt::red);
    // A capture that succeeds at 123 x 45 does not fit the screens, and the message begins with
    // its size.
    QTest::newRow("a picture of another size")
        << wrongSize << QString() << QStringLiteral("The screenshot (123×45) does not match");
}

void TestScreenPick::failureIsShownAndChangesNothing() {
    QFETCH(QImage, image);
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    FakeScreenCapture::Install(image, failure);
    frmDIruro& form = ShowMainWindow();
    SetCurrentColor(form, 1, 2, 3);

    form.PickFromScreen();
    QTRY_VERIFY(ShownMessage(form) != nullptr);
    QVERIFY2(ShownMessage(form)->text().startsWith(shown), qPrintable(ShownMessage(form)->text()));
    QVERIFY(ShownMessage(form)->isVisible());
    // After a failure, no picker is up and CurrentColor is unchanged.
    QCOMPARE(PickerWindow(), nullptr);
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));

    // The next pick can go ahead.
    ShownMessage(form)->close();
    // A fresh fake for the next pick shows that the failure left nothing behind to block it.
    FakeScreenCapture::Install(FakeScreenCapture::ScreenOf(QColor(58, 123, 213)));
    form.PickFromScreen();
    QTRY_VERIFY(PickerWindow() != nullptr);
    QTest::keyClick(PickerWindow(), Qt::Key_Return);
    QTRY_COMPARE(CurrentColor, (RgbColor{58, 123, 213}));
}

void TestScreenPick::onePickAtATime() {
    FakeScreenCapture::Install(FakeScreenCapture::ScreenOf(Qt::white));
    frmDIruro& form = ShowMainWindow();
    form.PickFromScreen();
    // The second call comes before the picker is up and the third after it, yet only one capture
    // may start.
    form.PickFromScreen();
    QTRY_VERIFY(PickerWindow() != nullptr);
    form.PickFromScreen();
    QCOMPARE(FakeScreenCapture::Starts(), 1);
    // Unloading the window mid-pick takes the picker down with it.
    UnloadEveryForm();
    QTRY_COMPARE(PickerWindow(), nullptr);
}

QTEST_MAIN(TestScreenPick)
#include "test_screen_pick.moc"
