// The picker driven as a person would: where it starts, the arrows, the mouse,
// the answer and the zoom.

#include "tests/main_window/ScreenPickerTest.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

namespace {

// Which corner a pickPointStaysOnTheScreens row starts from: the top left pixel of the first
// screen or the bottom right pixel of the last.
enum class Corner { FirstTopLeft, LastBottomRight };

// Delivers a move with no button held straight to the window through sendEvent, so the window
// handles it before the call returns and the pick point can be read at once. The global position
// comes from the window's own mapping of the logical one.
void SendMouseMove(QWidget* window, QPointF position) {
    QMouseEvent move(QEvent::MouseMove, position, window->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
}

// Sends one vertical wheel event of delta units at a fixed spot in the window, synchronously. Only
// the angle delta carries the turn; the pixel delta is left empty.
void SendWheel(QWidget* window, int delta) {
    const QPointF position(10, 10);
    QWheelEvent wheel(position, window->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
}

} // namespace

// Lets QTest::addColumn<Corner> and QFETCH carry the enum as a data column; the macro has to be
// used outside the anonymous namespace.
Q_DECLARE_METATYPE(Corner)

void TestScreenPicker::startsUnderTheCursorWithTheKeyboard_data() {
    // Each row places the cursor on the first or the last of the application's screens before the
    // picker opens.
    QTest::addColumn<bool>("lastScreen");
    QTest::newRow("first screen") << false;
    QTest::newRow("last screen") << true;
}

// The picker must start at the cursor's pixel, converted to device pixels of the capture. With the
// cursor 37,23 logical pixels into the screen, a ratio of 2 gives an offset of 74,46, and a ratio
// of 1.5 gives qRound(55.5), qRound(34.5) = 56,35.
void TestScreenPicker::startsUnderTheCursorWithTheKeyboard() {
    QFETCH(bool, lastScreen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = lastScreen ? screens.last() : screens.first();
    const QPoint local(37, 23);
    // The cursor has to be in place before Show, because that is when the starting pick point is
    // taken from it.
    QCursor::setPos(screen->geometry().topLeft() + local);

    m_shown = std::make_unique<ShownPicker>();
    QVERIFY(m_shown->Show());
    // The test takes the picker's last screen to be the application's last screen.
    const int index = lastScreen ? m_shown->ScreenCount() - 1 : 0;
    const qreal ratio = screen->devicePixelRatio();
    QCOMPARE(m_shown->Picker().PickPoint(),
             m_shown->ScreenRect(index).topLeft() + QPoint(qRound(37 * ratio), qRound(23 * ratio)));
    // The window under the cursor has to be active and hold the focus, so that keys reach it
    // without a click, and it has to show the cross cursor.
    QVERIFY(QTest::qWaitForWindowActive(m_shown->Window(index)));
    QCOMPARE(QApplication::focusWidget(), m_shown->Window(index));
    QCOMPARE(m_shown->Window(index)->cursor().shape(), Qt::CrossCursor);
}

// A plain arrow moves the pick point by one pixel of the capture, and Shift with an arrow moves it
// by ten.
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

    // The pick point is started at the centre of the first screen, so a step of ten in any
    // direction stays on that screen.
    QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    QCOMPARE(picker.PickPoint(), start + step);
    // Return answers with the colour under the pick point. Picks then holds exactly one entry.
    QTest::keyClick(m_shown->Window(0), Qt::Key_Return);
    // The colour of the pixel the step reached, not of the one it left.
    QCOMPARE(m_shown->Picks(), QList<QRgb>{m_shown->ColorAt(start + step)});
}

// The edge rows press outward from a corner and expect no movement at all: the point is clamped
// rather than wrapped or moved part of the way. The away rows press inward from the same corners
// and expect the whole step of ten.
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
    // QRect::bottomRight is the last pixel inside the rectangle, so this start is itself a pixel
    // on the last screen.
    const QPoint start = corner == Corner::FirstTopLeft ? m_shown->FirstScreen().topLeft()
                                                        : m_shown->LastScreen().bottomRight();
    m_shown->Picker().SetPickPoint(start);
    // The key always goes to the first window, even when the pick point is on the last screen; the
    // pick point is one value shared by every window.
    QTest::keyClick(m_shown->Window(0), Qt::Key(key), modifiers);
    QCOMPARE(m_shown->Picker().PickPoint(), start + step);
    // There must still be a window that covers the point, so the point never stops in a gap
    // between the screens.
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
    // 635 plus ten crosses the seam in one step and ends at 645. From 639,475, ten down would
    // reach 485, below the 480-high first screen and left of the second, so the point stops at
    // 479. At 640,590 a step left would reach 639,590, which no screen covers, so the point does
    // not move.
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
    // The rows are written against exactly these rectangles in capture coordinates, so any other
    // set of screens skips the test rather than failing it.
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
    // Space is sent to the window that does not show the panel; the answer is still the colour at
    // the shared pick point.
    QTest::keyClick(m_shown->Window(1 - holder), Qt::Key_Space);
    QCOMPARE(m_shown->Picks(), QList<QRgb>{m_shown->ColorAt(end)});
}

void TestScreenPicker::mouseAimsAtTheDevicePixel_data() {
    QTest::addColumn<bool>("lastScreen");
    QTest::addColumn<QPointF>("position");
    // The rows include fractions of a logical pixel, the origin, and a screen that may have
    // another ratio.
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
    // Position times ratio is truncated, not rounded. For example, 10.5,20.75 at ratio 2 gives
    // 21,41; at ratio 1 it gives 10,20; and 31.5 at ratio 1.5 is 47.25, which gives 47.
    const QPoint expected = m_shown->ScreenRect(index).topLeft() +
                            QPoint(int(position.x() * ratio), int(position.y() * ratio));
    QCOMPARE(m_shown->Picker().PickPoint(), expected);
    // The colour the picker reports for the point must match the capture's pixel there, so the
    // mouse aims at the same pixel that is read.
    QCOMPARE(RgbOf(m_shown->Picker().ColorAtPickPoint()), m_shown->ColorAt(expected));
}

void TestScreenPicker::pickOrCancelOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("picks");
    // Every row yields exactly one answer: a colour for Return, keypad Enter, Space and a left
    // click, and a cancel for Esc, a right click and closing the window.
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
    // The pick point is set to the capture pixel under clickAt, so key answers and a left click at
    // clickAt all name the same pixel, and the expected colour does not depend on the action.
    const QPoint aimed = window->ImagePointAt(clickAt);
    m_shown->Picker().SetPickPoint(aimed);

    // Once the window has been deleted this does nothing. Any name not listed closes the window.
    const auto act = [&](const QString& what) {
        if (!window) {
            return;
        } else if (what == "Return") {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (what == "Enter") {
            // Keypad Enter differs from Return only by Qt::KeypadModifier and must answer the same
            // way.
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
    // One answer either way: the aimed colour with no cancel, or no colour and one cancel. After
    // that the window is hidden or already gone, and the picker holds no windows.
    QCOMPARE(m_shown->Picks(), picks ? QList<QRgb>{m_shown->ColorAt(aimed)} : QList<QRgb>{});
    QCOMPARE(m_shown->Cancels(), picks ? 0 : 1);
    QVERIFY(!window || !window->isVisible());
    QVERIFY(m_shown->Picker().Windows().isEmpty());

    // Whatever comes after the answer is not a second one.
    act(picks ? "Esc" : "Return");
    // Closing after the answer must not add a cancel; the sum below counts every answer given so
    // far.
    act("close");
    QCOMPARE(m_shown->Picks().size() + m_shown->Cancels(), 1);
    // Windows released with deleteLater only go when deferred deletes are run. After that, no
    // top-level widget may remain, and the answer has left the pick point where it was aimed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    QCOMPARE(m_shown->Picker().PickPoint(), aimed);
}

void TestScreenPicker::nothingToShowCancels() {
    // A layout whose screens lie beyond the picture: no window can show them.
    CaptureLayout layout;
    // The only screen rectangle starts at 100,100, while the capture is 20 by 20, so no screen
    // lies within the picture.
    layout.imageRects = {QRect(100, 100, 50, 50)};
    layout.screensSize = QSize(150, 150);
    ScreenPicker picker(PatternCapture(QSize(20, 20)), layout, 0);
    int cancels = 0;
    int picks = 0;
    connect(&picker, &ScreenPicker::cancelled, this, [&] { ++cancels; });
    connect(&picker, &ScreenPicker::picked, this, [&] { ++picks; });
    picker.Show();
    // Show creates no window and does not cancel from inside the call. The cancel comes later from
    // the event loop, which QTRY_COMPARE waits for; the short wait after it checks that no second
    // answer follows.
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
    // Zoom starts at 8. One press in goes to 12 and one press out to 6; Equal counts as plus, and
    // the keypad keys act like the main ones. Four presses in reach 32, and further presses stay
    // there; out stops at 4.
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
    // One notch is 120 units. A delta of 240 in a single event takes two steps, from 8 through 12
    // to 16. Halves add up: 60 then 60 makes one step, while a lone 60 leaves the zoom at 8.
    // Turning far in either direction stops at 4 or 32.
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
    // where is a fraction of the screen's width and height; 0 and 1 name its edges.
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
        // The fraction is scaled by width − 1 and height − 1, so 1 lands on the last pixel. For
        // example, a width of 640 gives x = 639, not 640.
        const QPoint point = screen.topLeft() + QPoint(int(where.x() * (screen.width() - 1)),
                                                       int(where.y() * (screen.height() - 1)));
        m_shown->Picker().SetPickPoint(point);
        PickerWindow* window = m_shown->Window(index);
        const QRect panel = window->PanelRect();
        QVERIFY(!panel.isEmpty());
        // At every corner and in the middle of every screen, the panel must fit entirely inside
        // that screen's window.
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
