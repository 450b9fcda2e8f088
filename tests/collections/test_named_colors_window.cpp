/*
 * Tests the named colours window. It is opened from the main window and shows the named colours
 * page in a browser that fills it, and picking a swatch by click or keyboard sets the main
 * window's colour. Its place and size are read from the stored settings in twips and written back
 * when it is unloaded. init clears the temporary profile before each test, so every test starts
 * from an empty store. cleanup unloads every form and expects that call to return 0.
 */
#include "tests/collections/CollectionWindowsTestSupport.h"

#include "collections/CollectionWindows.h"
#include "core/Language.h"
#include "collections/frmColorName.h"
#include "collections/PageBrowser.h"
#include "tests/support/MainWindowControls.h"

#include <QSignalSpy>

class TestNamedColorsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithThePage();
    void swatchClickSetsCurrentColour_data();
    void swatchClickSetsCurrentColour();
    void keyboardChoosesAColour();
    void defaultGeometryOnEmptyStore();
    void storedNegativePlaceIsTakenAsPositive();
    void unloadStoresGeometry();
    void minimisedUnloadStoresNothing();

private:
    TemporaryProfile m_profile;
};

void TestNamedColorsWindow::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestNamedColorsWindow::init() {
    m_profile.Clear();
}

void TestNamedColorsWindow::cleanup() {
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestNamedColorsWindow::opensWithThePage() {
    frmDIruro& main = ShowMainWindow();
    // A colour the page does not hold is set first, so the later check shows that the page's own
    // load leaves it alone.
    CurrentColor = RgbColor{1, 2, 3};
    main.doIt();
    ShowNamedColors();
    auto* form = static_cast<frmColorName*>(Forms::Find(QStringLiteral("frmColorName")));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->windowTitle(), QStringLiteral("Named HTML Colors"));
    QCOMPARE(form->windowIcon().cacheKey(), main.windowIcon().cacheKey());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));

    // The page's own load changes no colour, and the view fills the window.
    QTextBrowser* browser = BrowserOf(*form);
    QVERIFY(PageTable(browser));
    // One heading row plus 143 colour rows.
    QCOMPARE(PageTable(browser)->rows(), 1 + 143);
    QCOMPARE(CurrentColor, (RgbColor{1, 2, 3}));
    // The browser covers the whole window, and after a resize it follows the new size.
    QCOMPARE(form->WebBrowser1->geometry(), form->rect());
    form->resize(300, 200);
    QCOMPARE(form->WebBrowser1->geometry(), QRect(0, 0, 300, 200));
}

// decimals are the red, green and blue values the main window must show after the swatch in that
// name's row is clicked.
void TestNamedColorsWindow::swatchClickSetsCurrentColour_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("decimals");
    QTest::newRow("AliceBlue") << "AliceBlue" << QStringList{"240", "248", "255"};
    // The page's own value, not the CSS keyword's #9370DB.
    QTest::newRow("MediumPurple") << "MediumPurple" << QStringList{"147", "112", "216"};
    QTest::newRow("Black") << "Black" << QStringList{"0", "0", "0"};
    QTest::newRow("last row") << "YellowGreen" << QStringList{"154", "205", "50"};
}

void TestNamedColorsWindow::swatchClickSetsCurrentColour() {
    QFETCH(QString, name);
    QFETCH(QStringList, decimals);
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{255, 255, 255};
    main.doIt();
    ShowNamedColors();
    auto* form = static_cast<frmColorName*>(Forms::Find(QStringLiteral("frmColorName")));
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTextBrowser* browser = BrowserOf(*form);
    // Row 0 is the heading, so any colour must be found at row 1 or later.
    const int row = RowOf(browser, name);
    QVERIFY(row > 0);

    // The click must complete exactly one navigation. Its address must end with ".HTM#" followed
    // by the value cell's text minus its first character: a cell reading "#ABCDEF" gives
    // ".HTM#ABCDEF".
    QSignalSpy completed(form->WebBrowser1, &HtmlView::NavigateComplete2);
    ClickCell(browser, row, 2);
    QCOMPARE(completed.count(), 1);
    QVERIFY(completed.at(0).at(0).toString().endsWith(
        ".HTM#" + CellText(PageTable(browser)->cellAt(row, 1)).mid(1)));
    QCOMPARE(MainWindowDecimals(main), decimals);
    const QColor expected(decimals[0].toInt(), decimals[1].toInt(), decimals[2].toInt());
    QCOMPARE(Controls(main).PicClr[1]->BackColorValue(), expected);

    // A click on the name is no swatch click.
    CurrentColor = RgbColor{255, 255, 255};
    main.doIt();
    ClickCell(browser, row, 0);
    QCOMPARE(MainWindowDecimals(main), (QStringList{"255", "255", "255"}));
}

// Tab reaches the colour cells in page order, Down the cell below, and Enter
// chooses the one reached, as a click does.
void TestNamedColorsWindow::keyboardChoosesAColour() {
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{1, 2, 3};
    main.doIt();
    ShowNamedColors();
    auto* form = static_cast<frmColorName*>(Forms::Find(QStringLiteral("frmColorName")));
    QVERIFY(form && QTest::qWaitForWindowExposed(form));
    auto* browser = qobject_cast<PageBrowser*>(BrowserOf(*form));
    QVERIFY(browser);
    browser->setFocus();

    QTest::keyClick(browser, Qt::Key_Tab);
    // CellKey holds table, row and column; Tab lands on column 2 of row 1, the first swatch.
    QCOMPARE(browser->currentCell(), (CellKey{0, 1, 2}));
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(browser->currentCell(), (CellKey{0, 2, 2}));
    QTest::keyClick(browser, Qt::Key_Backtab);
    QCOMPARE(browser->currentCell(), (CellKey{0, 1, 2}));
    // 142 Downs from row 1 reach row 143, the last colour row.
    for (int i = 0; i < 142; ++i)
        QTest::keyClick(browser, Qt::Key_Down);
    QCOMPARE(browser->currentCell(), (CellKey{0, 143, 2}));
    const QRect shown = browser->viewport()->rect();
    // The keyboard must scroll the reached cell into view.
    QVERIFY(shown.contains(CellPoint(browser, 143, 2)));
    QTest::keyClick(browser, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return on the last row chooses the same decimals as the "last row" click case.
    QCOMPARE(MainWindowDecimals(main), (QStringList{"154", "205", "50"}));
    // Past the last cell the keyboard leaves the page.
    QTest::keyClick(browser, Qt::Key_Tab);
    // nullopt means no cell is current any longer.
    QCOMPARE(browser->currentCell(), std::nullopt);
}

void TestNamedColorsWindow::defaultGeometryOnEmptyStore() {
    frmColorName& form = Forms::Get<frmColorName>();
    // 4125 twips wide, and half the 16200-twip screen less 500 high.
    QCOMPARE(form.Left(), 0.0);
    QCOMPARE(form.Top(), 0.0);
    QCOMPARE(form.Width(), 4125.0);
    QCOMPARE(form.Height(), OnPixels(7600));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At its default size the table fits the view's width.
    QTextBrowser* browser = BrowserOf(form);
    QVERIFY(browser->document()->size().width() <= browser->viewport()->width());
}

void TestNamedColorsWindow::storedNegativePlaceIsTakenAsPositive() {
    // Stored values of -300, -450 and -4500 come back as 300, 450 and 4500.
    StoreSetting(SettingKey::tintelnleft, QStringLiteral("-300"));
    StoreSetting(SettingKey::tintelntop, QStringLiteral("-450"));
    StoreSetting(SettingKey::tintelnw, QStringLiteral("-4500"));
    frmColorName& form = Forms::Get<frmColorName>();
    QCOMPARE(form.Left(), 300.0);
    QCOMPARE(form.Top(), 450.0);
    QCOMPARE(form.Width(), 4500.0);
}

void TestNamedColorsWindow::unloadStoresGeometry() {
    frmColorName& form = Forms::Get<frmColorName>();
    form.show();
    // Move takes left, top, width and height in twips, and each one is stored as its decimal text.
    form.Move(1500, 3000, 4500, 6000);
    Forms::Unload(&form);
    QCOMPARE(ReadSetting(SettingKey::tintelnleft), QStringLiteral("1500"));
    QCOMPARE(ReadSetting(SettingKey::tintelntop), QStringLiteral("3000"));
    QCOMPARE(ReadSetting(SettingKey::tintelnw), QStringLiteral("4500"));
    QCOMPARE(ReadSetting(SettingKey::tintelnh), QStringLiteral("6000"));
    // The next load comes back there.
    frmColorName& again = Forms::Get<frmColorName>();
    QCOMPARE(again.Left(), 1500.0);
    QCOMPARE(again.Height(), 6000.0);
}

void TestNamedColorsWindow::minimisedUnloadStoresNothing() {
    frmColorName& form = Forms::Get<frmColorName>();
    // A minimised window stores none of its four values on unload.
    form.showMinimized();
    Forms::Unload(&form);
    QVERIFY(!IsStored(SettingKey::tintelnleft));
    QVERIFY(!IsStored(SettingKey::tintelntop));
    QVERIFY(!IsStored(SettingKey::tintelnw));
    QVERIFY(!IsStored(SettingKey::tintelnh));
}

QTEST_MAIN(TestNamedColorsWindow)
#include "test_named_colors_window.moc"
