/*
 * Tests the main window's life in the program: where it opens and what it shows on a first run or
 * from stored settings, how activation refreshes it, and what closing it stores and unloads. init
 * clears the stored settings, the form log and the current colour before each test. cleanup puts
 * back the default screen reader factory and unloads every form, so each test loads a fresh main
 * window. Positions and sizes are in twips; the primary screen's pixel size is converted to twips
 * where a row depends on it.
 */
#include "tests/main_window/MainWindowTestSupport.h"

#include "main_window/PictureBox.h"
#include "main_window/ScreenReader.h"
#include "main_window/Twips.h"
#include "tests/support/MainWindowControls.h"
#include "main_window/PlatformServices.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

namespace {

// The primary screen's size in twips, used to write the rows that touch the right and bottom
// edges.
ScreenTwips Screen() {
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    return {PixelsToTwips(geometry.width()), PixelsToTwips(geometry.height())};
}

// The setting's stored text, compared as a string, so "160" and "0" are checked exactly as
// written.
QString Stored(SettingKey key) {
    return ReadSetting(key);
}

// Counts the screen readers the main window opens and closes.
class CountingScreenReader final : public ScreenReader {
public:
    // open counts readers alive now and created counts every construction. Both are static so the
    // test can read them without holding an instance, and the test resets them before use.
    static inline int open = 0;
    static inline int created = 0;
    CountingScreenReader() {
        ++open;
        ++created;
    }
    ~CountingScreenReader() override { --open; }
    // An empty image and the unreadable value, so this reader never touches the real screen.
    QImage Grab(int, int, int, int) override { return {}; }
    quint32 Pixel(int, int) override { return kUnreadablePixel; }
};

} // namespace

class TestStartupShutdown : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRun();
    void storedPosition_data();
    void storedPosition();
    void storedColourAndFormat();
    void storedNoFormat();
    void activationRefreshes();
    void shutDownStoresFormatColourAndPosition();
    void shutDownWhileMinimisedKeepsPosition();
    void shutDownUnloadsEveryFormFromLastToFirst();
    void failingUnloadOfAnotherFormIsSkipped();
    void escClosesFromEveryControl_data();
    void escClosesFromEveryControl();
    void screenReaderLivesFromLoadToUnload();
    void screenReaderReadsTheScreen();

private:
    // The settings live in this temporary profile for the whole run; initTestCase fails early if
    // it could not be made.
    TemporaryProfile m_profile;
};

void TestStartupShutdown::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestStartupShutdown::init() {
    TemporaryProfile::ClearSettings();
    LoggingForm::Log().clear();
    CurrentColor = RgbColor{};
}

void TestStartupShutdown::cleanup() {
    // The default factory has to be restored before the next test loads a main window, because
    // screenReaderLivesFromLoadToUnload replaces it.
    Services().screenReader = &ScreenReader::Create;
    UnloadEveryForm();
}

// With no stored settings the window opens at 0,0 with a width of 3705 and a height of 4500 twips,
// the first format, white, and without staying on top.
void TestStartupShutdown::firstRun() {
    frmDIruro& form = ShowMainWindow();
    QCOMPARE(form.Left(), 0.0);
    QCOMPARE(form.Top(), 0.0);
    QCOMPARE(form.Width(), 3705.0);
    QCOMPARE(form.Height(), 4500.0);
    QCOMPARE(form.size(), QSize(239, 270));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tintel"));
    QCOMPARE(CurrentColor, (RgbColor{255, 255, 255}));
    QCOMPARE(Controls(form).Combo1->currentIndex(), 0);
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(Controls(form).PicClr[1]->BackColor(), PackRgb(255, 255, 255));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
}

// Stored negatives are taken as their absolute value: -300 gives 300 and -150 gives 150. A left
// past the screen puts the window flush with the right edge, at screen width − 3705, and a top
// past the bottom gives screen height − 4500. Text that does not parse, or is empty, gives 0. A
// left of 1e300 clamps to the right edge and a top of nan gives 0.
void TestStartupShutdown::storedPosition_data() {
    const ScreenTwips screen = Screen();
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<double>("expectedLeft");
    QTest::addColumn<double>("expectedTop");
    QTest::newRow("plain") << "300"
                           << "450" << 300.0 << 450.0;
    QTest::newRow("-300 gives 300") << "-300"
                                    << "-150" << 300.0 << 150.0;
    QTest::newRow("right edge") << QString::number(screen.width) << "0" << screen.width - 3705
                                << 0.0;
    QTest::newRow("bottom edge") << "0" << QString::number(screen.height + 5000) << 0.0
                                 << screen.height - 4500;
    QTest::newRow("just fits") << QString::number(screen.width - 3705)
                               << QString::number(screen.height - 4500) << screen.width - 3705
                               << screen.height - 4500;
    QTest::newRow("garbage") << "left"
                             << "" << 0.0 << 0.0;
    QTest::newRow("huge") << "1e300"
                          << "nan" << screen.width - 3705 << 0.0;
}

void TestStartupShutdown::storedPosition() {
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(double, expectedLeft);
    QFETCH(double, expectedTop);
    StoreSetting(SettingKey::tintelleft, left);
    StoreSetting(SettingKey::tinteltop, top);
    // Loading without showing is enough; the position is taken from the settings at load.
    frmDIruro& form = Forms::Get<frmDIruro>();
    QCOMPARE(form.Left(), expectedLeft);
    QCOMPARE(form.Top(), expectedTop);
    QCOMPARE(form.Width(), 3705.0);
}

void TestStartupShutdown::storedColourAndFormat() {
    StoreSetting(SettingKey::r, QStringLiteral("18"));
    StoreSetting(SettingKey::g, QStringLiteral("52"));
    StoreSetting(SettingKey::b, QStringLiteral("86"));
    StoreSetting(SettingKey::format, QStringLiteral("1"));
    frmDIruro& form = ShowMainWindow();
    QCOMPARE(CurrentColor, (RgbColor{18, 52, 86}));
    QCOMPARE(Controls(form).Combo1->currentIndex(), 1);
    // Format 1 writes the bytes in the order 86,52,18, as 56,34,12 in hex. The per-channel boxes
    // show 18 in decimal and blue as 56 in hex.
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("&H563412&"));
    QCOMPARE(Controls(form).dTex[0]->text(), QStringLiteral("18"));
    QCOMPARE(Controls(form).hTex[2]->text(), QStringLiteral("56"));
}

void TestStartupShutdown::storedNoFormat() {
    StoreSetting(SettingKey::format, QStringLiteral("-1"));
    frmDIruro& form = ShowMainWindow();
    // A stored format of -1 selects nothing, and the combined box stays empty.
    QCOMPARE(Controls(form).Combo1->currentIndex(), -1);
    QCOMPARE(Controls(form).dTex[7]->text(), QString());
}

void TestStartupShutdown::activationRefreshes() {
    frmDIruro& form = ShowMainWindow();
    // Back from another of the program's windows.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The colour is changed while another window is active; only activating the main window again
    // should bring its boxes up to date.
    CurrentColor = RgbColor{5, 10, 15};
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(Controls(form).hTex[0]->text(), QStringLiteral("05"));
    QCOMPARE(Controls(form).hTex[1]->text(), QStringLiteral("0A"));
    QCOMPARE(Controls(form).dTex[7]->text(), QStringLiteral("#050A0F"));
}

void TestStartupShutdown::shutDownStoresFormatColourAndPosition() {
    frmDIruro& form = ShowMainWindow();
    // Format 4, a colour and a position in twips are set before the unload that has to store them.
    Controls(form).Combo1->setCurrentIndex(4);
    SetCurrentColor(form, 160, 240, 0);
    form.Move(1500, 3000);
    QPointer<frmDIruro> alive = &form;
    Forms::Unload(&form);
    QCOMPARE(Stored(SettingKey::format), QStringLiteral("4"));
    QCOMPARE(Stored(SettingKey::r), QStringLiteral("160"));
    QCOMPARE(Stored(SettingKey::g), QStringLiteral("240"));
    QCOMPARE(Stored(SettingKey::b), QStringLiteral("0"));
    QCOMPARE(Stored(SettingKey::tintelleft), QStringLiteral("1500"));
    QCOMPARE(Stored(SettingKey::tinteltop), QStringLiteral("3000"));
    QVERIFY(!IsFormLoaded("frmDIruro"));
    // Unloading hides the form and takes it off the loaded list; the widget is freed only by
    // DeleteUnloadedForms.
    DeleteUnloadedForms();
    QVERIFY(alive.isNull());

    // The next start shows what was stored.
    frmDIruro& next = ShowMainWindow();
    QCOMPARE(next.Left(), 1500.0);
    // Format 4 shows the colour as three decimal channels separated by commas.
    QCOMPARE(Controls(next).dTex[7]->text(), QStringLiteral("160,240,0"));
}

// The minimised window was moved after its position was loaded, yet the stored 1200,900 stays;
// colour and format are still stored, and FormA stays loaded.
void TestStartupShutdown::shutDownWhileMinimisedKeepsPosition() {
    StoreSetting(SettingKey::tintelleft, QStringLiteral("1200"));
    StoreSetting(SettingKey::tinteltop, QStringLiteral("900"));
    frmDIruro& form = ShowMainWindow();
    Forms::Get<FormA>();
    form.Move(3000, 3000);
    form.showMinimized();
    QVERIFY(form.isMinimized());
    SetCurrentColor(form, 1, 2, 3);
    Controls(form).Combo1->setCurrentIndex(2);
    Forms::Unload(&form);
    QCOMPARE(Stored(SettingKey::r), QStringLiteral("1"));
    QCOMPARE(Stored(SettingKey::b), QStringLiteral("3"));
    QCOMPARE(Stored(SettingKey::format), QStringLiteral("2"));
    QCOMPARE(Stored(SettingKey::tintelleft), QStringLiteral("1200"));
    QCOMPARE(Stored(SettingKey::tinteltop), QStringLiteral("900"));
    // The other windows are not unloaded from here.
    QVERIFY(IsFormLoaded("FormA"));
}

void TestStartupShutdown::shutDownUnloadsEveryFormFromLastToFirst() {
    frmDIruro& form = ShowMainWindow();
    Forms::Get<FormB>();
    Forms::Get<FormA>();
    Forms::Get<FormC>();
    QSignalSpy allGone(&Forms::Instance(), &Forms::allUnloaded);
    // Unloading the main window unloads the other forms in the reverse of their load order, leaves
    // no form loaded, and emits allUnloaded once.
    Forms::Unload(&form);
    QCOMPARE(LoggingForm::Log(), (QStringList{"load FormB", "load FormA", "load FormC",
                                              "unload FormC", "unload FormA", "unload FormB"}));
    QCOMPARE(Forms::Count(), 0);
    QCOMPARE(allGone.count(), 1);
}

void TestStartupShutdown::failingUnloadOfAnotherFormIsSkipped() {
    frmDIruro& form = ShowMainWindow();
    Forms::Get<FormA>();
    Forms::Get<FormB>().failUnload = true;
    Forms::Get<FormC>();
    Forms::Unload(&form);
    // mid(3) skips the three load entries. FormB's failing unload is still logged and does not
    // stop FormA from being unloaded, and the count still ends at 0.
    QCOMPARE(LoggingForm::Log().mid(3),
             (QStringList{"unload FormC", "unload FormB", "unload FormA"}));
    QCOMPARE(Forms::Count(), 0);
}

void TestStartupShutdown::escClosesFromEveryControl_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"form", "Text1", "dTex(0)", "dTex(5)", "hTex(3)", "dTex(7)", "Combo1", "PicClr(1)"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestStartupShutdown::escClosesFromEveryControl() {
    QFETCH(QString, control);
    frmDIruro& form = ShowMainWindow();
    Forms::Get<FormA>();
    SetCurrentColor(form, 7, 8, 9);
    // Maps each row name to the widget that gets the key.
    const QMap<QString, QWidget*> controls = {{"form", &form},
                                              {"Text1", Controls(form).Text1},
                                              {"dTex(0)", Controls(form).dTex[0]},
                                              {"dTex(5)", Controls(form).dTex[5]},
                                              {"hTex(3)", Controls(form).hTex[3]},
                                              {"dTex(7)", Controls(form).dTex[7]},
                                              {"Combo1", Controls(form).Combo1},
                                              {"PicClr(1)", Controls(form).PicClr[1]}};
    QWidget* target = controls.value(control);
    QVERIFY(target);
    // The key acts on its release, not on the press.
    QTest::keyPress(target, Qt::Key_Escape);
    QVERIFY(IsFormLoaded("frmDIruro"));
    QTest::keyRelease(target, Qt::Key_Escape);
    // The release unloads both the main window and FormA and stores the colour; green 8 is checked
    // as one of its channels.
    QVERIFY(!IsFormLoaded("frmDIruro"));
    QVERIFY(!IsFormLoaded("FormA"));
    QCOMPARE(Stored(SettingKey::g), QStringLiteral("8"));
}

void TestStartupShutdown::screenReaderLivesFromLoadToUnload() {
    CountingScreenReader::open = 0;
    CountingScreenReader::created = 0;
    // The factory is replaced before the form loads, so loading has to create exactly one reader
    // and unloading has to destroy it.
    Services().screenReader = [] { return std::make_unique<CountingScreenReader>(); };
    frmDIruro& form = Forms::Get<frmDIruro>();
    QCOMPARE(CountingScreenReader::created, 1);
    QCOMPARE(CountingScreenReader::open, 1);
    QVERIFY(form.ScreenDc() != nullptr);
    Forms::Unload(&form);
    QCOMPARE(CountingScreenReader::open, 0);
}

void TestStartupShutdown::screenReaderReadsTheScreen() {
    frmDIruro& form = ShowMainWindow();
    SetCurrentColor(form, 18, 52, 86);
    QVERIFY(form.ScreenDc() != nullptr);
    // The swatch has to be painted before the screen can show it; QTRY_COMPARE keeps reading until
    // the pixel matches.
    QCoreApplication::processEvents();
    const QPoint swatch = Controls(form).PicClr[1]->mapToGlobal(QPoint(20, 20));
    QTRY_COMPARE(form.ScreenDc()->Pixel(swatch.x(), swatch.y()), PackRgb(18, 52, 86));
    // A point far off every screen reads as kUnreadablePixel rather than failing.
    QCOMPARE(form.ScreenDc()->Pixel(-5000, -5000), kUnreadablePixel);
    // The block starts 9 pixels left of and above the swatch point, so pixel 9,9 of the block is
    // that point itself.
    const QImage block = form.ScreenDc()->Grab(swatch.x() - 9, swatch.y() - 9, 20, 20);
    QCOMPARE(block.size(), QSize(20, 20));
    QCOMPARE(block.pixelColor(9, 9), QColor(18, 52, 86));
}

// QTEST_MAIN builds the application object that the windows and screens in these tests need.
QTEST_MAIN(TestStartupShutdown)
#include "test_startup_shutdown.moc"
