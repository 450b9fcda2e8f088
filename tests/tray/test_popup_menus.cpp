/*
 * Drives the tray form's three pop-up menus (the tray menu, the palette menu and the swatch menu)
 * through their actions and checks what each choice leaves behind. The checks cover captions and
 * object names in both languages, the stored palette setting, whether the trayIcon form is still
 * loaded, the signals it sends asking for other windows, and a colour picked from a faked screen.
 * Each test starts from cleared settings, no saved-colours file, English captions and a fresh fake
 * notification area. Cleanup unloads every form and only then removes the fake.
 */
#include "tests/tray/TrayTestSupport.h"

#include "tests/support/FakeScreenCapture.h"
#include "core/Language.h"
#include "core/PalettePictures.h"
#include "main_window/PictureBox.h"
#include "core/SavedColors.h"
#include "core/SettingsStore.h"
#include "tests/support/MainWindowControls.h"
#include "main_window/PlatformServices.h"

#include <QAction>
#include <QFile>
#include <QPointer>

class TestPopupMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menusItemsOrderAndCaptions_data();
    void menusItemsOrderAndCaptions();
    void systemLanguageDecidesCaptions();
    void paletteCommands_data();
    void paletteCommands();
    void windowsPaletteRunsDialogThenUnloads();
    void savedColorsFollowsTheFile();
    void showOrHideWindows_data();
    void showOrHideWindows();
    void saveCurrentKeepsTrayLoaded();
    void contrastOpensFromBothMenus_data();
    void contrastOpensFromBothMenus();
    void chosenFromThePopUp();
    void pickFromScreenPicksIntoTheMainWindow();

private:
    // Built along with the test object, before any test reads a setting, so settings and colour
    // files stay in the temporary home for the whole run.
    TemporaryProfile m_profile;
    // Created anew in init for each test; while it lives, its member swap puts it in place of the
    // notification service.
    FakeNotifyIcon* m_tray = nullptr;
};

void TestPopupMenus::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestPopupMenus::init() {
    // The profile directory lasts for the whole run, so settings and the saved-colours file would
    // otherwise carry over from one test to the next.
    TemporaryProfile::ClearSettings();
    QFile::remove(m_profile.Path("SavedColors.ini"));
    m_tray = new FakeNotifyIcon;
    // Some tests change the language, so each test starts again in English.
    UseEnglish = true;
}

void TestPopupMenus::cleanup() {
    // Forms go first, so they unload while the fake is still installed; deleting the fake
    // afterwards puts back the service that was there before.
    UnloadEveryForm();
    delete m_tray;
}

void TestPopupMenus::menusItemsOrderAndCaptions_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("trayMenu");
    QTest::addColumn<QStringList>("paletteMenu");
    QTest::addColumn<QStringList>("swatchMenu");
    QTest::newRow("English") << true
                             << QStringList{"Show",     "-",        "On Top", "Contrast…", "-",
                                            "Web Site", "About...", "-",      "Exit"}
                             << QStringList{"Base Palette", "Additional Palette",
                                            "WebSafe (216) Palette", "Windows Palette",
                                            "Named HTML Colors", "-", "Pick from Screen"}
                             << QStringList{"Save Current", "Saved Colors", "Test Color Form",
                                            "Contrast…", "Paste Color"};
    QTest::newRow("Russian")
        << false
        << QStringList{"Показать",          "-",           "Поверх всех", "Контраст…", "-",
                       "Домашняя страница", "О программе...", "-",        "Выход"}
        << QStringList{"Основная палитра", "Дополнительная палитра",
                       "'Безопасная' (216 цв.) палитра", "Системная палитра",
                       "Именованные HTML-цвета", "-", "Взять с экрана"}
        << QStringList{"Сохранить цвет", "Отобразить сохраненные цвета",
                       "Форма визуализации цвета", "Контраст…", "Вставить цвет"};
}

void TestPopupMenus::menusItemsOrderAndCaptions() {
    QFETCH(bool, english);
    QFETCH(QStringList, trayMenu);
    QFETCH(QStringList, paletteMenu);
    QFETCH(QStringList, swatchMenu);
    // Set before Get loads the tray form, and cleanup unloaded the previous row's form, so this
    // row's form is built in the chosen language.
    UseEnglish = english;
    trayIcon& tray = Forms::Get<trayIcon>();

    QCOMPARE(Captions(tray.TrIcMnu), trayMenu);
    QCOMPARE(Captions(tray.mPalette), paletteMenu);
    QCOMPARE(Captions(tray.mTestForm), swatchMenu);
    // findChild and the other tests reach the items by these names, so the names stay the same in
    // both languages, and the separators carry names too.
    QCOMPARE(ObjectNames(tray.TrIcMnu),
             (QStringList{"Item2", "dsf", "mOntop", "mTrContrast", "gfda", "mWeb", "mAbout", "fsd",
                          "Item"}));
    QCOMPARE(ObjectNames(tray.mPalette),
             (QStringList{"mBase", "mAdpal", "mWebpal", "mWin", "mNamedColors", "mPickSep",
                          "mPickFromScreen"}));
    QCOMPARE(ObjectNames(tray.mTestForm),
             (QStringList{"mSaveColor", "mOpenSaved", "mTShow", "mContrast", "mPasteColor"}));
    // The menus' own captions are never shown and stay as designed.
    QCOMPARE(tray.TrIcMnu->title(), QStringLiteral("mnu"));
    QCOMPARE(tray.mPalette->title(), QStringLiteral("mPalette"));
    QCOMPARE(tray.mTestForm->title(), QStringLiteral("mTestForm"));
    // Only On Top carries a check mark.
    for (QMenu* menu : {tray.TrIcMnu, tray.mPalette, tray.mTestForm}) {
        for (const QAction* action : menu->actions()) {
            // Across all three menus, an action is checkable exactly when it is mOntop.
            QCOMPARE(action->isCheckable(), action == tray.mOntop);
        }
    }
}

void TestPopupMenus::systemLanguageDecidesCaptions() {
    // Run once in English and once in a Russian (Russia) locale.
    const bool russian = qEnvironmentVariable("LC_ALL").startsWith(QStringLiteral("ru_RU"));
    ShowMainWindow();
    QCOMPARE(UseEnglish, !russian);
    trayIcon& tray = Forms::Get<trayIcon>();
    QCOMPARE(tray.Item2->text(), russian ? QStringLiteral("Показать") : QStringLiteral("Show"));
    QCOMPARE(tray.mTShow->text(), russian ? QStringLiteral("Форма визуализации цвета")
                                          : QStringLiteral("Test Color Form"));
}

void TestPopupMenus::paletteCommands_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("number");
    QTest::newRow("Base") << "mBase" << 101;
    QTest::newRow("Additional") << "mAdpal" << 103;
    QTest::newRow("WebSafe") << "mWebpal" << 102;
}

void TestPopupMenus::paletteCommands() {
    QFETCH(QString, item);
    QFETCH(int, number);
    // Another picture first, so that the command visibly changes it.
    StoreSetting(SettingKey::palette, QStringLiteral("0"));
    frmDIruro& main = ShowMainWindow();
    // WebSafe is shown when Base is under test and Base otherwise, so the picture drawn afterwards
    // can only come from the command.
    ShowPalettePicture(number == kBasePalette ? kWebSafePalette : kBasePalette);
    // QPointer turns null once the form object is deleted, and that happens only when the deferred
    // deletes are run.
    QPointer<trayIcon> tray = &Forms::Get<trayIcon>();

    tray->mPalette->findChild<QAction*>(item)->trigger();

    QCOMPARE(ReadSetting(SettingKey::palette), QString::number(number));
    QVERIFY(!IsFormLoaded("trayIcon"));
    DeleteUnloadedForms();
    QVERIFY(tray.isNull());

    // Drawn at its own size from the box's top-left corner; below a 72-row
    // picture the box's button-face background shows.
    const QImage expected = PalettePicture(number);
    const QImage shown =
        Controls(main).PicClr[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The box has Base's 90 by 74 size, so a 72-row picture leaves its last two rows, 72 and 73,
    // to the background colour.
    QCOMPARE(shown.size(), QSize(90, 74));
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb want = y < expected.height()
                                  ? expected.pixel(x, y)
                                  : Controls(main).PicClr[0]->BackColorValue().rgb();
            if (shown.pixel(x, y) != want) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }
}

void TestPopupMenus::windowsPaletteRunsDialogThenUnloads() {
    StoreSetting(SettingKey::palette, QStringLiteral("103"));
    int dialogs = 0;
    bool loadedDuringDialog = false;
    // The main window is loaded but not shown; the slot records whether the tray form is still
    // loaded at the moment the dialog is asked for.
    QMetaObject::Connection dialog =
        connect(&Forms::Get<frmDIruro>(), &frmDIruro::colorDialogRequested, [&] {
            ++dialogs;
            loadedDuringDialog = IsFormLoaded("trayIcon");
        });
    Forms::Get<trayIcon>().mWin->trigger();
    QCOMPARE(dialogs, 1);
    QVERIFY(loadedDuringDialog);
    QVERIFY(!IsFormLoaded("trayIcon"));
    // The Windows palette leaves the stored picture number, here 103, as it was.
    QCOMPARE(ReadSetting(SettingKey::palette), QStringLiteral("103"));

    // Without a dialog to run, the command still unloads the form.
    disconnect(dialog);
    // Get loads a new tray form, because the command above unloaded the first one.
    Forms::Get<trayIcon>().mWin->trigger();
    QVERIFY(!IsFormLoaded("trayIcon"));
}

void TestPopupMenus::savedColorsFollowsTheFile() {
    trayIcon& tray = Forms::Get<trayIcon>();
    // Pops the swatch menu up, reads whether Saved Colors is enabled while the menu is open, then
    // closes it, so each call sees the state for the file as it is at that moment.
    const auto openAndClose = [&] {
        tray.mTestForm->popup(QPoint(0, 0));
        const bool enabled = tray.mOpenSaved->isEnabled();
        tray.mTestForm->close();
        return enabled;
    };
    // init removed the file, so the item starts out disabled.
    QVERIFY(!openAndClose());

    QFile file(SavedColorsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#FF4500\r\n");
    file.close();
    // A file holding one saved colour is enough to enable the item.
    QVERIFY(openAndClose());

    QVERIFY(QFile::remove(SavedColorsFile()));
    QVERIFY(!openAndClose());
    QVERIFY(IsFormLoaded("trayIcon"));

    // No profile directory: no file can exist.
    const QByteArray profile = qgetenv("USERPROFILE");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("USERPROFILE");
    qunsetenv("HOME");
    const bool enabledWithoutProfile = openAndClose();
    // The variables are restored before the check because a failing QVERIFY returns at once and
    // would leave them unset for the tests that follow.
    qputenv("USERPROFILE", profile);
    qputenv("HOME", home);
    QVERIFY(!enabledWithoutProfile);
}

void TestPopupMenus::showOrHideWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::newRow("Named HTML Colors") << "mNamedColors"
                                       << "frmColorName";
    QTest::newRow("Saved Colors") << "mOpenSaved"
                                  << "sColor";
    QTest::newRow("Test Color Form") << "mTShow"
                                     << "frmTest";
}

void TestPopupMenus::showOrHideWindows() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    QStringList shown;
    trayIcon& tray = Forms::Get<trayIcon>();
    // The tray form only sends signals; these slots stand in for their handlers by loading a stub
    // under the window's form name and noting it.
    connect(&tray, &trayIcon::namedColorsRequested, [&] {
        Forms::Get<NamedColorsStub>();
        shown.append("frmColorName");
    });
    connect(&tray, &trayIcon::savedColorsRequested, [&] {
        Forms::Get<SavedColorsStub>();
        shown.append("sColor");
    });
    connect(&tray, &trayIcon::testWindowRequested, [&] {
        Forms::Get<TestWindowStub>();
        shown.append("frmTest");
    });
    QAction* action = tray.findChild<QAction*>(item);
    QVERIFY(action != nullptr);

    // The first choice asks for exactly one window, which gets loaded, and the tray form stays.
    action->trigger();
    QCOMPARE(shown, QStringList{form});
    QVERIFY(IsFormLoaded(form));
    QVERIFY(IsFormLoaded("trayIcon"));

    // A second choice on the same item unloads that window instead of asking for it again: the
    // stub's unload is the only log entry, and the item ends unchecked.
    action->trigger();
    QCOMPARE(shown.size(), 1);
    QVERIFY(!IsFormLoaded(form));
    QCOMPARE(StubWindow::Log().size(), 1);
    QVERIFY(!action->isChecked());
    QVERIFY(IsFormLoaded("trayIcon"));
    // The log is static and shared by every row, so it is emptied for the next one.
    StubWindow::Log().clear();
}

void TestPopupMenus::saveCurrentKeepsTrayLoaded() {
    int saved = 0;
    connect(&Forms::Get<trayIcon>(), &trayIcon::saveColorRequested, [&] { ++saved; });
    Forms::Get<trayIcon>().mSaveColor->trigger();
    QCOMPARE(saved, 1);
    QVERIFY(IsFormLoaded("trayIcon"));
}

void TestPopupMenus::contrastOpensFromBothMenus_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("swatch menu") << "mContrast";
    QTest::newRow("tray menu") << "mTrContrast";
}

// Unlike the toggles above, a second choice does not close the window.
void TestPopupMenus::contrastOpensFromBothMenus() {
    QFETCH(QString, item);
    int opened = 0;
    trayIcon& tray = Forms::Get<trayIcon>();
    connect(&tray, &trayIcon::contrastWindowRequested, [&] { ++opened; });
    QAction* action = tray.findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    action->trigger();
    action->trigger();
    QCOMPARE(opened, 2);
    // The tray form stays loaded after contrast requests from either menu.
    QVERIFY(IsFormLoaded("trayIcon"));
}

void TestPopupMenus::chosenFromThePopUp() {
    // As the main window opens them: trayIcon not loaded yet, a choice made
    // with the keyboard in the open menu.
    ShowMainWindow();
    QWidget* shown = nullptr;
    // The zero timer fires inside the menu's own event loop once PopUpPaletteMenu has the menu
    // open; three Down presses from no highlighted item reach the third item, WebSafe, and Return
    // chooses it, as the stored 102 confirms.
    WhileNextMenuIsOpen([&](QWidget* popup) {
        shown = popup;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(popup, Qt::Key_Down);
        }
        QTest::keyClick(popup, Qt::Key_Return);
    });
    PopUpPaletteMenu(QPoint(10, 10));
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->objectName(), QStringLiteral("mPalette"));
    QCOMPARE(ReadSetting(SettingKey::palette), QStringLiteral("102"));
    // The palette choice unloads the tray form that the pop-up had loaded; running the deferred
    // deletes lets the next Get build a new one.
    QVERIFY(!IsFormLoaded("trayIcon"));
    DeleteUnloadedForms();

    int saved = 0;
    // This Get loads a fresh tray form, the one the swatch pop-up then uses, so the connection
    // catches its save request.
    connect(&Forms::Get<trayIcon>(), &trayIcon::saveColorRequested, [&] { ++saved; });
    bool savedColorsEnabled = true;
    WhileNextMenuIsOpen([&](QWidget* popup) {
        shown = popup;
        // Read while the menu is open: init removed the saved-colours file, so the item must be
        // disabled.
        savedColorsEnabled = Forms::Get<trayIcon>().mOpenSaved->isEnabled();
        // A single Down highlights the first item, Save Current.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    PopUpSwatchMenu(QPoint(10, 10));
    QCOMPARE(shown->objectName(), QStringLiteral("mTestForm"));
    QVERIFY(!savedColorsEnabled);
    QCOMPARE(saved, 1);
    // Unlike a palette choice, saving keeps the tray form loaded.
    QVERIFY(IsFormLoaded("trayIcon"));
}

void TestPopupMenus::pickFromScreenPicksIntoTheMainWindow() {
    // From now on every capture answers, through a zero timer, with a full primary screen of this
    // one colour.
    FakeScreenCapture::Install(FakeScreenCapture::ScreenOf(QColor(58, 123, 213)));
    frmDIruro& main = ShowMainWindow();
    // Offered on every session, the live drag's too.
    main.SetFrozenPickerOnPress(false);
    Forms::Get<trayIcon>().mPickFromScreen->trigger();
    // The picker is taken to be the visible full-screen top-level window; QTRY_VERIFY waits for it
    // because the capture answers only once the event loop runs.
    const auto picker = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.begin(), windows.end(), [](QWidget* window) {
            return window->isVisible() && window->isFullScreen();
        });
        return found == windows.end() ? nullptr : *found;
    };
    QTRY_VERIFY(picker() != nullptr);
    // Return accepts the colour under the pointer; every pixel of the fake screen has the same
    // colour, so the pointer's position makes no difference.
    QTest::keyClick(picker(), Qt::Key_Return);
    QTRY_COMPARE(CurrentColor, (RgbColor{58, 123, 213}));
    // Starts counts from Install, so this one session started exactly one capture.
    QCOMPARE(FakeScreenCapture::Starts(), 1);
    // Puts the program's own capture factory back for the tests that follow.
    Services().screenCapture = &ScreenCapture::Create;
}

QTEST_MAIN(TestPopupMenus)
#include "test_popup_menus.moc"
