/*
 * Tests the test-colour window. It opens filling the screen in the current colour, repaints on
 * each change checked here from the main window, hands activation on to other open windows, stores
 * its geometry on close unless minimised, and takes its caption from the language setting.
 * ActivationLog watches WindowActivate events across the application to record the order in which
 * forms become active. initTestCase silences the offscreen platform's raise() warnings, and
 * cleanup requires that no form stays loaded.
 */
#include "tests/collections/CollectionWindowsTestSupport.h"

#include "collections/CollectionWindows.h"
#include "main_window/InputCodes.h"
#include "core/Language.h"
#include "collections/frmColorName.h"
#include "collections/frmContrast.h"
#include "collections/frmTest.h"
#include "collections/sColor.h"
#include "tests/support/MainWindowControls.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Null when no test window is loaded; the result is cast without a type check.
frmTest* TestWindow() {
    return static_cast<frmTest*>(Forms::Find(QStringLiteral("frmTest")));
}

// The forms in the order they became active.
class ActivationLog : public QObject {
public:
    // Watches every object's events while it exists; the destructor removes the filter, so logging
    // stops when the log goes out of scope.
    ActivationLog() { qApp->installEventFilter(this); }
    ~ActivationLog() override { qApp->removeEventFilter(this); }
    QStringList activated;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            if (auto* form = qobject_cast<Form*>(watched)) {
                activated << form->FormName();
            }
        }
        // Returning false lets every event still reach its target.
        return false;
    }
};

QString ActiveFormName() {
    auto* form = qobject_cast<Form*>(QApplication::activeWindow());
    return form ? form->FormName() : QString();
}

void ShowAndWait(Form& form) {
    form.show();
    // A window that is not exposed only warns; the test goes on and its own checks decide the
    // outcome.
    if (!QTest::qWaitForWindowExposed(&form)) {
        qWarning("a window was not exposed");
    }
}

} // namespace

class TestTestWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadTakesCurrentColourCaptionAndDefaults();
    void followsEveryChange_data();
    void followsEveryChange();
    void gotFocusHandsOn_data();
    void gotFocusHandsOn();
    void closeStoresGeometry();
    void minimisedCloseStoresNothing();
    void captionsFollowLanguage_data();
    void captionsFollowLanguage();

private:
    TemporaryProfile m_profile;
};

void TestTestWindow::initTestCase() {
    QVERIFY(m_profile.IsValid());
    // The offscreen platform cannot raise windows and says so at every hand-off.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(QLatin1StringView("This plugin does not support raise()"))) {
                // Every other message reaches the previous handler unchanged.
                previous(type, context, message);
            }
        });
}

void TestTestWindow::init() {
    m_profile.Clear();
}

void TestTestWindow::cleanup() {
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestTestWindow::loadTakesCurrentColourCaptionAndDefaults() {
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{255, 69, 0};
    // doIt takes the current colour into the main window before the test window opens, so the
    // window starts in that colour.
    main.doIt();
    ShowTestWindow();
    frmTest* form = TestWindow();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Test Color"));
    QCOMPARE(form->windowIcon().cacheKey(), main.windowIcon().cacheKey());
    QCOMPARE(BackColorOf(*form), QColor(255, 69, 0));
    // The whole 21600 x 16200-twip screen, less 500 twips of height.
    QCOMPARE(form->Left(), 0.0);
    QCOMPARE(form->Top(), 0.0);
    QCOMPARE(form->Width(), 21600.0);
    QCOMPARE(form->Height(), OnPixels(15700));
    // Painted in that colour.
    const QImage shown = form->grab().toImage();
    // The centre pixel of a grab shows the colour is actually painted, not merely set.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 69, 0));
}

void TestTestWindow::followsEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("luminance bar") << "luminance bar";
    QTest::newRow("format only") << "format";
}

void TestTestWindow::followsEveryChange() {
    QFETCH(QString, change);
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{255, 69, 0};
    main.doIt();
    ShowTestWindow();
    frmTest& form = *TestWindow();

    if (change == u"refresh") {
        CurrentColor = RgbColor{0, 128, 192};
        main.doIt();
        QCOMPARE(BackColorOf(form), QColor(0, 128, 192));
    } else if (change == u"luminance bar") {
        // The top of the bar is white.
        main.Label2_MouseDown(kButtonLeft, 0, 10, 0);
        QCOMPARE(CurrentColor, (RgbColor{255, 255, 255}));
        QCOMPARE(BackColorOf(form), QColor(255, 255, 255));
    } else {
        // Painted over meanwhile: the format change alone paints it back.
        form.SetBackColor(PackRgb(1, 2, 3));
        // Steps to the next format and wraps to the first, so the index changes whenever the combo
        // has at least two entries.
        Controls(main).Combo1->setCurrentIndex((Controls(main).Combo1->currentIndex() + 1) %
                                               Controls(main).Combo1->count());
        QCOMPARE(BackColorOf(form), QColor(255, 69, 0));
    }
}

void TestTestWindow::gotFocusHandsOn_data() {
    QTest::addColumn<QStringList>("open"); // besides the test window
    QTest::addColumn<QStringList>("unableToTakeFocus");
    QTest::addColumn<QStringList>("activated"); // after the test window itself
    // Each row lists the windows open, those that cannot take focus, and the windows activated
    // after the test window, in order; the last of these ends up active.
    QTest::newRow("all open") << QStringList{"frmDIruro", "sColor", "frmColorName"} << QStringList{}
                              << QStringList{"frmColorName", "sColor", "frmDIruro"};
    QTest::newRow("main only") << QStringList{"frmDIruro"} << QStringList{}
                               << QStringList{"frmDIruro"};
    QTest::newRow("main hidden, named open")
        << QStringList{"frmDIruro", "frmColorName"} << QStringList{"frmDIruro"}
        << QStringList{"frmColorName"};
    QTest::newRow("main hidden alone")
        << QStringList{"frmDIruro"} << QStringList{"frmDIruro"} << QStringList{};
    QTest::newRow("saved minimised")
        << QStringList{"frmDIruro", "sColor", "frmColorName"} << QStringList{"sColor"}
        << QStringList{"frmColorName", "frmDIruro"};
    // The contrast window is a tool window too: behind the test window it could not be read.
    QTest::newRow("contrast open")
        << QStringList{"frmDIruro", "sColor", "frmContrast"} << QStringList{}
        << QStringList{"sColor", "frmContrast", "frmDIruro"};
    QTest::newRow("contrast alone, main hidden")
        << QStringList{"frmDIruro", "frmContrast"} << QStringList{"frmDIruro"}
        << QStringList{"frmContrast"};
}

void TestTestWindow::gotFocusHandsOn() {
    QFETCH(QStringList, open);
    QFETCH(QStringList, unableToTakeFocus);
    QFETCH(QStringList, activated);
    if (open.contains("frmDIruro")) {
        ShowMainWindow();
    }
    if (open.contains("sColor")) {
        ShowAndWait(Forms::Get<sColor>());
    }
    if (open.contains("frmColorName")) {
        ShowAndWait(Forms::Get<frmColorName>());
    }
    if (open.contains("frmContrast")) {
        ShowAndWait(Forms::Get<frmContrast>());
    }
    for (const QString& name : unableToTakeFocus) {
        // The main window goes into the notification area hidden; another one is minimised.
        name == u"frmDIruro" ? Forms::Find(name)->hide() : Forms::Find(name)->showMinimized();
    }
    // The test window is activated first, then each window it hands on to, in the expected order.
    const QStringList expected = QStringList{"frmTest"} + activated;
    // With nothing to hand on to, the test window stays active.
    const QString endsActive = activated.isEmpty() ? QStringLiteral("frmTest") : activated.last();

    // Opening the window activates it, and so does a click into it later.
    ActivationLog log;
    frmTest& form = Forms::Get<frmTest>();
    ShowAndWait(form);
    // QTRY_COMPARE waits because activations arrive through the event loop.
    QTRY_COMPARE(log.activated, expected);
    QCOMPARE(ActiveFormName(), endsActive);
    if (!activated.isEmpty()) {
        log.activated.clear();
        // Activating the window again must repeat the same hand-off.
        form.activateWindow();
        QTRY_COMPARE(log.activated, expected);
        QCOMPARE(ActiveFormName(), endsActive);
    }
}

void TestTestWindow::closeStoresGeometry() {
    frmTest& form = Forms::Get<frmTest>();
    form.show();
    // These values come back unchanged as the four stored settings on close.
    form.Move(600, 750, 9600, 7035);
    form.close();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmTest")));
    QCOMPARE(ReadSetting(SettingKey::tinteltleft), QStringLiteral("600"));
    QCOMPARE(ReadSetting(SettingKey::tintelttop), QStringLiteral("750"));
    QCOMPARE(ReadSetting(SettingKey::tinteltw), QStringLiteral("9600"));
    QCOMPARE(ReadSetting(SettingKey::tintelth), QStringLiteral("7035"));
}

void TestTestWindow::minimisedCloseStoresNothing() {
    frmTest& form = Forms::Get<frmTest>();
    // Minimised, the window stores none of its geometry on unload.
    form.showMinimized();
    Forms::Unload(&form);
    QVERIFY(!IsStored(SettingKey::tinteltleft));
    QVERIFY(!IsStored(SettingKey::tintelttop));
    QVERIFY(!IsStored(SettingKey::tinteltw));
    QVERIFY(!IsStored(SettingKey::tintelth));
}

void TestTestWindow::captionsFollowLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
}

void TestTestWindow::captionsFollowLanguage() {
    QFETCH(bool, english);
    const bool wasEnglish = UseEnglish;
    // Restores the language even if a comparison fails.
    const auto restore = qScopeGuard([&] { UseEnglish = wasEnglish; });
    UseEnglish = english;
    // Each caption must equal the text table's entry for the chosen language.
    QCOMPARE(Forms::Get<frmTest>().windowTitle(), Text(UiText::TestWindowCaption, english));
    QCOMPARE(Forms::Get<frmColorName>().windowTitle(), Text(UiText::NamedColorsCaption, english));
    QCOMPARE(Forms::Get<sColor>().windowTitle(), Text(UiText::SavedColorsCaption, english));
}

QTEST_MAIN(TestTestWindow)
#include "test_test_window.moc"
