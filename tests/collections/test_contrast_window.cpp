/*
 * Drives the contrast window through the main window and tray: it opens from either menu, shows
 * the current colour as text over a stored background (white by default), and reports the ratio
 * and a pass or fail verdict for each criterion in labels the tests find by object name. Changes
 * to the current colour reach the window however they are made. Its buttons copy, swap or pick a
 * background from the screen, and the background and position are written to settings when it
 * closes. Each test starts from an emptied temporary profile, and no form may stay loaded after
 * it.
 */
#include "tests/collections/CollectionWindowsTestSupport.h"

#include "collections/CollectionWindows.h"
#include "tests/support/FakeScreenCapture.h"
#include "main_window/InputCodes.h"
#include "core/Language.h"
#include "main_window/LuminanceBarRefresh.h"
#include "collections/frmContrast.h"
#include "tray/trayIcon.h"
#include "tests/support/MainWindowControls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

frmContrast* ContrastWindow() {
    return static_cast<frmContrast*>(Forms::Find(QStringLiteral("frmContrast")));
}

QString LabelText(const QWidget& form, const char* name) {
    // Looks the label up by object name.
    const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label gives "(no Name)" instead of a null dereference, so the failed comparison
    // shows which label was not found.
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1StringView(name));
}

QStringList Verdicts(const QWidget& form) {
    QStringList verdicts;
    // Reads the labels Verdict0, Verdict1 and so on, one per criterion. The tests compare the
    // result against five verdicts.
    for (int i = 0; i < kContrastCriterionCount; ++i) {
        verdicts << LabelText(form, QStringLiteral("Verdict%1").arg(i).toLatin1().constData());
    }
    return verdicts;
}

void Click(const QWidget& form, const char* button) {
    auto* found = form.findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    QTest::mouseClick(found, Qt::LeftButton);
}

// The frozen picker's window, once it is up.
QWidget* PickerWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The screen picker is recognised as the only visible full-screen top-level window.
        if (window->isVisible() && window->isFullScreen()) {
            return window;
        }
    }
    return nullptr;
}

void SetCurrent(frmDIruro& main, RgbColor color) {
    CurrentColor = color;
    // Setting CurrentColor alone does not refresh the main window; doIt follows, as every test
    // here that changes the colour does.
    main.doIt();
}

} // namespace

class TestContrastWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromBothMenus_data();
    void opensFromBothMenus();
    void showsCurrentColourOverWhite();
    void followsEveryChange_data();
    void followsEveryChange();
    void useCurrentAsBackground();
    void swapExchangesTheColours();
    void backgroundPickedFromTheScreen();
    void backgroundAndPlaceRestored();
    void damagedBackgroundIsWhite();
    void textsFollowLanguage_data();
    void textsFollowLanguage();

private:
    TemporaryProfile m_profile;
};

void TestContrastWindow::initTestCase() {
    QVERIFY(m_profile.IsValid());
    // The previous handler is kept in a static so the lambda below can call it without capturing,
    // because only a lambda without captures converts to a QtMessageHandler.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            // The offscreen platform can neither raise windows nor pass on the
            // fixed size the window's layout asks for, and says so each time.
            if (!message.startsWith(QLatin1StringView("This plugin does not support"))) {
                // Every other message still reaches the handler that was installed before.
                previous(type, context, message);
            }
        });
}

void TestContrastWindow::init() {
    m_profile.Clear();
}

void TestContrastWindow::cleanup() {
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestContrastWindow::opensFromBothMenus_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("swatch menu") << "mContrast";
    QTest::newRow("tray menu") << "mTrContrast";
}

void TestContrastWindow::opensFromBothMenus() {
    QFETCH(QString, item);
    ShowMainWindow();
    // The tray's request signal is connected here, so triggering either tray item opens the
    // window.
    connect(&Forms::Get<trayIcon>(), &trayIcon::contrastWindowRequested, &ShowContrastWindow);
    QAction* action = Forms::Get<trayIcon>().findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    frmContrast* form = ContrastWindow();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // Chosen again, it stays open: the same window, brought forward.
    action->trigger();
    QCOMPARE(ContrastWindow(), form);
    QVERIFY(form->isVisible());
}

void TestContrastWindow::showsCurrentColourOverWhite() {
    frmDIruro& main = ShowMainWindow();
    SetCurrent(main, RgbColor{0x77, 0x77, 0x77});
    ShowContrastWindow();
    frmContrast& form = *ContrastWindow();
    QCOMPARE(form.windowTitle(), QStringLiteral("Contrast"));
    QCOMPARE(form.Background(), (RgbColor{255, 255, 255}));
    QCOMPARE(form.TextColor(), (RgbColor{0x77, 0x77, 0x77}));
    // The greys 0x777777 and 0x767676 give 4.47 and 4.54, just either side of 4.5.
    QCOMPARE(LabelText(form, "Ratio"), QStringLiteral("Contrast ratio 4.47:1"));
    QCOMPARE(LabelText(form, "Colors"), QStringLiteral("Text: #777777   Background: #FFFFFF"));
    // Five verdicts at this ratio: only the second and fifth pass.
    QCOMPARE(Verdicts(form), (QStringList{"Fail", "Pass", "Fail", "Fail", "Pass"}));

    // The sample is drawn in the two colours, in both sizes.
    const auto* normal = form.findChild<QLabel*>(QStringLiteral("SampleNormal"));
    const auto* large = form.findChild<QLabel*>(QStringLiteral("SampleLarge"));
    QCOMPARE(normal->font().pixelSize(), 14);
    QCOMPARE(large->font().pixelSize(), 24);
    QVERIFY(large->font().bold());
    const QImage sample = form.findChild<QWidget*>(QStringLiteral("Sample"))->grab().toImage();
    // The pixel at (1, 1) is expected to show the sample's background, which is white.
    QCOMPARE(sample.pixelColor(1, 1), QColor(255, 255, 255));
    bool textDrawn = false;
    // Some pixel must be exactly the text colour. The loops stop at the first one found.
    for (int y = 0; y < sample.height() && !textDrawn; ++y) {
        for (int x = 0; x < sample.width() && !textDrawn; ++x) {
            textDrawn = sample.pixelColor(x, y) == QColor(0x77, 0x77, 0x77);
        }
    }
    QVERIFY(textDrawn);
}

void TestContrastWindow::followsEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("luminance bar") << "luminance bar";
    QTest::newRow("typed value") << "typed";
}

void TestContrastWindow::followsEveryChange() {
    QFETCH(QString, change);
    frmDIruro& main = ShowMainWindow();
    SetCurrent(main, RgbColor{0x76, 0x76, 0x76});
    ShowContrastWindow();
    frmContrast& form = *ContrastWindow();
    // Each data row starts from the same grey and then turns it black in its own way.
    QCOMPARE(LabelText(form, "Ratio"), QStringLiteral("Contrast ratio 4.54:1"));

    if (change == u"refresh") {
        SetCurrent(main, RgbColor{0, 0, 0});
    } else if (change == u"luminance bar") {
        // The bottom of the bar is black.
        main.Label2_MouseDown(kButtonLeft, 0, 10, kLuminanceBarHeight);
    } else {
        for (int i = 0; i < 3; ++i) {
            Controls(main).dTex[i]->setText(QStringLiteral("0"));
        }
        // The key-up handler reads the three typed decimal fields into the current colour.
        main.dTex_KeyUp(0, 0, 0);
    }
    QCOMPARE(CurrentColor, (RgbColor{0, 0, 0}));
    QCOMPARE(form.TextColor(), (RgbColor{0, 0, 0}));
    // Black on white is the largest ratio the window shows, 21.00:1, and every verdict passes.
    QCOMPARE(LabelText(form, "Ratio"), QStringLiteral("Contrast ratio 21.00:1"));
    QCOMPARE(Verdicts(form), (QStringList{"Pass", "Pass", "Pass", "Pass", "Pass"}));
}

void TestContrastWindow::useCurrentAsBackground() {
    frmDIruro& main = ShowMainWindow();
    SetCurrent(main, RgbColor{18, 52, 86});
    ShowContrastWindow();
    frmContrast& form = *ContrastWindow();
    Click(form, "UseCurrent");
    QCOMPARE(form.Background(), (RgbColor{18, 52, 86}));
    // UseCurrent stores the background in settings at once, and the current colour stays as it
    // was.
    QCOMPARE(ReadContrastBackground(), (RgbColor{18, 52, 86}));
    QCOMPARE(CurrentColor, (RgbColor{18, 52, 86}));
    // Text and background are now the same colour, so the ratio is 1.00:1 and everything fails.
    QCOMPARE(LabelText(form, "Ratio"), QStringLiteral("Contrast ratio 1.00:1"));
    QCOMPARE(Verdicts(form), (QStringList{"Fail", "Fail", "Fail", "Fail", "Fail"}));
}

void TestContrastWindow::swapExchangesTheColours() {
    frmDIruro& main = ShowMainWindow();
    SetCurrent(main, RgbColor{18, 52, 86});
    // Stored before the window opens, so the window loads it as its background.
    StoreContrastBackground(RgbColor{255, 238, 204});
    ShowContrastWindow();
    frmContrast& form = *ContrastWindow();
    Click(form, "Swap");
    QCOMPARE(CurrentColor, (RgbColor{255, 238, 204}));
    // Swap changes the main window's own current colour as well, as its decimal fields show.
    QCOMPARE(MainWindowDecimals(main), (QStringList{"255", "238", "204"}));
    QCOMPARE(form.TextColor(), (RgbColor{255, 238, 204}));
    QCOMPARE(form.Background(), (RgbColor{18, 52, 86}));
    QCOMPARE(ReadContrastBackground(), (RgbColor{18, 52, 86}));
    // The ratio is the same either way round.
    const QString ratio = LabelText(form, "Ratio");
    Click(form, "Swap");
    QCOMPARE(CurrentColor, (RgbColor{18, 52, 86}));
    QCOMPARE(form.Background(), (RgbColor{255, 238, 204}));
    // Swapping back restores both colours and gives the same ratio text as before.
    QCOMPARE(LabelText(form, "Ratio"), ratio);
}

void TestContrastWindow::backgroundPickedFromTheScreen() {
    // Whatever point the picker reads on this fake screen, the background is expected to come out
    // as (58, 123, 213).
    FakeScreenCapture::Install(FakeScreenCapture::ScreenOf(QColor(58, 123, 213)));
    frmDIruro& main = ShowMainWindow();
    SetCurrent(main, RgbColor{1, 2, 3});
    ShowContrastWindow();
    frmContrast& form = *ContrastWindow();
    Click(form, "PickBackground");
    // The picker window comes up asynchronously, so the check polls until it appears, and below
    // until it has gone.
    QTRY_VERIFY(PickerWindow() != nullptr);
    QTest::keyClick(PickerWindow(), Qt::Key_Return);
    QTRY_COMPARE(PickerWindow(), nullptr);
    QCOMPARE(form.Background(), (RgbColor{58, 123, 213}));
    QCOMPARE(ReadContrastBackground(), (RgbColor{58, 123, 213}));
    // The current colour is not what was picked.
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));

    // Cancelled: the background stays.
    Click(form, "PickBackground");
    QTRY_VERIFY(PickerWindow() != nullptr);
    // Escape closes the picker without changing the background.
    QTest::keyClick(PickerWindow(), Qt::Key_Escape);
    QTRY_COMPARE(PickerWindow(), nullptr);
    QCOMPARE(form.Background(), (RgbColor{58, 123, 213}));
}

void TestContrastWindow::backgroundAndPlaceRestored() {
    ShowMainWindow();
    ShowContrastWindow();
    frmContrast* form = ContrastWindow();
    form->SetBackground(RgbColor{0x76, 0x76, 0x76});
    form->Move(600, 750);
    form->close();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmContrast")));
    QCOMPARE(ReadSetting(SettingKey::tintelcleft), QStringLiteral("600"));
    QCOMPARE(ReadSetting(SettingKey::tintelctop), QStringLiteral("750"));
    // The packed background is stored as decimal text; a grey like 0x767676 (7763574) reads the
    // same whichever channel order is used to pack it.
    QCOMPARE(ReadSetting(SettingKey::tintelcback), QString::number(0x767676));

    ShowContrastWindow();
    form = ContrastWindow();
    QCOMPARE(form->Background(), (RgbColor{0x76, 0x76, 0x76}));
    // The reopened window takes its place from the stored settings.
    QCOMPARE(form->Left(), 600.0);
    QCOMPARE(form->Top(), 750.0);

    // Minimised, it keeps the place it had.
    form->Move(1200, 1500);
    form->showMinimized();
    Forms::Unload(form);
    // The move to (1200, 1500) while minimised is never written; the setting still holds 600 from
    // the first close.
    QCOMPARE(ReadSetting(SettingKey::tintelcleft), QStringLiteral("600"));
}

void TestContrastWindow::damagedBackgroundIsWhite() {
    // 16777216 is one more than 16777215, the largest 24-bit packed colour, so the stored value is
    // out of range.
    StoreSetting(SettingKey::tintelcback, QStringLiteral("16777216"));
    ShowContrastWindow();
    QCOMPARE(ContrastWindow()->Background(), (RgbColor{255, 255, 255}));
}

void TestContrastWindow::textsFollowLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
}

void TestContrastWindow::textsFollowLanguage() {
    QFETCH(bool, english);
    const bool wasEnglish = UseEnglish;
    // Restores the language even if a comparison fails and returns early.
    const auto restore = qScopeGuard([&] { UseEnglish = wasEnglish; });
    UseEnglish = english;
    // Black over the default white background gives 21.00:1, and its first verdict is a pass in
    // either language.
    CurrentColor = RgbColor{0, 0, 0};
    ShowContrastWindow();
    const frmContrast& form = *ContrastWindow();
    QCOMPARE(form.windowTitle(), Text(UiText::ContrastWindowCaption, english));
    QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("Swap"))->text(),
             Text(UiText::ContrastSwap, english));
    QCOMPARE(LabelText(form, "Criterion4"), Text(UiText::ContrastNonText, english));
    QCOMPARE(Verdicts(form).first(), Text(UiText::ContrastPass, english));
    // The ratio text is a template whose %1 takes the ratio, so both languages format it the same
    // way.
    QCOMPARE(LabelText(form, "Ratio"), Text(UiText::ContrastRatio, english).arg("21.00:1"));
}

QTEST_MAIN(TestContrastWindow)
#include "test_contrast_window.moc"
