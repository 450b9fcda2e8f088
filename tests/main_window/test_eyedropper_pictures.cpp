// The palette picture and the swatch beside the eyedropper: the picture the
// settings choose, the menus their buttons open, and the minimised window.

#include "tests/main_window/EyedropperTest.h"

#include "core/PalettePictures.h"
#include "main_window/PictureBox.h"
#include "tests/support/MainWindowControls.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

// Checks two picture boxes on the main window: the palette picture that a stored setting selects,
// and which presses or releases on the palette or the swatch open a pop-up menu. Each test shows
// the main window through ShowMainWindow and reads its controls through Controls. Opened menus are
// recorded into m_menus at the position they were asked for. Another test sends Esc while a menu
// is answered and checks that the program stays loaded. The last minimises the window with and
// without an answer to trayIconRequested to see when it hides.
void TestEyedropper::storedPalettePictureShows_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("first run") << QString() << 101;
    QTest::newRow("base") << "101" << 101;
    QTest::newRow("web-safe") << "102" << 102;
    QTest::newRow("additional") << "103" << 103;
    // Values outside 101 to 103 fall back to 101, as does text that is no whole number; 1e300
    // checks that a value far beyond int range falls back too.
    QTest::newRow("100") << "100" << 101;
    QTest::newRow("104") << "104" << 101;
    QTest::newRow("garbage") << "palette" << 101;
    QTest::newRow("huge") << "1e300" << 101;
}

void TestEyedropper::storedPalettePictureShows() {
    QFETCH(QString, stored);
    QFETCH(int, shown);
    // A null string leaves the setting unstored, which is the first-run case.
    if (!stored.isNull()) {
        StoreSetting(SettingKey::palette, stored);
    }
    frmDIruro& form = ShowMainWindow();
    // Both sides go to RGB32 so the comparison looks at pixels, not at the format the picture was
    // stored in.
    const QImage expected = PalettePicture(shown).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Controls(form).PicClr[0]->Picture().toImage().convertToFormat(QImage::Format_RGB32),
             expected);

    // Unscaled from the top-left corner; the rows below a short picture show
    // the background.
    const QImage drawn = Controls(form).PicClr[0]->grab().toImage();
    // The box is 90 by 74 and the picture is drawn unscaled, so pixel (89, 71) must match the
    // picture's own pixel at the same place.
    QCOMPARE(drawn.size(), QSize(90, 74));
    QCOMPARE(drawn.pixelColor(0, 0), expected.pixelColor(0, 0));
    QCOMPARE(drawn.pixelColor(89, 71), expected.pixelColor(89, 71));
    const QColor face = form.palette().color(QPalette::Button);
    // A picture 72 rows tall leaves rows 72 and 73 of the box uncovered, so (30, 73) shows the
    // form's button colour; a taller picture covers it.
    QCOMPARE(drawn.pixelColor(30, 73),
             expected.height() == 72 ? face : expected.pixelColor(30, 73));
}

void TestEyedropper::popUpMenus_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("press");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("paletteMenus");
    QTest::addColumn<int>("swatchMenus");
    // Palette menus open on a right or middle press and swatch menus on a right or middle release;
    // the left button, a release on the palette and a press on the swatch open none.
    QTest::newRow("right press on the palette") << 0 << true << Qt::RightButton << 1 << 0;
    QTest::newRow("middle press on the palette") << 0 << true << Qt::MiddleButton << 1 << 0;
    QTest::newRow("right release on the palette") << 0 << false << Qt::RightButton << 0 << 0;
    QTest::newRow("right release on the swatch") << 1 << false << Qt::RightButton << 0 << 1;
    QTest::newRow("middle release on the swatch") << 1 << false << Qt::MiddleButton << 0 << 1;
    QTest::newRow("left release on the swatch") << 1 << false << Qt::LeftButton << 0 << 0;
    QTest::newRow("right press on the swatch") << 1 << true << Qt::RightButton << 0 << 0;
    QTest::newRow("left press on the swatch") << 1 << true << Qt::LeftButton << 0 << 0;
}

void TestEyedropper::popUpMenus() {
    QFETCH(int, index);
    QFETCH(bool, press);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, paletteMenus);
    QFETCH(int, swatchMenus);
    frmDIruro& form = ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The menu takes the focus away; the main window takes it back afterwards.
    QWidget elsewhere;
    // The handler records where the menu was asked for, then activates another window so the check
    // below can see the main window take the focus back.
    AnswerSwatchMenu(form, [&](const QPoint& at) {
        m_menus.swatch.append(at);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    });
    const QPoint cursor(123, 87);
    QCursor::setPos(cursor);
    // A colour set before the click lets the end of the test show that no pick changed it.
    SetCurrentColor(form, 4, 5, 6);

    PictureBox* target = Controls(form).PicClr[index];
    if (press) {
        QTest::mousePress(target, button, {}, QPoint(20, 20));
    } else {
        QTest::mouseRelease(target, button, {}, QPoint(20, 20));
    }
    QCOMPARE(m_menus.palette.size(), paletteMenus);
    QCOMPARE(m_menus.swatch.size(), swatchMenus);
    // Each menu opens at the cursor, not at the click point (20, 20) inside the box.
    for (const QPoint& at : m_menus.palette + m_menus.swatch) {
        QCOMPARE(at, cursor);
    }
    // Only the swatch handler moves the activation away, so only then is the return of focus
    // awaited.
    if (swatchMenus > 0) {
        QTRY_VERIFY(form.isActiveWindow());
    }
    // No eyedropper: compact, no timer, nothing picked.
    QVERIFY(!Controls(form).Timer1->isActive());
    QCOMPARE(form.size(), QSize(239, 270));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(CurrentColor, (RgbColor{4, 5, 6}));
}

void TestEyedropper::escThatClosedAMenuKeepsTheProgram() {
    frmDIruro& form = ShowMainWindow();
    QWidget menu;
    // The Esc press goes to another widget from inside the menu handler, so the main window sees
    // only the release.
    AnswerSwatchMenu(form, [&](const QPoint&) { QTest::keyPress(&menu, Qt::Key_Escape); });
    QTest::mouseRelease(Controls(form).PicClr[1], Qt::RightButton, {}, QPoint(20, 20));
    // The release comes to the window once the menu has gone.
    QTest::keyRelease(Controls(form).PicClr[1], Qt::Key_Escape);
    QVERIFY(IsFormLoaded("frmDIruro"));
    // Its own Esc still closes it.
    QTest::keyClick(Controls(form).PicClr[1], Qt::Key_Escape);
    QVERIFY(!IsFormLoaded("frmDIruro"));
}

void TestEyedropper::minimiseGoesToTheTray_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("to the tray") << true << true << true;
    QTest::newRow("no notification area") << true << false << false;
    QTest::newRow("no tray at all") << false << false << false;
}

void TestEyedropper::minimiseGoesToTheTray() {
    QFETCH(bool, answered);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, hidden);
    QStringList tips;
    QList<QIcon> icons;
    frmDIruro& form = ShowMainWindow();
    // Without a handler nothing answers trayIconRequested, so the window stays visible.
    if (answered) {
        connect(&form, &frmDIruro::trayIconRequested, &form,
                [&](const QString& tip, const QIcon& icon) {
                    tips.append(tip);
                    icons.append(icon);
                    // Only when a tray is available does the handler hide the window in it;
                    // otherwise it stays minimised and visible.
                    if (trayAvailable) {
                        form.HideInTray();
                    }
                });
    }
    form.showMinimized();
    QVERIFY(form.isMinimized());
    // One minimise asks for one tray icon, with the tooltip Tintel and the window's own icon,
    // compared by cache key.
    QCOMPARE(tips, answered ? QStringList{"Tintel"} : QStringList{});
    if (answered) {
        QCOMPARE(icons.first().cacheKey(), form.windowIcon().cacheKey());
    }
    QTRY_COMPARE(form.isVisible(), !hidden);
    // A short wait after the state settles checks that nothing shows or hides the window again
    // late.
    QTest::qWait(20);
    QCOMPARE(form.isVisible(), !hidden);
    QVERIFY(form.isMinimized());

    // Restored as the tray's Show does it: no second icon.
    form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
    form.setVisible(true);
    QVERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    // Restoring must not ask for a tray icon again, so the count stays at one or zero.
    QCOMPARE(tips.size(), answered ? 1 : 0);
}
