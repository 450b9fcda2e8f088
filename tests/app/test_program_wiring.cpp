/*
 * Drives the program's forms through FormWiring, using FakeNotifyIcon and FakeMsgBox in place of
 * the real icon and message boxes, and a temporary profile for the files. Each test starts from a
 * cleared profile, new fakes and a new wiring made in init, and shows the main window. It then
 * triggers tray menu items or mouse events and checks which forms are loaded, what reached the
 * saved colours file and what became the current colour. cleanup unloads every form before
 * releasing the wiring and the fakes, in the reverse order of their creation.
 */
#include "app/FormWiring.h"

#include "core/SavedColors.h"
#include "tests/collections/CollectionWindowsTestSupport.h"
#include "tests/tray/TrayTestSupport.h"

#include <QAction>
#include <QFile>
#include <QtTest>

#include <memory>

// The program's forms connected as main() connects them, and requests that
// cross from one layer to another followed to the window that answers them.
class TestProgramWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void trayMenusToggleTheCollectionWindows_data();
    void trayMenusToggleTheCollectionWindows();
    void aReloadedTrayFormIsConnectedAgain();
    void saveCurrentAddsToTheSavedColors();
    void mainWindowPicturesPopUpTheTrayFormsMenus_data();
    void mainWindowPicturesPopUpTheTrayFormsMenus();
    void windowsPaletteAppliesTheDialogsColour();
    void minimiseGoesToTheTrayOnlyWhereThereIsOne_data();
    void minimiseGoesToTheTrayOnlyWhereThereIsOne();

private:
    TemporaryProfile m_profile;
    std::unique_ptr<FakeNotifyIcon> m_tray;
    std::unique_ptr<FakeMsgBox> m_boxes;
    std::unique_ptr<FormWiring> m_wiring;
};

void TestProgramWiring::initTestCase() {
    // Stops the whole run early if the temporary profile could not be made.
    QVERIFY(m_profile.IsValid());
}

void TestProgramWiring::init() {
    m_profile.Clear();
    m_tray = std::make_unique<FakeNotifyIcon>();
    m_boxes = std::make_unique<FakeMsgBox>();
    m_wiring = std::make_unique<FormWiring>();
}

void TestProgramWiring::cleanup() {
    // Forms are unloaded first, while the wiring and the fakes they were connected to still exist.
    UnloadEveryForm();
    m_wiring.reset();
    m_boxes.reset();
    m_tray.reset();
}

void TestProgramWiring::trayMenusToggleTheCollectionWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::newRow("Saved Colors") << "mOpenSaved"
                                  << "sColor";
    QTest::newRow("Named HTML Colors") << "mNamedColors"
                                       << "frmColorName";
    QTest::newRow("Test Color Form") << "mTShow"
                                     << "frmTest";
}

void TestProgramWiring::trayMenusToggleTheCollectionWindows() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    // Writes one colour to the list, and the end of the test requires that no message box appeared
    // for any of the three windows.
    QVERIFY(WriteBytes(SavedColorsFile(), "#FF4500\r\n"));
    ShowMainWindow();
    QAction* action = Forms::Get<trayIcon>().findChild<QAction*>(item);
    QVERIFY(action != nullptr);

    // The first trigger loads and shows the form and the second unloads it, so each item toggles
    // its window.
    action->trigger();
    QVERIFY(IsFormLoaded(form));
    QVERIFY(Forms::Find(form)->isVisible());
    action->trigger();
    QVERIFY(!IsFormLoaded(form));
    QVERIFY(m_boxes->shown.isEmpty());
}

void TestProgramWiring::aReloadedTrayFormIsConnectedAgain() {
    ShowMainWindow();
    // A palette choice unloads the tray form; the next reference loads a new one.
    Forms::Get<trayIcon>().mBase->trigger();
    QVERIFY(!IsFormLoaded("trayIcon"));
    // Deleting the unloaded form makes the next Forms::Get build a new tray form, which must be
    // wired again for its contrast item to open frmContrast.
    DeleteUnloadedForms();

    Forms::Get<trayIcon>().mTrContrast->trigger();
    QVERIFY(IsFormLoaded("frmContrast"));
}

void TestProgramWiring::saveCurrentAddsToTheSavedColors() {
    frmDIruro& main = ShowMainWindow();
    // 18, 52 and 86 are 0x12, 0x34 and 0x56, so the list gains #123456 with a CR LF ending; the
    // cleared profile means it holds nothing else.
    CurrentColor = RgbColor{18, 52, 86};
    main.doIt();
    Forms::Get<trayIcon>().mSaveColor->trigger();
    QCOMPARE(ReadBytes(SavedColorsFile()), QByteArray("#123456\r\n"));
}

void TestProgramWiring::mainWindowPicturesPopUpTheTrayFormsMenus_data() {
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("menu");
    QTest::newRow("palette picture, right press") << 0 << "mPalette";
    QTest::newRow("swatch, right release") << 1 << "mTestForm";
}

void TestProgramWiring::mainWindowPicturesPopUpTheTrayFormsMenus() {
    QFETCH(int, picture);
    QFETCH(QString, menu);
    frmDIruro& main = ShowMainWindow();
    QString shown;
    // Records the object name of the next popup menu, or an empty name when the popup pointer is
    // null.
    WhileNextMenuIsOpen([&](QWidget* popup) { shown = popup ? popup->objectName() : QString(); });
    PictureBox* target = Controls(main).PicClr[picture];
    // The palette picture reacts to the right button's press and the swatch to its release.
    if (picture == 0) {
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(20, 20));
    } else {
        QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(20, 20));
    }
    // The request returns once the menu has closed.
    QCOMPARE(shown, menu);
}

void TestProgramWiring::windowsPaletteAppliesTheDialogsColour() {
    FakeColorChooser dialog;
    dialog.answer = QColor(12, 34, 56);
    frmDIruro& main = ShowMainWindow();
    // The mWin item asks the chooser exactly once, with the main window as owner, takes its answer
    // as CurrentColor and unloads the tray form.
    Forms::Get<trayIcon>().mWin->trigger();
    QCOMPARE(dialog.calls, 1);
    QCOMPARE(dialog.shownOwner, &main);
    QCOMPARE(CurrentColor, (RgbColor{12, 34, 56}));
    QVERIFY(!IsFormLoaded("trayIcon"));
}

void TestProgramWiring::minimiseGoesToTheTrayOnlyWhereThereIsOne_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("notification area") << true;
    QTest::newRow("none: the window stays in the taskbar") << false;
}

void TestProgramWiring::minimiseGoesToTheTrayOnlyWhereThereIsOne() {
    QFETCH(bool, trayAvailable);
    // Set before the window is shown, so the minimise below sees it.
    m_tray->trayAvailable = trayAvailable;
    frmDIruro& main = ShowMainWindow();
    main.showMinimized();
    QCOMPARE(m_tray->icons.size(), trayAvailable ? 1 : 0);
    QCOMPARE(IsFormLoaded("trayIcon"), trayAvailable);
    // Hiding happens later through the event loop, hence the retrying compare; without a tray the
    // window stays visible and minimised.
    QTRY_COMPARE(main.isVisible(), !trayAvailable);
    QVERIFY(main.isMinimized());

    if (trayAvailable) {
        // The icon's click brings the window back and takes the icon away.
        m_tray->MouseOverIcons(kWmLButtonUp);
        // The restore also happens through the event loop, so this waits for it before checking
        // that the icon is gone.
        QTRY_VERIFY(main.isVisible());
        QVERIFY(m_tray->icons.isEmpty());
    }
}

// A full GUI application main, because these tests show widgets and send mouse events.
QTEST_MAIN(TestProgramWiring)
#include "test_program_wiring.moc"
