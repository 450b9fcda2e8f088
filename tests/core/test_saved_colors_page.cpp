/*
 * Checks how a saved-colour list becomes an HTML page and where that page is written.
 * BuildSavedColorsPageText turns the list's bytes into page bytes, one table row per line.
 * BuildSavedColorsPageFile reads the list file, writes the page under a per-user tintel directory
 * and can hand back a PreparedPage, and RemoveSavedColorsPage deletes the page.
 * PrepareSavedColorsPage is a shortcut that must agree with building the page and then scanning it
 * through DecodePageBytes and PreparePage. Each test runs in a fresh temporary root that HOME and
 * the XDG variables point at, so every list, directory and page the code touches lives there and
 * is removed in cleanup.
 */
#include "core/SavedColorsPage.h"

#include "core/SavedColors.h"
#include "tests/core/CollectionsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first cell of every row: the line the row was made from.
QStringList RowTexts(const QByteArray& page) {
    // The pattern captures only rows whose first cell is directly followed by a link opening, so
    // other table rows on the page are not counted; the page is read as Latin-1, one character per
    // byte.
    static const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><a href="));
    QStringList texts;
    auto it = row.globalMatch(QString::fromLatin1(page));
    while (it.hasNext()) {
        texts << it.next().captured(1);
    }
    return texts;
}

// Uses lstat so a symbolic link reports its own mode rather than its target's; masking with 07777
// keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, and -1 means
// the path could not be examined.
int Mode(const QString& path) {
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return int(info.st_mode & 07777);
}

bool MakeDirectory(const QString& path, int mode) {
    const QByteArray name = QFile::encodeName(path);
    // mkdir's mode is reduced by the process umask, so the directory is created owner-only and
    // then chmod sets the exact requested bits, e.g. 0755 for a directory meant to be open to
    // others.
    return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), mode_t(mode)) == 0;
}

} // namespace

class TestSavedColorsPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageMatchesTheGoldenFile();
    void linesAsTextModeReadsThem_data();
    void linesAsTextModeReadsThem();
    void pagePreparedFromTheLinesIsTheScannedPage_data();
    void pagePreparedFromTheLinesIsTheScannedPage();

    void pageDirectory_data();
    void pageDirectory();
    void refusesADirectoryOfAnotherUser();
    void writeReplacesALinkInsteadOfFollowingIt();
    void noListWritesNoPage();
    void listOfAnyLengthIsWrittenAndPrepared_data();
    void listOfAnyLengthIsWrittenAndPrepared();

private:
    QString root() const { return m_root->path(); }
    // Owns the per-test root directory; init recreates it so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_root;
    // Holds the environment changes made in init until cleanup resets it.
    std::unique_ptr<EnvGuard> m_env;
};

void TestSavedColorsPage::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The runtime directory is made owner-only because the pageDirectory rows show the code takes
    // it only when it is closed to others.
    QVERIFY(MakeDirectory(root() + QStringLiteral("/run"), 0700));
    m_env = std::make_unique<EnvGuard>();
    // Every location the code may derive from the environment points inside the root; the cache
    // directory is not created here, and the fallback rows expect the code to make cache/tintel
    // itself with mode 0700.
    m_env->set("USERPROFILE", root());
    m_env->set("HOME", root());
    m_env->set("XDG_RUNTIME_DIR", root() + QStringLiteral("/run"));
    m_env->set("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
}

void TestSavedColorsPage::cleanup() {
    // Resets in the reverse order of creation: the environment guard first, then the directory its
    // variables name.
    m_env.reset();
    m_root.reset();
}

void TestSavedColorsPage::pageMatchesTheGoldenFile() {
    const QByteArray golden =
        ReadBytes(QStringLiteral(TINTEL_TEST_DATA "/collections/saved_page_golden.html")).value();
    // The CR LF list of two colours must give the golden bytes exactly, so any change to the
    // page's markup shows here.
    QCOMPARE(BuildSavedColorsPageText("#FF4500\r\n#FFFFFF\r\n"), golden);

    // The same through the list file and the page file.
    QVERIFY(WriteBytes(root() + QStringLiteral("/SavedColors.ini"), "#FF4500\r\n#FFFFFF\r\n"));
    const SavedColorsPageResult result = BuildSavedColorsPageFile();
    QCOMPARE(int(result.status), int(SavedColorsPageResult::Written));
    // The runtime directory from XDG_RUNTIME_DIR is owner-only and so usable, and the page lands
    // in its tintel subdirectory.
    QCOMPARE(result.pagePath, root() + QStringLiteral("/run/tintel/tntmp.html"));
    QCOMPARE(ReadBytes(result.pagePath).value(), golden);

    // Removal succeeds when the page exists and again when it is already gone, so callers need not
    // check first.
    QVERIFY(RemoveSavedColorsPage());
    QVERIFY(!QFileInfo::exists(result.pagePath));
    QVERIFY(RemoveSavedColorsPage());
}

void TestSavedColorsPage::linesAsTextModeReadsThem_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("rows");
    // Each row gives the raw list bytes and the first-cell texts expected, in order.
    const QStringList two{"#A", "#B"};
    QTest::newRow("CR LF") << QByteArray("#A\r\n#B\r\n") << two;
    QTest::newRow("LF") << QByteArray("#A\n#B\n") << two;
    // CR LF, lone LF and lone CR each end one line, and a final line without an end still makes a
    // row.
    QTest::newRow("CR") << QByteArray("#A\r#B\r") << two;
    QTest::newRow("no end after the last line") << QByteArray("#A\r\n#B") << two;
    QTest::newRow("empty line gives a row")
        << QByteArray("#A\r\n\r\n#B\r\n") << QStringList{"#A", "", "#B"};
    // LF followed by CR is not one end as CR LF is: it ends one line and then an empty one, giving
    // an empty middle row.
    QTest::newRow("LF then CR is two ends")
        << QByteArray("#A\n\r#B") << QStringList{"#A", "", "#B"};
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
    // No bytes gives no rows, while a lone CR LF gives one empty row.
    QTest::newRow("0 bytes") << QByteArray() << QStringList{};
}

void TestSavedColorsPage::linesAsTextModeReadsThem() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, rows);
    const QByteArray page = BuildSavedColorsPageText(list);
    QCOMPARE(RowTexts(page), rows);
    // Head and tail frame the rows whatever their count, including none, and the page ends with
    // the tail and one CR LF.
    QVERIFY(page.startsWith(SavedColorsPageHead()));
    QVERIFY(page.endsWith(SavedColorsPageTail() + "\r\n"));
}

void TestSavedColorsPage::pagePreparedFromTheLinesIsTheScannedPage_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("madeFromLines");
    // Rows marked true must take the shortcut; rows marked false must be refused, leaving the
    // caller to scan the page.
    QTest::newRow("one colour") << QByteArray("#3A7BD5\r\n") << true;
    QTest::newRow("several, last line unended")
        << QByteArray("#3A7BD5\r\n#ff0000\r\n#000000") << true;
    QTest::newRow("lone LF and CR ends") << QByteArray("#112233\n#445566\r#778899\r\n") << true;
    // The shortcut does not check that a line is a valid colour: short or named values still
    // qualify.
    QTest::newRow("a word the program never wrote") << QByteArray("#12\r\nred\r\n") << true;
    QTest::newRow("empty file") << QByteArray() << false;
    // Empty files, empty lines, markup or entity characters, blanks inside a line and non-ASCII
    // bytes are refused.
    QTest::newRow("an empty line") << QByteArray("#112233\r\n\r\n#445566\r\n") << false;
    QTest::newRow("markup") << QByteArray("#112233\r\n<b>#445566\r\n") << false;
    QTest::newRow("entity") << QByteArray("#112233&amp;\r\n") << false;
    QTest::newRow("blank inside") << QByteArray("#11 2233\r\n") << false;
    QTest::newRow("not ASCII") << QByteArray("#11\xC3\xA9" "2233\r\n") << false;
}

// The fast way must give what the view would get by scanning the page file.
void TestSavedColorsPage::pagePreparedFromTheLinesIsTheScannedPage() {
    QFETCH(QByteArray, file);
    QFETCH(bool, madeFromLines);
    const std::optional<PreparedPage> made = PrepareSavedColorsPage(file);
    // A refusal is only checked for being a refusal; the comparisons below need both paths.
    QCOMPARE(made.has_value(), madeFromLines);
    if (!made)
        return;
    // The reference result: build the page bytes, decode them and prepare them by scanning.
    const PreparedPage scanned = PreparePage(DecodePageBytes(BuildSavedColorsPageText(file)));
    QCOMPARE(made->html, scanned.html);
    QCOMPARE(AllLinkedCells(*made), scanned.linkedCells);
    // Both paths must find the plain row layout; the checks that follow compare it field by field.
    QVERIFY(made->plainRows && scanned.plainRows);
    const PlainRows& rows = *made->plainRows;
    QCOMPARE(rows.begin, scanned.plainRows->begin);
    QCOMPARE(rows.end, scanned.plainRows->end);
    QCOMPARE(rows.rowBegins, scanned.plainRows->rowBegins);
    QCOMPARE(rows.headRows, scanned.plainRows->headRows);
    QCOMPARE(rows.columns, scanned.plainRows->columns);
    QStringList texts;
    // Cell texts of the scanned html, cut row by row with the shortcut's own row bounds, so
    // rowBegins and rowEnd are checked against the real markup.
    for (qsizetype row = 0; row < rows.rowBegins.size(); ++row) {
        texts += PlainRowCellTexts(QStringView(scanned.html)
                                       .sliced(rows.rowBegins[row],
                                               rows.rowEnd(row) - rows.rowBegins[row]));
    }
    QStringList madeTexts;
    // The shortcut's cell spans are resolved against its own html; the html was already shown
    // equal above, which makes the two text lists comparable.
    for (const TextSpan& span : rows.cellTexts)
        madeTexts << rows.textOf(made->html, span).toString();
    QCOMPARE(madeTexts, texts);
    // The swatch's colour, as its style writes it, is the row's value.
    QCOMPARE(rows.backgrounds.size(), rows.rowBegins.size());
    for (qsizetype row = 0; row < rows.rowBegins.size(); ++row) {
        const TextSpan colour = rows.backgrounds[row];
        // Each background span must start right after a background-color: declaration and hold the
        // row's first cell text, e.g. #3A7BD5 for the one-colour row.
        QVERIFY(QStringView(made->html).first(colour.at).endsWith(u"background-color:"));
        QCOMPARE(rows.textOf(made->html, colour), rows.cellText(made->html, row, 0));
    }
}

void TestSavedColorsPage::pageDirectory_data() {
    QTest::addColumn<QString>("setup");
    // An empty expected marks a refusal: no directory, no page and an error naming tintel.
    QTest::addColumn<QString>("expected"); // relative to the root; "" when refused
    QTest::newRow("runtime directory") << ""
                                       << "run/tintel";
    // Without a usable runtime directory the page falls back to tintel under XDG_CACHE_HOME.
    QTest::newRow("no runtime directory") << "unsetRuntime"
                                          << "cache/tintel";
    QTest::newRow("runtime directory open to others") << "openRuntime"
                                                      << "cache/tintel";
    // A relative runtime path is not used, even though from the current directory it names the
    // root's own run directory.
    QTest::newRow("relative runtime directory") << "relativeRuntime"
                                                << "cache/tintel";
    // An existing tintel entry that is open to others, a symbolic link or a plain file is refused
    // outright, with no fallback to the cache.
    QTest::newRow("tintel open to others") << "openTintel"
                                           << "";
    QTest::newRow("tintel is a link") << "linkedTintel"
                                      << "";
    QTest::newRow("tintel is a file") << "fileTintel"
                                      << "";
}

void TestSavedColorsPage::pageDirectory() {
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    const QString run = root() + QStringLiteral("/run");
    if (setup == u"unsetRuntime") {
        m_env->unset("XDG_RUNTIME_DIR");
    } else if (setup == u"openRuntime") {
        // Replaces the owner-only mode of the runtime directory with 0755.
        QVERIFY(::chmod(QFile::encodeName(run).constData(), 0755) == 0);
    } else if (setup == u"relativeRuntime") {
        m_env->set("XDG_RUNTIME_DIR", QStringLiteral("run"));
        // With the current directory at the root, "run" resolves to the same owner-only directory
        // the first row accepts, so only the path being relative decides.
        QVERIFY(QDir::setCurrent(root()));
    } else if (setup == u"openTintel") {
        QVERIFY(MakeDirectory(run + QStringLiteral("/tintel"), 0755));
    } else if (setup == u"linkedTintel") {
        QVERIFY(MakeDirectory(root() + QStringLiteral("/elsewhere"), 0700));
        // The link target is owner-only, so the refusal comes from the link itself.
        QVERIFY(
            QFile::link(root() + QStringLiteral("/elsewhere"), run + QStringLiteral("/tintel")));
    } else if (setup == u"fileTintel") {
        QVERIFY(WriteBytes(run + QStringLiteral("/tintel"), "x"));
    }

    QString error;
    // Both calls run under the same setup, and the checks below expect WriteSavedColorsPage to
    // reach the same decision as SavedColorsPageDirectory.
    const auto directory = SavedColorsPageDirectory(&error);
    QString pagePath;
    const bool written = WriteSavedColorsPage("page", &pagePath, &error);
    // Leaves the root before any check can end the test early, so cleanup never deletes the
    // current directory.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));

    if (expected.isEmpty()) {
        QVERIFY(!directory);
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("tintel")), qPrintable(error));
        // A refused link must not have been followed to write the page into its target.
        QVERIFY(!QFileInfo::exists(root() + QStringLiteral("/elsewhere/tntmp.html")));
        return;
    }
    QVERIFY2(directory, qPrintable(error));
    QCOMPARE(*directory, root() + u'/' + expected);
    // The chosen directory is owner-only, including one the code had to create in the cache, since
    // the root starts with no cache directory.
    QCOMPARE(Mode(*directory), 0700);
    QVERIFY(written);
    QCOMPARE(pagePath, *directory + QStringLiteral("/tntmp.html"));
    // The page holds exactly the bytes passed, with nothing added.
    QCOMPARE(ReadBytes(pagePath).value(), QByteArray("page"));
}

void TestSavedColorsPage::refusesADirectoryOfAnotherUser() {
    if (::geteuid() != 0) {
        // Changing a directory's owner needs root privileges, so other users skip this test.
        QSKIP("only root can hand a directory to another user");
    }
    const QString tintel = root() + QStringLiteral("/run/tintel");
    QVERIFY(MakeDirectory(tintel, 0700));
    // The directory stays 0700 and only its owner changes, so ownership alone must cause the
    // refusal.
    QVERIFY(::chown(QFile::encodeName(tintel).constData(), 65534, 65534) == 0);
    QString error;
    QVERIFY(!SavedColorsPageDirectory(&error));
    // The error must say why the directory is refused, not only which path.
    QVERIFY2(error.contains(QStringLiteral("another user")), qPrintable(error));
}

void TestSavedColorsPage::writeReplacesALinkInsteadOfFollowingIt() {
    QString error;
    // This first call creates the tintel directory, so the link can be placed inside it.
    const auto directory = SavedColorsPageDirectory(&error);
    QVERIFY2(directory, qPrintable(error));
    const QString victim = root() + QStringLiteral("/victim");
    QVERIFY(WriteBytes(victim, "keep me"));
    const QString page = *directory + QStringLiteral("/tntmp.html");
    // A link at the page's own name, pointing at a file outside the directory.
    QVERIFY(QFile::link(victim, page));

    QString pagePath;
    QVERIFY2(WriteSavedColorsPage("page", &pagePath, &error), qPrintable(error));
    // The link's target keeps its bytes: the write put a new file in place of the link.
    QCOMPARE(ReadBytes(victim).value(), QByteArray("keep me"));
    QVERIFY(!QFileInfo(page).isSymLink());
    QCOMPARE(ReadBytes(page).value(), QByteArray("page"));

    QVERIFY(QFile::remove(page));
    // The same link again, now for removal.
    QVERIFY(QFile::link(victim, page));
    // Removal deletes the link itself, not the file it points at.
    QVERIFY(RemoveSavedColorsPage());
    QVERIFY(!QFileInfo(page).isSymLink());
    QCOMPARE(ReadBytes(victim).value(), QByteArray("keep me"));
}

void TestSavedColorsPage::noListWritesNoPage() {
    const SavedColorsPageResult result = BuildSavedColorsPageFile();
    // The fresh root has no list file, which gives NoList and no page.
    QCOMPARE(int(result.status), int(SavedColorsPageResult::NoList));
    QVERIFY(!QFileInfo::exists(root() + QStringLiteral("/run/tintel/tntmp.html")));
}

void TestSavedColorsPage::listOfAnyLengthIsWrittenAndPrepared_data() {
    QTest::addColumn<int>("colours");
    QTest::newRow("a few") << 3;
    QTest::newRow("thousands: written beside the preparation") << 5000;
}

void TestSavedColorsPage::listOfAnyLengthIsWrittenAndPrepared() {
    QFETCH(int, colours);
    QByteArray list;
    for (int i = 0; i < colours; ++i)
        list += "#" + QByteArray::number(0x100000 + i * 37, 16).toUpper() + "\r\n";
    QVERIFY(WriteBytes(SavedColorsFile(), list));

    const SavedColorsPageResult result = BuildSavedColorsPageFile();
    QCOMPARE(int(result.status), int(SavedColorsPageResult::Written));
    // The file path must produce the same bytes as the text builder for the same list.
    QCOMPARE(ReadBytes(result.pagePath).value(), BuildSavedColorsPageText(list));
    QVERIFY(result.prepared);
    // The prepared result comes with the written page and holds one row per colour line.
    QCOMPARE(result.prepared->plainRows->rowBegins.size(), colours);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSavedColorsPage)
#include "test_saved_colors_page.moc"
