/*
 * Drives the saved-colours window's Export and Import buttons end to end. Each test writes a
 * colour list into a temporary profile, opens the window, and installs a file dialog that answers
 * with a chosen path. It then clicks a button and checks the list file, any written palette, the
 * message boxes collected by FakeMsgBox and which window is open. init clears the profile and the
 * collected messages and switches to English before every test, and cleanup fails if any form is
 * left loaded, so each test starts from the same state. Data-driven cases cover both languages,
 * both buttons and several kinds of refused import file.
 */
#include "tests/collections/SavedColorsTestSupport.h"

#include "collections/PaletteFileDialog.h"
#include "core/Language.h"

#include <QPointer>
#include <QPushButton>

namespace {

// Answers the file dialog with a path set beforehand; an empty one cancels.
class FakePaletteFileDialog final : public PaletteFileDialog {
public:
    // The answer is kept once and returned for export and import alike, so one fake serves either
    // button.
    explicit FakePaletteFileDialog(QString answer) : m_answer(std::move(answer)) {}
    QString ExportPath(QWidget*) override { return m_answer; }
    QString ImportPath(QWidget*) override { return m_answer; }

private:
    QString m_answer;
};

// Looks the button up by object name, so it yields null when the form has no child of that name.
QPushButton* Button(const sColor& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Clicks the button with the dialog answering `path`.
void ClickWithFile(sColor& form, const char* button, const QString& path) {
    // The fake is installed before the click so that this click's path comes from it; the form
    // receives it as a unique_ptr.
    form.SetPaletteFileDialog(std::make_unique<FakePaletteFileDialog>(path));
    QTest::mouseClick(Button(form, button), Qt::LeftButton);
}

// Truncates the form's fractional Left/Top/Width/Height to ints so placements compare as a QRect;
// values differing only below one unit compare equal.
QRect PlacementOf(const Form& form) {
    return QRect(int(form.Left()), int(form.Top()), int(form.Width()), int(form.Height()));
}

} // namespace

class TestSavedColorsPalettes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsSitBelowThePage_data();
    void buttonsSitBelowThePage();
    void exportWritesTheChosenFile();
    void cancelDoesNothing_data();
    void cancelDoesNothing();
    void exportFailureIsShown();
    void importAddsColoursSaysHowManyAndReloadsInPlace();
    void importOfNoNewColourOnlySaysSo();
    void refusedImportIsShownAndChangesNothing_data();
    void refusedImportIsShownAndChangesNothing();

private:
    // The list file sits in the temporary profile, so init's Clear removes it before every test.
    QString ListPath() const { return m_profile.Path(QStringLiteral("SavedColors.ini")); }
    QString FilePath(const QString& name) const { return m_files.filePath(name); }

    TemporaryProfile m_profile;
    // Export targets and import sources are written here; init does not clear it, so files can
    // remain from earlier tests.
    QTemporaryDir m_files;
    // Collects the message boxes shown; init empties it so each test counts only its own boxes.
    FakeMsgBox m_messages;
};

void TestSavedColorsPalettes::initTestCase() {
    QVERIFY(m_profile.IsValid());
    QVERIFY(m_files.isValid());
}

void TestSavedColorsPalettes::init() {
    m_profile.Clear();
    m_messages.shown.clear();
    // The message texts checked below are English; the language test sets its own value.
    UseEnglish = true;
}

void TestSavedColorsPalettes::cleanup() {
    // A test that leaves a form loaded fails here, so no window carries over into the next test.
    QCOMPARE(UnloadEveryForm(), 0);
}

void TestSavedColorsPalettes::buttonsSitBelowThePage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("exportText");
    QTest::addColumn<QString>("importText");
    QTest::newRow("English") << true << "Export…"
                             << "Import…";
    QTest::newRow("Russian") << false << "Экспорт…"
                             << "Импорт…";
}

void TestSavedColorsPalettes::buttonsSitBelowThePage() {
    QFETCH(bool, english);
    QFETCH(QString, exportText);
    QFETCH(QString, importText);
    UseEnglish = english;
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n"));
    sColor& form = OpenSavedColorsWindow();
    QPushButton* cmdExport = Button(form, "cmdExport");
    QPushButton* cmdImport = Button(form, "cmdImport");
    QVERIFY(cmdExport && cmdImport);
    QCOMPARE(cmdExport->text(), exportText);
    QCOMPARE(cmdImport->text(), importText);

    // Checks the layout at the opening size and at a small and a large size. The page must fill
    // the width from the top down to the button row, and that row must take the full width and the
    // rest of the height, never less than a button's preferred height.
    for (const QSize size : {form.size(), QSize(150, 200), QSize(400, 700)}) {
        form.resize(size);
        const QRect buttonRow = cmdExport->parentWidget()->geometry();
        QCOMPARE(form.WebBrowser1->geometry(), QRect(0, 0, form.width(), buttonRow.top()));
        QCOMPARE(buttonRow,
                 QRect(0, buttonRow.top(), form.width(), form.height() - buttonRow.top()));
        QVERIFY(buttonRow.height() >= cmdExport->sizeHint().height());
    }
}

void TestSavedColorsPalettes::exportWritesTheChosenFile() {
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n#0080C0\r\n"));
    sColor& form = OpenSavedColorsWindow();
    const QString path = FilePath(QStringLiteral("web.css"));
    ClickWithFile(form, "cmdExport", path);
    // value_or turns an unwritten file into text that cannot match. Each saved colour becomes a
    // numbered property in list order, so the second entry, #0080C0, is --tintel-2.
    QCOMPARE(ReadBytes(path).value_or("not written"),
             QByteArray(":root {\n  --tintel-1: #FF4500;\n  --tintel-2: #0080C0;\n}\n"));
    QVERIFY(m_messages.shown.isEmpty());
    // Export leaves the same window open.
    QCOMPARE(SavedColorsWindow(), &form);
}

void TestSavedColorsPalettes::cancelDoesNothing_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("export") << QByteArray("cmdExport");
    QTest::newRow("import") << QByteArray("cmdImport");
}

void TestSavedColorsPalettes::cancelDoesNothing() {
    QFETCH(QByteArray, button);
    const QByteArray list = "#FF4500\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    // Lists the directory so the test can show that the cancelled click created no file there.
    const auto files = [this] {
        return QDir(m_files.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    };
    const QStringList filesBefore = files();
    sColor& form = OpenSavedColorsWindow();
    // An empty path is the fake dialog's cancel answer.
    ClickWithFile(form, button.constData(), QString());
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(SavedColorsWindow(), &form);
    QCOMPARE(ReadBytes(ListPath()), list);
    QCOMPARE(files(), filesBefore);
}

void TestSavedColorsPalettes::exportFailureIsShown() {
    QVERIFY(WriteBytes(ListPath(), "#FF4500\r\n"));
    sColor& form = OpenSavedColorsWindow();
    // The subdirectory does not exist, so the write fails and the critical box carries the
    // system's error text.
    ClickWithFile(form, "cmdExport", FilePath(QStringLiteral("missing/p.gpl")));
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MsgBox::Icon::Critical);
    QVERIFY2(m_messages.shown[0].text.contains(QStringLiteral("No such file or directory")),
             qPrintable(m_messages.shown[0].text));
}

void TestSavedColorsPalettes::importAddsColoursSaysHowManyAndReloadsInPlace() {
    ShowMainWindow();
    QVERIFY(WriteBytes(ListPath(), "#DAA520\r\n"));
    // QPointer turns null if the window is deleted, so comparing it with the window found
    // afterwards shows whether the import reused the window or replaced it.
    QPointer<sColor> first = &OpenSavedColorsWindow();
    first->Move(3000, 1200, 3300, 6000);
    const QRect placed = PlacementOf(*first);

    // The file's colours are appended after the existing #DAA520; the message counts 3 added and 2
    // skipped.
    ClickWithFile(*first, "cmdImport", QStringLiteral(TINTEL_TEST_DATA "/palettes/autumn.gpl"));
    QCOMPARE(ReadBytes(ListPath()), QByteArray("#DAA520\r\n#FF4500\r\n#8B4513\r\n#000000\r\n"));
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MsgBox::Icon::Information);
    QCOMPARE(m_messages.shown[0].text,
             QStringLiteral("Colours added: 3. Skipped: 2 (already in the list or repeated in "
                            "the file)."));
    sColor* second = SavedColorsWindow();
    QCOMPARE(second, first.data());
    QVERIFY(second->isVisible());
    QCOMPARE(ShownColours(*second), (QStringList{"#DAA520", "#FF4500", "#8B4513", "#000000"}));
    // The reload keeps the position and size set by Move before the import.
    QCOMPARE(PlacementOf(*second), placed);
}

void TestSavedColorsPalettes::importOfNoNewColourOnlySaysSo() {
    const QByteArray list = "#FF0000\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    const QString path = FilePath(QStringLiteral("reds.txt"));
    // Both lines name the colour already saved, one in lower case without a hash, so both are
    // skipped: the list is unchanged and the message reads 0 added, 2 skipped.
    QVERIFY(WriteBytes(path, "ff0000\n#FF0000\n"));
    sColor& form = OpenSavedColorsWindow();
    ClickWithFile(form, "cmdImport", path);
    QCOMPARE(ReadBytes(ListPath()), list);
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown[0].text.startsWith(QStringLiteral("Colours added: 0. Skipped: 2")));
    QCOMPARE(SavedColorsWindow(), &form);
}

void TestSavedColorsPalettes::refusedImportIsShownAndChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a directory of that name
    QTest::addColumn<QString>("says");
    QTest::newRow("gpl without header")
        << "a.gpl" << QByteArray("Name: x\n1 2 3\n") << "is not a GIMP palette";
    QTest::newRow("300 0 0") << "b.gpl" << QByteArray("GIMP Palette\n1 2 3\n300 0 0\n")
                             << "line 3 is neither a colour";
    QTest::newRow("directory") << "c.gpl" << QByteArray() << "is not a regular file";
}

void TestSavedColorsPalettes::refusedImportIsShownAndChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    // The list ends without a line break, so the byte comparison afterwards also catches a rewrite
    // that changes only the final line ending.
    const QByteArray list = "#FF0000\r\n#abcdef";
    QVERIFY(WriteBytes(ListPath(), list));
    const QString path = FilePath(name);
    // An empty bytes column means the path is created as a directory instead of a file.
    QVERIFY(bytes.isEmpty() ? QDir().mkpath(path) : WriteBytes(path, bytes));
    sColor& form = OpenSavedColorsWindow();

    ClickWithFile(form, "cmdImport", path);
    QCOMPARE(ReadBytes(ListPath()), list);
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MsgBox::Icon::Critical);
    QVERIFY2(m_messages.shown[0].text.contains(says), qPrintable(m_messages.shown[0].text));
    // The message must name the refused file's path as well as the reason.
    QVERIFY2(m_messages.shown[0].text.contains(path), qPrintable(m_messages.shown[0].text));
    QCOMPARE(SavedColorsWindow(), &form);
}

QTEST_MAIN(TestSavedColorsPalettes)
#include "test_saved_colors_palettes.moc"
