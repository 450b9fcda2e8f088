/*
 * Drives the tray form through a fake notification area and a fake window order created in init.
 * The tests check the record handed to Add, how each mouse message delivered back through the fake
 * is acted on, the watchdog timer that adds the icon again once the taskbar returns, the on-top
 * menu item, and the order in which the exit command unloads forms. Each test starts from cleared
 * settings and an empty stub log. Cleanup unloads every form before deleting the fakes. The last
 * tests use the Qt-backed desktop layer instead: its activation-to-message mapping and its one
 * icon per window and identifier.
 */
#include "tests/tray/TrayTestSupport.h"

#include "core/Language.h"
#include "core/Program.h"
#include "core/SettingsStore.h"
#include "tests/support/TestServices.h"

#include <QAction>
#include <QPointer>

class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void iAddHandsOverTheRecord();
    void tipField_data();
    void tipField();
    void callbacks_data();
    void callbacks();
    void secondCallbackWhileMenuOpenIsDropped();
    void callbackAfterExitIsIgnored();
    void watchdogAddsIconAgainWhenTaskbarReturns();
    void taskbarBackBetweenTwoTicksIsNotSeen();
    void iDelStopsWatchdogAndWait();
    void iDelWithoutIAddChangesNothing();
    void freshInstanceAfterUnload();
    void onTopFromTrayMenu_data();
    void onTopFromTrayMenu();
    void webSiteAndAbout();
    void exitUnloadsLastLoadedFirst();
    void exitGoesOnPastAFailingUnload();
    void realLayerMouseMessages_data();
    void realLayerMouseMessages();
    void realLayerKeepsOneIconPerWindow();

private:
    // Checked once in initTestCase and kept for the whole run, while the settings inside it are
    // cleared before each test.
    TemporaryProfile m_profile;
    // Owned here, made anew in init and deleted in cleanup only after every form has been
    // unloaded.
    FakeNotifyIcon* m_tray = nullptr;
    FakeWindowOrder* m_order = nullptr;
};

void TestTrayIcon::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestTrayIcon::init() {
    TemporaryProfile::ClearSettings();
    StubWindow::Log().clear();
    m_tray = new FakeNotifyIcon;
    m_order = new FakeWindowOrder;
}

void TestTrayIcon::cleanup() {
    // Forms go first, so anything they do with the tray or window order while unloading still
    // finds these fakes alive.
    UnloadEveryForm();
    delete m_order;
    delete m_tray;
}

void TestTrayIcon::iAddHandsOverTheRecord() {
    frmDIruro& main = ShowMainWindow();
    trayIcon& tray = MinimiseToTray(main);

    QCOMPARE(m_tray->adds.size(), 1);
    const NotifyIconData& data = m_tray->adds.first();
    // 88 is kNotifyIconDataSize. Flags 7 are kNifMessage, kNifIcon and kNifTip together (1 + 2 +
    // 4).
    QCOMPARE(data.cbSize, 88u);
    QVERIFY(data.hWnd != 0);
    QCOMPARE(data.hWnd, tray.winId());
    QCOMPARE(data.uID, 1u);
    QCOMPARE(data.uFlags, 7u);
    QCOMPARE(data.uCallbackMessage, 512u);
    QCOMPARE(data.hIcon.cacheKey(), main.windowIcon().cacheKey());
    // Six bytes of text, one NUL, then 57 blanks fill the 64-byte kTipSize field exactly.
    QCOMPARE(QByteArray(data.szTip.data(), kTipSize),
             QByteArray("Tintel\0", 7) + QByteArray(57, ' '));
    QCOMPARE(m_tray->icons.size(), 1);
    QCOMPARE(tray.itips, QStringLiteral("Tintel"));
    QVERIFY(tray.trictimer->isActive());
    QCOMPARE(tray.trictimer->interval(), 1000);
    QVERIFY(main.isHidden());
    QVERIFY(tray.isHidden());
}

void TestTrayIcon::tipField_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("kept");
    QTest::newRow("program's tip") << "Tintel"
                                   << "Tintel";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("63 characters fit") << QString(63, u'a') << QString(63, u'a');
    // Seventy characters keep 63 bytes, leaving the last byte of the field for the NUL.
    QTest::newRow("64 and more are cut") << QString(70, u'b') << QString(63, u'b');
    // Two bytes each: 31 whole characters fit in 63 bytes, never half a 32nd.
    QTest::newRow("two-byte characters")
        << QString(40, QChar(0x0436)) << QString(31, QChar(0x0436));
    // QStringLiteral keeps the embedded NUL, and TipField cuts the text there.
    QTest::newRow("own NUL ends it") << QStringLiteral("Tin\0tel") << "Tin";
}

void TestTrayIcon::tipField() {
    QFETCH(QString, tip);
    QFETCH(QString, kept);
    NotifyIconData data;
    data.szTip = TipField(tip);
    QCOMPARE(TipText(data), kept);
    // The length is in 8-bit bytes, not characters: the two-byte row keeps 31 characters, that is
    // 62 bytes, so the NUL sits at index 62 and blanks start at 63.
    const qsizetype length = kept.toLocal8Bit().size();
    QCOMPARE(data.szTip[std::size_t(length)], '\0');
    for (std::size_t i = std::size_t(length) + 1; i < data.szTip.size(); ++i) {
        QCOMPARE(data.szTip[i], ' ');
    }
}

void TestTrayIcon::callbacks_data() {
    QTest::addColumn<int>("mouseMessage");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<bool>("opensMenu");
    // Only a left release restores the main window and removes the icon, and only a right release
    // opens the menu. Every other message is only recorded in LastMouseMessage.
    QTest::newRow("514 left release") << 514 << true << false;
    QTest::newRow("517 right release") << 517 << false << true;
    QTest::newRow("512 move") << 512 << false << false;
    QTest::newRow("513 left press") << 513 << false << false;
    QTest::newRow("515 left double click") << 515 << false << false;
    QTest::newRow("516 right press") << 516 << false << false;
    QTest::newRow("520 middle release") << 520 << false << false;
}

void TestTrayIcon::callbacks() {
    QFETCH(int, mouseMessage);
    QFETCH(bool, restores);
    QFETCH(bool, opensMenu);
    frmDIruro& main = ShowMainWindow();
    QPointer<trayIcon> tray = &MinimiseToTray(main);

    QWidget* openedMenu = nullptr;
    if (opensMenu) {
        // The hook runs while the menu is still open and captures it; the popup check below then
        // shows the menu has closed again.
        WhileNextMenuIsOpen([&](QWidget* popup) { openedMenu = popup; });
    }
    m_tray->MouseOverIcons(mouseMessage);

    QCOMPARE(openedMenu, opensMenu ? static_cast<QWidget*>(tray->TrIcMnu) : nullptr);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(main.isVisible(), restores);
    QCOMPARE(main.isMinimized(), !restores);
    QCOMPARE(m_tray->icons.isEmpty(), restores);
    QCOMPARE(IsFormLoaded("trayIcon"), !restores);
    // An unloaded form still exists until DeleteUnloadedForms releases it, which happens only in
    // the restoring rows.
    QVERIFY(tray); // released only once control is back in the event loop
    QCOMPARE(tray->LastMouseMessage, mouseMessage);
    QVERIFY(!tray->CallbackBusy);
    QCOMPARE(tray->trictimer->isActive(), !restores);
    DeleteUnloadedForms();
    QCOMPARE(tray.isNull(), restores);
}

void TestTrayIcon::secondCallbackWhileMenuOpenIsDropped() {
    frmDIruro& main = ShowMainWindow();
    trayIcon& tray = MinimiseToTray(main);

    bool busyInside = false;
    // This left release arrives while the menu opened by the right release is still up.
    // CallbackBusy is set then, so the release is dropped.
    WhileNextMenuIsOpen([&](QWidget*) {
        m_tray->MouseOverIcons(514);
        busyInside = tray.CallbackBusy;
    });
    m_tray->MouseOverIcons(517);

    QVERIFY(busyInside);
    QCOMPARE(tray.LastMouseMessage, 514); // noted, though not acted on
    QVERIFY(main.isHidden());
    QCOMPARE(m_tray->icons.size(), 1);
    QVERIFY(!tray.CallbackBusy);

    // Once the menu has closed, the icon answers again.
    m_tray->MouseOverIcons(514);
    QVERIFY(main.isVisible());
    QVERIFY(m_tray->icons.isEmpty());
}

void TestTrayIcon::callbackAfterExitIsIgnored() {
    trayIcon& tray = MinimiseToTray(ShowMainWindow());
    // The record is copied first, because the form it belongs to is unloaded by the exit command.
    const NotifyIconData icon = tray.TrayIconData;
    tray.Item->trigger();
    QCOMPARE(Forms::Count(), 0);

    // A click that was already on its way reaches the form before it is released.
    NotifyIcon::Deliver(icon, 514);
    QCOMPARE(Forms::Count(), 0);
}

void TestTrayIcon::watchdogAddsIconAgainWhenTaskbarReturns() {
    frmDIruro& main = ShowMainWindow();
    trayIcon& tray = MinimiseToTray(main);
    const NotifyIconData first = m_tray->adds.first();

    // One tick after the taskbar vanishes is enough for the watchdog to notice and start waiting.
    m_tray->TaskbarGone();
    tray.trictimer_Timer();
    QVERIFY(tray.IsWaitingForTaskbar());

    // The program keeps answering while it waits.
    int ticks = 0;
    // A second timer firing every 10 ms must run more than three times in 250 ms, which shows that
    // the wait does not block the event loop.
    QTimer other;
    connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(10);
    QTest::qWait(250);
    QVERIFY(ticks > 3);
    QVERIFY(m_tray->icons.isEmpty());
    QVERIFY(tray.IsWaitingForTaskbar());
    // Further ticks while waiting start no second wait and add nothing.
    tray.trictimer_Timer();
    QCOMPARE(m_tray->adds.size(), 1);

    m_tray->TaskbarBack();
    // The second Add carries the same window, tip and picture as the first, so the same icon
    // reappears.
    QTRY_COMPARE_WITH_TIMEOUT(m_tray->icons.size(), 1, 2000);
    QVERIFY(!tray.IsWaitingForTaskbar());
    QVERIFY(tray.trictimer->isActive());
    QCOMPARE(m_tray->adds.size(), 2);
    const NotifyIconData again = m_tray->adds.last();
    QCOMPARE(again.hWnd, first.hWnd);
    QCOMPARE(TipText(again), QStringLiteral("Tintel"));
    QCOMPARE(again.hIcon.cacheKey(), first.hIcon.cacheKey());
}

void TestTrayIcon::taskbarBackBetweenTwoTicksIsNotSeen() {
    trayIcon& tray = MinimiseToTray(ShowMainWindow());
    // The taskbar is gone and back before any tick runs, so the tick finds it present: no wait
    // starts and no second add happens.
    m_tray->TaskbarGone();
    m_tray->TaskbarBack();
    tray.trictimer_Timer();
    QVERIFY(!tray.IsWaitingForTaskbar());
    QCOMPARE(m_tray->adds.size(), 1);
}

void TestTrayIcon::iDelStopsWatchdogAndWait() {
    QPointer<trayIcon> tray = &MinimiseToTray(ShowMainWindow());
    m_tray->TaskbarGone();
    tray->trictimer_Timer();
    QVERIFY(tray->IsWaitingForTaskbar());

    tray->iDel();
    QVERIFY(!tray->trictimer->isActive());
    QVERIFY(!tray->IsWaitingForTaskbar());
    QVERIFY(!IsFormLoaded("trayIcon"));
    m_tray->TaskbarBack();
    // Waiting two wait intervals gives a wait that was still running time to add the icon, had
    // iDel not stopped it.
    QTest::qWait(2 * kTaskbarWaitInterval);
    QCOMPARE(m_tray->adds.size(), 1);
}

void TestTrayIcon::iDelWithoutIAddChangesNothing() {
    // An icon of some other window is in the notification area.
    QWidget other;
    NotifyIconData foreign;
    foreign.hWnd = other.winId();
    foreign.uID = 1;
    foreign.uFlags = kNifMessage;
    // The foreign icon shares uID 1 but belongs to another window, so a delete must match the
    // window as well as the identifier.
    m_tray->Add(foreign);

    // This form never ran iAdd, so its record is all zero: Delete is still asked once with that
    // record, and the foreign icon survives.
    trayIcon& tray = Forms::Get<trayIcon>(); // loaded by a pop-up menu
    Forms::Unload(&tray);

    QCOMPARE(m_tray->deletes.size(), 1);
    const NotifyIconData& asked = m_tray->deletes.first();
    QCOMPARE(asked.cbSize, 0u);
    QCOMPARE(asked.hWnd, WId(0));
    QCOMPARE(asked.uID, 0u);
    QCOMPARE(m_tray->icons.size(), 1);
    QVERIFY(m_tray->icons.contains({foreign.hWnd, 1}));
}

void TestTrayIcon::freshInstanceAfterUnload() {
    // "-1" stands for on and "0" for off, as the comparison in onTopFromTrayMenu shows.
    StoreSetting(SettingKey::OnTop, QStringLiteral("-1"));
    QPointer<trayIcon> first = &MinimiseToTray(ShowMainWindow());
    QVERIFY(first->mOntop->isChecked());
    // The mark is read at load, not afterwards.
    StoreSetting(SettingKey::OnTop, QStringLiteral("0"));
    QVERIFY(first->mOntop->isChecked());
    const WId firstWindow = first->winId();

    Forms::Unload(first);
    trayIcon& second = Forms::Get<trayIcon>();
    // Unloading discards the instance, so the next Get builds a new one whose record, tip, busy
    // flag and timer all start empty.
    QVERIFY(&second != first.data());
    QVERIFY(!second.mOntop->isChecked());
    QCOMPARE(second.TrayIconData.cbSize, 0u);
    QCOMPARE(second.TrayIconData.hWnd, WId(0));
    QVERIFY(second.itips.isEmpty());
    QVERIFY(!second.CallbackBusy);
    QVERIFY(!second.trictimer->isActive());
    second.iAdd(QStringLiteral("Tintel"), QIcon());
    // Each instance shows its icon from a window of its own.
    QVERIFY(second.TrayIconData.hWnd != firstWindow);
    DeleteUnloadedForms();
    QVERIFY(first.isNull());
}

void TestTrayIcon::onTopFromTrayMenu_data() {
    QTest::addColumn<QString>("storedAtLoad");
    QTest::addColumn<bool>("switchedBySystemMenu");
    QTest::addColumn<bool>("markShown");
    QTest::addColumn<QString>("stored");
    // Columns: the setting at load, whether the system menu toggled on-top afterwards, the mark
    // the tray menu shows, and the setting after choosing the item.
    QTest::newRow("on, switched off") << "-1" << false << true << "0";
    QTest::newRow("off, switched on") << "0" << false << false << "-1";
    // The menu shows the mark of its load, and choosing it sets the opposite
    // of what it showed, whatever the setting says by then.
    QTest::newRow("system menu switched it since") << "-1" << true << true << "0";
    QTest::newRow("system menu switched it on since") << "0" << true << false << "-1";
}

void TestTrayIcon::onTopFromTrayMenu() {
    QFETCH(QString, storedAtLoad);
    QFETCH(bool, switchedBySystemMenu);
    QFETCH(bool, markShown);
    QFETCH(QString, stored);
    StoreSetting(SettingKey::OnTop, storedAtLoad);
    frmDIruro& main = ShowMainWindow();
    trayIcon& tray = Forms::Get<trayIcon>(); // left loaded by a pop-up menu
    if (switchedBySystemMenu) {
        // The system menu flips on-top after the tray form has loaded, so the tray menu's mark
        // goes stale.
        main.MainWindowProc(kSysCommandMessage, kSysMenuOnTop);
    }
    MinimiseToTray(main);
    QCOMPARE(tray.mOntop->isChecked(), markShown);

    // Choosing the item sets the opposite of its own mark. The setting, the window order and the
    // system menu's mark must then all agree with the new state.
    tray.mOntop->trigger();

    const bool on = stored == QStringLiteral("-1");
    QCOMPARE(tray.mOntop->isChecked(), on);
    QCOMPARE(ReadSetting(SettingKey::OnTop), stored);
    QCOMPARE(m_order->onTop, on);
    bool systemMenuMark = false;
    for (const SystemMenu::Entry& entry : main.GetSystemMenu().Entries()) {
        if (entry.id == kSysMenuOnTop) {
            systemMenuMark = entry.IsChecked();
        }
    }
    QCOMPARE(systemMenuMark, on);
    QVERIFY(IsFormLoaded("trayIcon"));
}

void TestTrayIcon::webSiteAndAbout() {
    FakeUrlOpener opener;
    FakeAboutBox about;
    trayIcon& tray = MinimiseToTray(ShowMainWindow());
    tray.mWeb->trigger();
    QCOMPARE(opener.opened, QList<QUrl>{QUrl(QString::fromLatin1(kHomePageUrl))});
    tray.mAbout->trigger();
    QCOMPARE(about.Titles(), QStringList{"Tintel"});
    QVERIFY(IsFormLoaded("trayIcon"));
    QCOMPARE(m_tray->icons.size(), 1);
}

void TestTrayIcon::exitUnloadsLastLoadedFirst() {
    frmDIruro& main = ShowMainWindow();
    // Loading order is main window, test window, tray, named colours, so exit must unload them in
    // the reverse of that order.
    Forms::Get<TestWindowStub>();
    trayIcon& tray = MinimiseToTray(main);
    Forms::Get<NamedColorsStub>();

    tray.Item->trigger();

    // Each unload notes the forms still loaded when it ran.
    QCOMPARE(StubWindow::Log(),
             (QStringList{"frmColorName (frmDIruro,frmTest,trayIcon,frmColorName)",
                          "frmTest (frmDIruro,frmTest)"}));
    QCOMPARE(Forms::Count(), 0);
    QVERIFY(m_tray->icons.isEmpty());
    QVERIFY(!tray.trictimer->isActive());
}

void TestTrayIcon::exitGoesOnPastAFailingUnload() {
    frmDIruro& main = ShowMainWindow();
    // This stub refuses its unload. Exit still ends with no forms loaded, and the one log entry is
    // that stub's.
    Forms::Get<SavedColorsStub>().failUnload = true;
    trayIcon& tray = MinimiseToTray(main);
    tray.Item->trigger();
    QCOMPARE(StubWindow::Log().size(), 1);
    QCOMPARE(Forms::Count(), 0);
}

void TestTrayIcon::realLayerMouseMessages_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("mouseMessage");
    QTest::newRow("left click") << int(QSystemTrayIcon::Trigger) << 514;
    QTest::newRow("context request") << int(QSystemTrayIcon::Context) << 517;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << 515;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 520;
    // Unknown maps to 0, which means no message is posted at all.
    QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << 0;
}

void TestTrayIcon::realLayerMouseMessages() {
    QFETCH(int, reason);
    QFETCH(int, mouseMessage);
    QCOMPARE(MouseMessageFor(QSystemTrayIcon::ActivationReason(reason)), mouseMessage);
}

void TestTrayIcon::realLayerKeepsOneIconPerWindow() {
    const std::shared_ptr<NotifyIcon> desktop = DesktopNotifyIcon();
    // Installs the Qt-backed desktop layer as the platform's notify icon service for this test.
    const ServiceSwap<std::shared_ptr<NotifyIcon>> swap{&PlatformServices::notifyIcon, desktop};
    NotifyIcon& real = *desktop;
    // An all-zero record names no window, so both calls fail.
    QVERIFY(!real.Delete(NotifyIconData{}));
    QVERIFY(!real.Add(NotifyIconData{}));

    QWidget owner;
    NotifyIconData data;
    data.hWnd = owner.winId();
    data.uID = 1;
    data.uFlags = kNifMessage | kNifIcon | kNifTip;
    data.hIcon = QIcon(QPixmap(16, 16));
    data.szTip = TipField(QStringLiteral("Tintel"));
    QVERIFY(real.Add(data));
    const auto icons = [&] { return owner.findChildren<QSystemTrayIcon*>(); };
    QCOMPARE(icons().size(), 1);
    QCOMPARE(icons().first()->toolTip(), QStringLiteral("Tintel"));
    // A second Add for the same window and uID is refused, so the one icon stays.
    QVERIFY(!real.Add(data));
    QCOMPARE(icons().size(), 1);

    QVERIFY(real.Delete(data));
    // The first Delete took the entry away, so the second finds nothing.
    QVERIFY(!real.Delete(data));
    // Delete only schedules the icon with deleteLater, so the child icon is checked after
    // DeleteUnloadedForms.
    DeleteUnloadedForms();
    QVERIFY(icons().isEmpty());
}

QTEST_MAIN(TestTrayIcon)
#include "test_tray_icon.moc"
