/*
 * Tests the main window's system menu: the SystemMenu model's editing rules, the entries the main
 * window adds and their language, the On Top toggle and its stored setting, the About and home
 * page commands, and the pop-up shown from a right click or from keys. Before each test, settings
 * are cleared and the fake URL opener and about box are emptied; after each test, every form is
 * unloaded, so no window or recorded call carries over. The TINTEL_EXPECT_RUSSIAN environment
 * variable selects the Russian run, and Expected picks the text to compare against. Commands reach
 * the window through MainWindowProc with a system command message, or through pop-up actions whose
 * data holds the entry identifier.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "main_window/ColorLabel.h"
#include "main_window/FrameBox.h"
#include "core/Language.h"
#include "main_window/PictureBox.h"
#include "core/Program.h"
#include "tests/support/MainWindowControls.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

// The runs under a Russian (Russia) locale expect the Russian texts.
bool ExpectRussian() {
    // Only the value 1 selects Russian. An unset or non-numeric variable reads as 0, so English is
    // expected.
    return qEnvironmentVariableIntValue("TINTEL_EXPECT_RUSSIAN") == 1;
}

// Both literals are UTF-8 source text, so fromUtf8 keeps the Cyrillic intact.
QString Expected(const char* english, const char* russian) {
    return QString::fromUtf8(ExpectRussian() ? russian : english);
}

// Each separator becomes "-", so the list keeps one string per entry and its positions line up
// with Entries().
QStringList EntryTexts(const SystemMenu& menu) {
    QStringList texts;
    for (const SystemMenu::Entry& entry : menu.Entries()) {
        texts.append(entry.IsSeparator() ? QStringLiteral("-") : entry.text);
    }
    return texts;
}

// Separators are skipped, so their id never matches. The result points into the menu's own entry
// list and is null when no entry has the id.
const SystemMenu::Entry* EntryWithId(const SystemMenu& menu, quint32 id) {
    for (const SystemMenu::Entry& entry : menu.Entries()) {
        if (!entry.IsSeparator() && entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The same search over a live QMenu, matching the identifier stored as each action's data.
QAction* ActionWithId(QMenu* menu, quint32 id) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// Counts the events of one kind a widget gets.
class EventCounter : public QObject {
public:
    // The filter is installed on construction. Qt drops a destroyed filter, so the counter stops
    // watching when it goes out of scope.
    EventCounter(QWidget* widget, QEvent::Type type) : m_type(type) {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    // Returning false lets every event go on to the widget; the counter only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type) {
            ++count;
        }
        return false;
    }

private:
    QEvent::Type m_type;
};

// A right click as the window system delivers it: press, context menu, release.
void RightClick(QWidget* widget, QPoint pos) {
    QTest::mousePress(widget, Qt::RightButton, {}, pos);
    // Sending the context menu event synchronously between press and release gives the widget the
    // same order as a real right click.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &menu);
    QTest::mouseRelease(widget, Qt::RightButton, {}, pos);
}

} // namespace

class TestSystemMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuModelRules();
    void extendedMenuEntries_data();
    void extendedMenuEntries();
    void tooltipsFollowTheLanguage();
    void onTopTwice();
    void storedOnTopAppliesAtFirstPaint();
    void applyOnTopOnEveryPaintDoesNotLoop();
    void aboutBox();
    void homePageFromMenuAndF1_data();
    void homePageFromMenuAndF1();
    void otherKeysAndCommandsDoNothing();
    void popUpOnFreeBackground();
    void popUpFromKeys_data();
    void popUpFromKeys();
    void popUpCommandsReachTheWindow();

private:
    // Checked once in initTestCase; its settings are cleared before each test.
    TemporaryProfile m_profile;
    // Records each URL the program asks to open, so tests can check the list without starting a
    // browser.
    FakeUrlOpener m_urls;
    // Records each about box shown, with its title, text and icon flag.
    FakeAboutBox m_about;
};

void TestSystemMenu::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestSystemMenu::init() {
    // Clearing keeps a stored OnTop from one test from reaching the next.
    TemporaryProfile::ClearSettings();
    m_urls.opened.clear();
    m_about.shown.clear();
}

void TestSystemMenu::cleanup() {
    // Unloading makes the next Forms::Get build a fresh window from the cleared settings.
    UnloadEveryForm();
}

void TestSystemMenu::menuModelRules() {
    // The false argument gives the Russian texts and true the English ones, whatever the run's
    // locale. A fixed window grays Restore (index 0) and Maximize (index 4) but not Minimize
    // (index 3).
    QCOMPARE(EntryTexts(SystemMenu::StandardForFixedWindow(false)),
             (QStringList{"Восстановить", "Переместить", "Размер", "Свернуть", "Развернуть", "-",
                          "Закрыть\tAlt+F4"}));
    SystemMenu menu = SystemMenu::StandardForFixedWindow(true);
    QCOMPARE(EntryTexts(menu), (QStringList{"Restore", "Move", "Size", "Minimize", "Maximize", "-",
                                            "Close\tAlt+F4"}));
    QVERIFY(menu.Entries()[0].IsGrayed());
    QVERIFY(!menu.Entries()[3].IsGrayed());
    QVERIFY(menu.Entries()[4].IsGrayed());
    // By position, out of range, and by identifier.
    QVERIFY(menu.ModifyMenu(1, kMenuByPosition, 50, "fifty"));
    QCOMPARE(menu.Entries()[1].id, 50u);
    QVERIFY(!menu.ModifyMenu(7, kMenuByPosition, 51, "none"));
    // Without the flag, the first argument is an identifier. Renaming the Close entry also changes
    // its id to 52, so a second lookup of kSysClose finds nothing.
    QVERIFY(menu.ModifyMenu(kSysClose, 0, 52, "by id"));
    QCOMPARE(menu.Entries()[6].text, QStringLiteral("by id"));
    QVERIFY(!menu.ModifyMenu(kSysClose, 0, 53, "gone"));
    // The check mark goes by identifier and reports what it was.
    QCOMPARE(menu.CheckMenuItem(50, kMenuChecked), 0);
    QVERIFY(menu.Entries()[1].IsChecked());
    QCOMPARE(menu.CheckMenuItem(50, 0), int(kMenuChecked));
    QVERIFY(!menu.Entries()[1].IsChecked());
    QCOMPARE(menu.CheckMenuItem(999, kMenuChecked), -1);
    // The position flag only steers the lookup; AppendMenu does not keep it in the stored flags.
    menu.AppendMenu(kMenuByPosition, 60, "last");
    QCOMPARE(menu.Entries().last().id, 60u);
    QCOMPARE(menu.Entries().last().flags & kMenuByPosition, 0u);
}

void TestSystemMenu::extendedMenuEntries_data() {
    QTest::addColumn<QString>("storedOnTop"); // empty: not stored
    QTest::addColumn<bool>("checked");
    QTest::newRow("first run") << QString() << false;
    // A stored "-1" means on and "0" means off, matching the values onTopTwice reads back.
    QTest::newRow("on") << "-1" << true;
    QTest::newRow("off") << "0" << false;
}

void TestSystemMenu::extendedMenuEntries() {
    QFETCH(QString, storedOnTop);
    QFETCH(bool, checked);
    if (!storedOnTop.isEmpty()) {
        StoreSetting(SettingKey::OnTop, storedOnTop);
    }
    // Compared with the fixed-window menu, the main window has no Maximize and no separator, puts
    // Home Page and On Top in their place, and adds About after Close.
    const SystemMenu& menu = Forms::Get<frmDIruro>().GetSystemMenu();
    // The window manager's own entries in the same language as the program's.
    QCOMPARE(EntryTexts(menu),
             (QStringList{Expected("Restore", "Восстановить"), Expected("Move", "Переместить"),
                          Expected("Size", "Размер"), Expected("Minimize", "Свернуть"),
                          Expected("Home Page\tF1", "Страница в интернет\tF1"),
                          Expected("On Top", "Поверх всех"),
                          Expected("Close\tAlt+F4", "Закрыть\tAlt+F4"),
                          Expected("About Tintel...", "О программе")}));
    // The ids line up with the texts above: 13 is Home Page, 14 is On Top and 12 is About.
    QList<quint32> ids;
    for (const SystemMenu::Entry& entry : menu.Entries()) {
        ids.append(entry.id);
    }
    QCOMPARE(ids, (QList<quint32>{kSysRestore, kSysMove, kSysSize, kSysMinimize, 13, 14, kSysClose,
                                  12}));
    // Only On Top's check follows the stored setting. On a first run, with nothing stored, it is
    // unchecked.
    QCOMPARE(EntryWithId(menu, 14)->IsChecked(), checked);
    QVERIFY(!EntryWithId(menu, 12)->IsChecked());
    QVERIFY(!EntryWithId(menu, 13)->IsGrayed());
}

void TestSystemMenu::tooltipsFollowTheLanguage() {
    frmDIruro& form = Forms::Get<frmDIruro>();
    QCOMPARE(Controls(form).PicClr[1]->toolTip(),
             Expected("DblClick For Paste Value In The Clipboard",
                      "Для вставки в буфер обмена - двойной клик"));
    QCOMPARE(Controls(form).PicClr[0]->toolTip(),
             Expected("Right Click For More Colors",
                      "Клик правой кнопкой - для расширенных возможностей"));
    // The UseEnglish global must agree with the locale this run expects.
    QCOMPARE(UseEnglish, !ExpectRussian());
}

void TestSystemMenu::onTopTwice() {
    frmDIruro& form = ShowMainWindow();
    // Each system command toggles On Top. The first sets the stored value, the menu check and the
    // stays-on-top hint together; the window must stay visible after its flags change.
    form.MainWindowProc(kSysCommandMessage, kSysMenuOnTop);
    QCOMPARE(ReadSetting(SettingKey::OnTop), QStringLiteral("-1"));
    QVERIFY(EntryWithId(form.GetSystemMenu(), 14)->IsChecked());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());

    form.MainWindowProc(kSysCommandMessage, kSysMenuOnTop);
    QCOMPARE(ReadSetting(SettingKey::OnTop), QStringLiteral("0"));
    QVERIFY(!EntryWithId(form.GetSystemMenu(), 14)->IsChecked());
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());

    // The tray's On Top hands its new state on directly.
    form.SetOnTop(true);
    QCOMPARE(ReadSetting(SettingKey::OnTop), QStringLiteral("-1"));
    QVERIFY(EntryWithId(form.GetSystemMenu(), 14)->IsChecked());
}

void TestSystemMenu::storedOnTopAppliesAtFirstPaint() {
    StoreSetting(SettingKey::OnTop, QStringLiteral("-1"));
    frmDIruro& form = Forms::Get<frmDIruro>();
    // The load itself does not apply it.
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());
}

void TestSystemMenu::applyOnTopOnEveryPaintDoesNotLoop() {
    frmDIruro& form = ShowMainWindow();
    // The setting is stored after the window is shown, so the repaint below is what applies it.
    StoreSetting(SettingKey::OnTop, QStringLiteral("-1"));
    EventCounter hides(&form, QEvent::Hide);
    EventCounter paints(&form, QEvent::Paint);
    form.repaint();
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (int i = 0; i < 5; ++i) {
        form.repaint();
        form.ApplyOnTop();
    }
    // The wait lets any queued follow-up paints arrive before counting. Of the eight allowed, six
    // are the ones asked for, and no Hide event may reach the window.
    QTest::qWait(200);
    // Six paints asked for; a paint that asked for another would keep going.
    QVERIFY2(paints.count <= 8, qPrintable(QString::number(paints.count)));
    QCOMPARE(hides.count, 0);
    QVERIFY(form.isVisible());
}

void TestSystemMenu::aboutBox() {
    frmDIruro& form = ShowMainWindow();
    // About returns 0 and shows exactly one box: title "Tintel", then the version line and the
    // home page URL, with an icon. It opens no URL.
    QCOMPARE(form.MainWindowProc(kSysCommandMessage, kSysMenuAbout), 0);
    QCOMPARE(m_about.shown.size(), 1);
    QCOMPARE(m_about.shown[0].title, QStringLiteral("Tintel"));
    QCOMPARE(m_about.shown[0].text.split(u'\n'),
             (QStringList{"Tintel version 1.8", QString::fromLatin1(kHomePageUrl)}));
    QVERIFY(m_about.shown[0].hasIcon);
    QVERIFY(m_urls.opened.isEmpty());
}

void TestSystemMenu::homePageFromMenuAndF1_data() {
    QTest::addColumn<QString>("way");
    // Six ways in: the menu command, F1 on the form and on three kinds of child control, and a
    // direct Form_KeyUp call.
    for (const char* way : {"menu", "F1 on form", "F1 in dTex(2)", "F1 in hTex(0)", "F1 in Combo1",
                            "Form_KeyUp(112, 0)"}) {
        QTest::newRow(way) << QString::fromLatin1(way);
    }
}

void TestSystemMenu::homePageFromMenuAndF1() {
    QFETCH(QString, way);
    frmDIruro& form = ShowMainWindow();
    if (way == "menu") {
        form.MainWindowProc(kSysCommandMessage, kSysMenuHomePage);
    } else if (way == "Form_KeyUp(112, 0)") {
        form.Form_KeyUp(112, 0);
    } else {
        // Rows are told apart by how the row name ends; anything else goes to Combo1.
        QWidget* target = way.endsWith("form")      ? static_cast<QWidget*>(&form)
                          : way.endsWith("dTex(2)") ? static_cast<QWidget*>(Controls(form).dTex[2])
                          : way.endsWith("hTex(0)") ? static_cast<QWidget*>(Controls(form).hTex[0])
                                                    : Controls(form).Combo1;
        QTest::keyPress(target, Qt::Key_F1);
        // Nothing may open on the press alone, so the home page opens on key release.
        QVERIFY(m_urls.opened.isEmpty());
        QTest::keyRelease(target, Qt::Key_F1);
    }
    // Exactly one URL is opened, and the window stays loaded.
    QCOMPARE(m_urls.opened, (QList<QUrl>{QUrl(QString::fromLatin1(kHomePageUrl))}));
    QVERIFY(IsFormLoaded("frmDIruro"));
}

void TestSystemMenu::otherKeysAndCommandsDoNothing() {
    frmDIruro& form = ShowMainWindow();
    // Other key codes, the unknown command 15, and the On Top id under a message that is not a
    // system command must all leave the URLs, about boxes and OnTop setting untouched.
    form.Form_KeyUp(113, 0);
    form.Form_KeyUp(65, 1);
    form.MainWindowProc(kSysCommandMessage, 15);
    form.MainWindowProc(0x111, kSysMenuOnTop); // not a system command
    QVERIFY(m_urls.opened.isEmpty());
    QVERIFY(m_about.shown.isEmpty());
    QCOMPARE(ReadSetting(SettingKey::OnTop), QStringLiteral("0"));
    QVERIFY(IsFormLoaded("frmDIruro"));
}

void TestSystemMenu::popUpOnFreeBackground() {
    frmDIruro& form = ShowMainWindow();
    // On a slider or the swatch: no system menu.
    RightClick(Controls(form).dvigHLabel[0], QPoint(30, 5));
    RightClick(Controls(form).PicClr[1], QPoint(30, 5));
    RightClick(Controls(form).hTex[1], QPoint(3, 3));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr); // the box's own menu
    QApplication::activePopupWidget()->close();
    QVERIFY(form.SystemMenuPopup() == nullptr);
    // The window's free background, left of every control.
    RightClick(&form, QPoint(2, 150));
    QTRY_VERIFY(form.SystemMenuPopup() != nullptr);
    QTRY_VERIFY(form.SystemMenuPopup()->isVisible());
    form.SystemMenuPopup()->close();
    // Closing the pop-up makes SystemMenuPopup return null again.
    QTRY_VERIFY(form.SystemMenuPopup() == nullptr);
    // A frame's own surface counts as background.
    RightClick(Controls(form).Frame3, QPoint(3, 70));
    QTRY_VERIFY(form.SystemMenuPopup() != nullptr);
}

void TestSystemMenu::popUpFromKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Space") << int(Qt::Key_Space) << int(Qt::AltModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestSystemMenu::popUpFromKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    frmDIruro& form = ShowMainWindow();
    // Both key combinations open the system menu from inside a value box, and the box's text stays
    // at 255.
    QTest::keyClick(Controls(form).dTex[0], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(form.SystemMenuPopup() != nullptr);
    QVERIFY(form.SystemMenuPopup()->isVisible());
    // The key does not reach the box.
    QCOMPARE(Controls(form).dTex[0]->text(), QStringLiteral("255"));
}

void TestSystemMenu::popUpCommandsReachTheWindow() {
    frmDIruro& form = ShowMainWindow();
    // The pop-up mirrors the model: same texts and separators, and a grayed entry becomes a
    // disabled action, so Restore and Size are disabled while Move is enabled.
    form.ShowSystemMenu(form.mapToGlobal(QPoint(0, 0)));
    QMenu* popup = form.SystemMenuPopup();
    QVERIFY(popup);
    QStringList texts;
    for (QAction* action : popup->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(texts, EntryTexts(form.GetSystemMenu()));
    QVERIFY(!ActionWithId(popup, kSysRestore)->isEnabled());
    QVERIFY(!ActionWithId(popup, kSysSize)->isEnabled());
    QVERIFY(ActionWithId(popup, kSysMove)->isEnabled());

    ActionWithId(popup, kSysMenuOnTop)->trigger();
    QCOMPARE(ReadSetting(SettingKey::OnTop), QStringLiteral("-1"));
    // Each showing builds a fresh pop-up, so the one shown after the toggle has On Top checked.
    form.ShowSystemMenu(form.mapToGlobal(QPoint(0, 0)));
    QVERIFY(ActionWithId(form.SystemMenuPopup(), kSysMenuOnTop)->isChecked());
    ActionWithId(form.SystemMenuPopup(), kSysMenuAbout)->trigger();
    QCOMPARE(m_about.shown.size(), 1);

    form.ShowSystemMenu(form.mapToGlobal(QPoint(0, 0)));
    ActionWithId(form.SystemMenuPopup(), kSysMinimize)->trigger();
    QTRY_VERIFY(form.isMinimized());
    // Minimize comes from the pop-up, while Restore goes through MainWindowProc; QTRY polls
    // because the state changes asynchronously.
    form.MainWindowProc(kSysCommandMessage, kSysRestore);
    QTRY_VERIFY(!form.isMinimized());

    form.ShowSystemMenu(form.mapToGlobal(QPoint(0, 0)));
    // Triggering Close unloads the form.
    ActionWithId(form.SystemMenuPopup(), kSysClose)->trigger();
    QVERIFY(!IsFormLoaded("frmDIruro"));
}

QTEST_MAIN(TestSystemMenu)
#include "test_system_menu.moc"
