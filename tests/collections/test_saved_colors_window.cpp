/*
 * Exercises the saved-colours window and the Save Current command against real files in a
 * temporary profile. Each test writes the list file, opens the window, and checks clicks or key
 * presses on its generated page against the list on disk, the main window's colour fields, the
 * shown swatches and the stored window geometry. Clicking a swatch sets the current colour.
 * Clicking a delete mark rewrites the list and reloads the same window in place, and deleting the
 * last colour removes both list and page and unloads the window. init clears the profile and the
 * current colour, and cleanup requires that no form stays loaded.
 */
#include "tests/collections/SavedColorsTestSupport.h"

#include "collections/LazyPageView.h"
#include "core/Language.h"
#include "collections/SavedColorsCommands.h"
#include "collections/PageBrowser.h"

#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>

namespace {

// Keeps the fractional values so placements compare exactly, unlike the int QRect used elsewhere.
struct Placement {
    double left, top, width, height;
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const Form& form) {
    return {form.Left(), form.Top(), form.Width(), form.Height()};
}

// QTest calls this overload for a failing QCOMPARE of two Placements, printing each as left,top
// widthxheight.
char* toString(const Placement& p) {
    return QTest::toString(
        QStringLiteral("%1,%2 %3x%4").arg(p.left).arg(p.top).arg(p.width).arg(p.height));
}

} // namespace

class TestSavedColorsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheList();
    void withoutListOpensEmpty();
    void swatchClickSetsCurrentColour();
    void deleteMarkRemovesColourAndReopensInPlace();
    void deletingLastColourClosesForGood();
    void keyboardReachesSwatchesAndDeleteMarks();
    void clickQueuedBehindDeletionIsDropped();
    void longListKeepsItsPlace_data();
    void longListKeepsItsPlace();
    void pageDirectoryDoesNotDecideTheLink_data();
    void pageDirectoryDoesNotDecideTheLink();
    void deleteFailureIsShownAndChangesNothing();
    void pageFailureIsShownAndWindowOpensEmpty();

    void firstSaveCreatesTheList();
    void duplicateSaveOnlyTellsSo();
    void saveReloadsOpenWindow();
    void saveFailureIsShown_data();
    void saveFailureIsShown();

    void defaultGeometryOnEmptyStore();
    void closeRemovesPageAndStoresGeometry();
    void minimisedCloseStoresNothing();

private:
    QString ListPath() const { return m_profile.Path(QStringLiteral("SavedColors.ini")); }

    TemporaryProfile m_profile;
};

void TestSavedColorsWindow::initTestCase() {
    QVERIFY(m_profile.IsValid());
}

void TestSavedColorsWindow::init() {
    m_profile.Clear();
    // Reset so a test that reads the current colour does not see one left behind by the previous
    // test.
    CurrentColor = RgbColor{};
}

void TestSavedColorsWindow::cleanup() {
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestSavedColorsWindow::opensWithTheList() {
    frmDIruro& main = ShowMainWindow();
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#FFFFFF\r\n"));
    sColor& form = OpenSavedColorsWindow();
    QCOMPARE(form.windowTitle(), QStringLiteral("Saved Colors (%USERPROFILE%)"));
    // Equal cache keys show the window uses the same icon as the main window.
    QCOMPARE(form.windowIcon().cacheKey(), main.windowIcon().cacheKey());
    // The window offers no maximise button.
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(ShownColours(form), (QStringList{"#FF4500", "#FFFFFF"}));
    // The page shown is a real file on disk.
    QVERIFY(QFileInfo(form.PagePath()).isFile());
    // The page fills the width; Export and Import take a row below it.
    QCOMPARE(form.WebBrowser1->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(form.WebBrowser1->width(), form.width());
}

void TestSavedColorsWindow::withoutListOpensEmpty() {
    sColor& form = OpenSavedColorsWindow();
    QVERIFY(form.PagePath().isEmpty());
    // With no list, no page file is written at all.
    QVERIFY(!QFileInfo::exists(m_profile.RuntimePath() + "/tintel/tntmp.html"));
    QVERIFY(BrowserOf(form)->document()->isEmpty());
}

void TestSavedColorsWindow::swatchClickSetsCurrentColour() {
    frmDIruro& main = ShowMainWindow();
    const QByteArray list = "#FF4500\r\n#0080C0\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    sColor& form = OpenSavedColorsWindow();
    // A completed navigation would mean the swatch link was followed rather than handled; the
    // count must stay zero.
    QSignalSpy completed(form.WebBrowser1, &HtmlView::NavigateComplete2);

    // Row 2, column 1 is the second swatch, #0080C0, whose decimals 0, 128, 192 reach the main
    // window.
    ClickCell(BrowserOf(form), 2, 1);
    QCOMPARE(MainWindowDecimals(main), (QStringList{"0", "128", "192"}));
    QCOMPARE(CurrentColor, (RgbColor{0, 128, 192}));
    ClickCell(BrowserOf(form), 1, 1);
    QCOMPARE(MainWindowDecimals(main), (QStringList{"255", "69", "0"}));
    // The navigation was cancelled: same window, same page, same list.
    QCOMPARE(completed.count(), 0);
    QCOMPARE(SavedColorsWindow(), &form);
    QCOMPARE(ReadBytes(ListPath()), list);
}

void TestSavedColorsWindow::deleteMarkRemovesColourAndReopensInPlace() {
    ShowMainWindow();
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#FFFFFF\r\n#0080C0\r\n"));
    // Stored settings point elsewhere, so the later placement check proves the reload keeps where
    // the window was moved to, not the stored place.
    StoreSetting(SettingKey::tintelsleft, QStringLiteral("1500"));
    StoreSetting(SettingKey::tintelstop, QStringLiteral("900"));
    QPointer<sColor> first = &OpenSavedColorsWindow();
    first->Move(3000, 1200, 3300, 6000);
    const Placement placed = PlacementOf(*first);

    // Column 2 holds the delete mark, found by its X text; deleting row 2 drops #FFFFFF.
    ClickCell(BrowserOf(*first), 2, 2, QStringLiteral("X"));
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#FF4500\r\n#0080C0\r\n"));
    // The same window shows the new list where it was.
    QCOMPARE(SavedColorsWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(ShownColours(*first), (QStringList{"#FF4500", "#0080C0"}));
    QCOMPARE(PlacementOf(*first), placed);
}

void TestSavedColorsWindow::deletingLastColourClosesForGood() {
    ShowMainWindow();
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n"));
    sColor& form = OpenSavedColorsWindow();
    const QString page = form.PagePath();
    QVERIFY(QFileInfo::exists(page));

    // Deleting the only colour removes the list file and the page and unloads the window.
    ClickCell(BrowserOf(form), 1, 2, QStringLiteral("X"));
    QVERIFY(!QFileInfo::exists(ListPath()));
    QVERIFY(!QFileInfo::exists(page));
    QVERIFY(!IsFormLoaded(QStringLiteral("sColor")));
    // Runs pending events and deletes unloaded forms, then checks nothing queued loaded the window
    // again.
    QCoreApplication::processEvents();
    DeleteUnloadedForms();
    QVERIFY(!IsFormLoaded(QStringLiteral("sColor")));
}

// A short list is shown whole; Tab goes swatch, delete mark, next swatch, and
// Enter follows what it has reached.
void TestSavedColorsWindow::keyboardReachesSwatchesAndDeleteMarks() {
    frmDIruro& main = ShowMainWindow();
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#FFFFFF\r\n#0080C0\r\n"));
    sColor& form = OpenSavedColorsWindow();
    auto* browser = qobject_cast<PageBrowser*>(BrowserOf(form));
    QVERIFY(browser);
    browser->setFocus();

    // The first Tab reaches the first swatch cell; the next reaches its delete mark, a selected X
    // link rather than a cell, so currentCell is empty there.
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(browser->currentCell(), (CellKey{0, 1, 1}));
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(browser->currentCell(), std::nullopt);
    QCOMPARE(browser->textCursor().selectedText().trimmed(), QStringLiteral("X"));
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(browser->currentCell(), (CellKey{0, 2, 1}));
    // Down moves to the third row's swatch, and Enter picks #0080C0.
    QTest::keyClick(browser, Qt::Key_Down);
    QCOMPARE(browser->currentCell(), (CellKey{0, 3, 1}));
    QTest::keyClick(browser, Qt::Key_Return);
    // Lets any queued action from the key run before the check.
    QCoreApplication::processEvents();
    QCOMPARE(MainWindowDecimals(main), (QStringList{"0", "128", "192"}));

    // Backtab from the third swatch lands on the second row's delete mark, and Space activates it,
    // removing #FFFFFF.
    QTest::keyClick(browser, Qt::Key_Backtab);
    QCOMPARE(browser->currentCell(), std::nullopt);
    QCOMPARE(browser->textCursor().selectedText().trimmed(), QStringLiteral("X"));
    QTest::keyClick(browser, Qt::Key_Space);
    QCoreApplication::processEvents();
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#FF4500\r\n#0080C0\r\n"));
}

void TestSavedColorsWindow::clickQueuedBehindDeletionIsDropped() {
    frmDIruro& main = ShowMainWindow();
    CurrentColor = RgbColor{};
    // Shows black in the main window, so a swatch click that got through would visibly change the
    // decimals.
    main.doIt();
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#FFFFFF\r\n#0080C0\r\n"));
    QPointer<sColor> first = &OpenSavedColorsWindow();
    QTextBrowser* browser = BrowserOf(*first);
    // Both clicks land before the event loop runs the first one.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, CellPoint(browser, 1, 2, "X"));
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, CellPoint(browser, 3, 1));
    QCoreApplication::processEvents();

    QCOMPARE(ReadBytes(ListPath()), QByteArray("#FFFFFF\r\n#0080C0\r\n"));
    QCOMPARE(MainWindowDecimals(main), (QStringList{"0", "0", "0"}));
    sColor* second = SavedColorsWindow();
    QVERIFY(second);
    QCOMPARE(ShownColours(*second), (QStringList{"#FFFFFF", "#0080C0"}));
}

void TestSavedColorsWindow::longListKeepsItsPlace_data() {
    QTest::addColumn<bool>("byDelete");
    QTest::newRow("delete mark") << true;
    QTest::newRow("Save Current") << false;
}

// A long list is shown a screenful at a time; a reload keeps the scroll, and the
// row after a deleted one takes its place.
void TestSavedColorsWindow::longListKeepsItsPlace() {
    QFETCH(bool, byDelete);
    QByteArray list;
    // Builds 1000 distinct colours, each 97 above the last from 0x100000, so i = 1 gives #100061.
    // The list is long enough to be shown by LazyPageView a screenful at a time.
    for (int i = 0; i < 1000; ++i) {
        list += "#" + QByteArray::number(0x100000 + i * 97, 16).toUpper() + "\r\n";
    }
    QVERIFY(WriteBytes(ListPath(), list));
    QPointer<sColor> first = &OpenSavedColorsWindow();
    first->Move(1500, 900, 3300, 6000);
    const Placement placed = PlacementOf(*first);
    auto* view = first->findChild<LazyPageView*>();
    QVERIFY(view && view->isVisible());
    // Row 600, column 2 is a delete mark far down the list; its rect and the scroll offset are
    // recorded for comparison after the reload.
    const QRect deep = view->cellRect(600, 2);
    const QPoint scroll = first->WebBrowser1->ScrollPosition();
    // A positive offset makes the later scroll equality meaningful rather than trivially zero.
    QVERIFY(scroll.y() > 0);
    const QString deleted = view->cellText(600, 0);
    const QString next = view->cellText(601, 0);

    if (byDelete) {
        // Clicks 3 pixels inside the mark's left edge, at its vertical centre.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(deep.left() + 3, deep.center().y()));
        QCoreApplication::processEvents();
    } else {
        // A colour not yet in the list is appended at the end, so row 600 keeps its colour.
        CurrentColor = RgbColor{1, 2, 3};
        SaveCurrentColor();
    }

    sColor* second = SavedColorsWindow();
    QCOMPARE(second, first.data());
    QCOMPARE(PlacementOf(*second), placed);
    QCOMPARE(second->WebBrowser1->ScrollPosition(), scroll);
    auto* shown = second->findChild<LazyPageView*>();
    QVERIFY(shown);
    // 999 rows after deleting one, 1001 after appending one.
    QCOMPARE(shown->rowCount(), byDelete ? 999 : 1001);
    QCOMPARE(shown->cellRect(600, 2), deep); // in view already: no scrolling
    // After the delete, the row that followed moves up into row 600; after the save, row 600 still
    // holds the same colour.
    QCOMPARE(shown->cellText(600, 0), byDelete ? next : deleted);
}

void TestSavedColorsWindow::pageDirectoryDoesNotDecideTheLink_data() {
    QTest::addColumn<QString>("directoryName");
    // The page is written under a directory whose name contains del or #, so the action a click
    // takes must not depend on the page's path.
    QTest::newRow("del inside a name") << "model";
    QTest::newRow("del as a name") << "del";
    QTest::newRow("hash") << "a#b";
    QTest::newRow("hash then del") << "x#del";
}

void TestSavedColorsWindow::pageDirectoryDoesNotDecideTheLink() {
    QFETCH(QString, directoryName);
    QTemporaryDir parent;
    QVERIFY(QDir(parent.path()).mkdir(directoryName));
    const QString runtime = parent.filePath(directoryName);
    // Owner-only permissions, which Qt expects of XDG_RUNTIME_DIR.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Restores the variable when the test ends, even on failure, so later tests use their own
    // runtime path.
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });

    frmDIruro& main = ShowMainWindow();
    const QByteArray list = "#FF4500\r\n#0080C0\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    sColor& form = OpenSavedColorsWindow();
    QVERIFY(form.PagePath().startsWith(runtime + u'/'));
    QCOMPARE(ShownColours(form), (QStringList{"#FF4500", "#0080C0"}));

    // A swatch click deletes nothing, and a delete mark still deletes.
    ClickCell(BrowserOf(form), 2, 1);
    QCOMPARE(MainWindowDecimals(main), (QStringList{"0", "128", "192"}));
    QCOMPARE(ReadBytes(ListPath()), list);
    QCOMPARE(SavedColorsWindow(), &form);
    ClickCell(BrowserOf(form), 1, 2, QStringLiteral("X"));
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#0080C0\r\n"));
}

void TestSavedColorsWindow::deleteFailureIsShownAndChangesNothing() {
    FakeMsgBox boxes;
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#FFFFFF\r\n"));
    sColor& form = OpenSavedColorsWindow();
    // The list becomes unreadable while the window shows it.
    QVERIFY(QFile::remove(ListPath()));
    QVERIFY(QDir().mkdir(ListPath()));
    // Removes that directory when the test ends so it does not outlast the test.
    const auto restore = qScopeGuard([&] { QDir().rmdir(ListPath()); });

    ClickCell(BrowserOf(form), 1, 2, QStringLiteral("X"));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].icon, MsgBox::Icon::Critical);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Tintel"));
    QVERIFY(boxes.shown[0].text.contains(ListPath()));
    QCOMPARE(SavedColorsWindow(), &form);
    // Nothing was written in the list's place.
    QVERIFY(QFileInfo(ListPath()).isDir());
}

void TestSavedColorsWindow::pageFailureIsShownAndWindowOpensEmpty() {
    FakeMsgBox boxes;
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n"));
    const QString page = m_profile.RuntimePath() + "/tintel/tntmp.html";
    // A directory at the page's path makes writing the page fail; the window still opens, but
    // empty.
    QVERIFY(QDir().mkpath(page));
    const auto restore = qScopeGuard([&] { QDir().rmdir(page); });

    sColor& form = OpenSavedColorsWindow();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].icon, MsgBox::Icon::Critical);
    QVERIFY(!boxes.shown[0].text.isEmpty());
    QVERIFY(form.isVisible());
    QVERIFY(BrowserOf(form)->document()->isEmpty());
}

void TestSavedColorsWindow::firstSaveCreatesTheList() {
    CurrentColor = RgbColor{255, 255, 255};
    SaveCurrentColor();
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#FFFFFF\r\n"));
    CurrentColor = RgbColor{255, 69, 0};
    SaveCurrentColor();
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#FFFFFF\r\n#FF4500\r\n"));
    // Nothing opened a window.
    QCOMPARE(Forms::Count(), 0);
}

void TestSavedColorsWindow::duplicateSaveOnlyTellsSo() {
    FakeMsgBox boxes;
    const QByteArray list = "#FFFFFF\r\n#FF4500\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    sColor& form = OpenSavedColorsWindow();
    CurrentColor = RgbColor{255, 69, 0};

    // #FF4500 is already listed, so only an information box appears, and the list and the window
    // stay as they were.
    SaveCurrentColor();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].icon, MsgBox::Icon::Information);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Current color already exist!"));
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Tintel"));
    QCOMPARE(ReadBytes(ListPath()), list);
    QCOMPARE(SavedColorsWindow(), &form);
}

void TestSavedColorsWindow::saveReloadsOpenWindow() {
    QVERIFY(WriteBytes(ListPath(), "#FFFFFF\r\n"));
    QPointer<sColor> first = &OpenSavedColorsWindow();
    first->Move(1500, 1500, 3300, 5400);
    const Placement placed = PlacementOf(*first);
    CurrentColor = RgbColor{0, 128, 192};

    SaveCurrentColor();
    sColor* second = SavedColorsWindow();
    QCOMPARE(second, first.data());
    QVERIFY(second->isVisible());
    QCOMPARE(ShownColours(*second), (QStringList{"#FFFFFF", "#0080C0"}));
    QCOMPARE(PlacementOf(*second), placed);
}

void TestSavedColorsWindow::saveFailureIsShown_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("no profile") << "no profile";
    QTest::newRow("missing profile directory") << "missing directory";
    QTest::newRow("list is a directory") << "directory";
}

void TestSavedColorsWindow::saveFailureIsShown() {
    QFETCH(QString, failure);
    FakeMsgBox boxes;
    const QByteArray home = qgetenv("HOME");
    const QByteArray profile = qgetenv("USERPROFILE");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("USERPROFILE", profile);
        // rmdir removes only an empty directory and fails quietly where none was made.
        QDir().rmdir(ListPath());
    });
    if (failure == u"no profile") {
        // With neither variable set, there is no profile to write to.
        qunsetenv("HOME");
        qunsetenv("USERPROFILE");
    } else if (failure == u"missing directory") {
        // USERPROFILE points at a path that does not exist.
        qputenv("USERPROFILE", m_profile.Path("missing").toLocal8Bit());
    } else {
        QVERIFY(QDir().mkdir(ListPath()));
    }
    CurrentColor = RgbColor{255, 255, 255};

    SaveCurrentColor();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].icon, MsgBox::Icon::Critical);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Tintel"));
    QVERIFY(!boxes.shown[0].text.isEmpty());
    // The failed save must not create the missing profile directory.
    QVERIFY(!QFileInfo::exists(m_profile.Path("missing")));
}

void TestSavedColorsWindow::defaultGeometryOnEmptyStore() {
    sColor& form = Forms::Get<sColor>();
    // Half the 16200-twip screen less 500 from the top, and as high.
    QCOMPARE(form.Left(), 0.0);
    QCOMPARE(form.Top(), OnPixels(7600));
    QCOMPARE(form.Width(), 3015.0);
    QCOMPARE(form.Height(), OnPixels(7600));
}

void TestSavedColorsWindow::closeRemovesPageAndStoresGeometry() {
    QVERIFY(WriteBytes(ListPath(), "#FFFFFF\r\n"));
    sColor& form = OpenSavedColorsWindow();
    const QString page = form.PagePath();
    QVERIFY(QFileInfo::exists(page));
    // These values come back unchanged as the four stored settings on close.
    form.Move(450, 600, 3300, 4500);

    form.close();
    QVERIFY(!IsFormLoaded(QStringLiteral("sColor")));
    QVERIFY(!QFileInfo::exists(page));
    QCOMPARE(ReadSetting(SettingKey::tintelsleft), QStringLiteral("450"));
    QCOMPARE(ReadSetting(SettingKey::tintelstop), QStringLiteral("600"));
    QCOMPARE(ReadSetting(SettingKey::tintelsw), QStringLiteral("3300"));
    QCOMPARE(ReadSetting(SettingKey::tintelsh), QStringLiteral("4500"));
}

void TestSavedColorsWindow::minimisedCloseStoresNothing() {
    QVERIFY(WriteBytes(ListPath(), "#FFFFFF\r\n"));
    sColor& form = OpenSavedColorsWindow();
    const QString page = form.PagePath();
    // Minimised, the window stores no geometry, but its page is still deleted.
    form.showMinimized();
    Forms::Unload(&form);
    QVERIFY(!QFileInfo::exists(page));
    QVERIFY(!IsStored(SettingKey::tintelsleft));
    QVERIFY(!IsStored(SettingKey::tintelstop));
    QVERIFY(!IsStored(SettingKey::tintelsw));
    QVERIFY(!IsStored(SettingKey::tintelsh));
}

QTEST_MAIN(TestSavedColorsWindow)
#include "test_saved_colors_window.moc"
