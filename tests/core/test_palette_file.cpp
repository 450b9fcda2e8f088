/*
 * Tests for reading and writing palette files and for moving colours between them and the saved
 * colours list. ReadPaletteText is checked on raw bytes, and ReadPaletteFile on files it must
 * refuse before reading. WritePaletteFile is checked for the format chosen by the file suffix.
 * ExportSavedColors and ImportPaletteIntoSavedColors then run against SavedColors.ini in a
 * TemporaryProfile, which init empties before every test, while exported and hand-made palettes go
 * to m_files. UseEnglish is set once, so message texts can be compared word for word.
 */
#include "core/PaletteFile.h"

#include "core/Language.h"
#include "core/SavedColors.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <sys/stat.h>

// Lets the Status enum be a QTest data column and be printed by QCOMPARE.
Q_DECLARE_METATYPE(PaletteReadResult::Status)

namespace {

using Colors = QList<RgbColor>;

// The same three colours appear in every export row. kThreeAsGpl is their expected GIMP form: a
// header, each channel right-aligned in three places, a tab, then the hex line as the name.
const Colors kThree = {{0x12, 0x34, 0x56}, {255, 255, 255}, {0, 7, 80}};
const QByteArray kThreeAsGpl = "GIMP Palette\nName: Tintel\nColumns: 8\n#\n"
                               " 18  52  86\t#123456\n255 255 255\t#FFFFFF\n  0   7  80\t#000750\n";

} // namespace

// Found by QCOMPARE of colour lists.
char* toString(const RgbColor& color) {
    // Prints a colour as its saved list line, such as "#123456". The returned string is allocated
    // by QTest::toString, which the framework frees after printing it.
    return QTest::toString(SavedColorLine(color));
}

class TestPaletteFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void exportText_data();
    void exportText();
    void readText_data();
    void readText();
    void refusedFiles_data();
    void refusedFiles();
    void savedListColoursSkipJunk();

    void roundTripThroughGimpPalette();
    void importOfGimpsOwnPaletteAppendsNewColoursInOrder();
    void importRefusalLeavesListAsItWas();
    void exportFailureNamesTheCause();

private:
    // The file the import and export calls act on, inside the temporary profile.
    QString ListPath() const { return m_profile.Path(QStringLiteral("SavedColors.ini")); }
    QString FilePath(const QString& name) const { return m_files.filePath(name); }

    TemporaryProfile m_profile;
    // Never cleared between tests, so each test and data row writes its own file name here.
    QTemporaryDir m_files;
};

void TestPaletteFile::initTestCase() {
    // Messages must be in English for the exact and "contains" checks below.
    UseEnglish = true;
    QVERIFY(m_profile.IsValid());
    QVERIFY(m_files.isValid());
}

void TestPaletteFile::init() {
    // Every test starts with an empty profile and no saved list.
    m_profile.Clear();
}

void TestPaletteFile::exportText_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    // The format comes from the suffix, with case ignored ("a.CSS"). A name without a suffix is
    // written as gpl.
    QTest::newRow("gpl: header, then R G B in three columns, tab, name") << "a.gpl" << kThreeAsGpl;
    // The CSS custom properties are numbered from 1.
    QTest::newRow("css: numbered custom properties")
        << "a.CSS"
        << QByteArray(":root {\n  --tintel-1: #123456;\n  --tintel-2: #FFFFFF;\n"
                      "  --tintel-3: #000750;\n}\n");
    QTest::newRow("txt: one colour a line") << "a.txt" << QByteArray("#123456\n#FFFFFF\n#000750\n");
    QTest::newRow("no suffix: gpl") << "palette" << kThreeAsGpl;
}

void TestPaletteFile::exportText() {
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    const QString file = FilePath(path);
    QString error;
    // On failure, the error text becomes the test's failure message.
    QVERIFY2(WritePaletteFile(file, kThree, &error), qPrintable(error));
    // The value_or marker turns an unreadable file into a visible mismatch.
    QCOMPARE(ReadBytes(file).value_or("unreadable"), expected);
}

void TestPaletteFile::readText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gimpExpected");
    QTest::addColumn<PaletteReadResult::Status>("status");
    QTest::addColumn<Colors>("colors");
    // This is the 1-based number of the refused line, or 0 when no single line is to blame.
    QTest::addColumn<int>("line");

    const Colors red = {{255, 0, 0}};
    const Colors redGreen = {{255, 0, 0}, {0, 128, 0}};
    const auto read = PaletteReadResult::Read;
    const auto bad = PaletteReadResult::BadLine;

    // The ways GIMP, Inkscape and Krita write their palettes.
    QTest::newRow("gpl names and comments")
        << QByteArray("GIMP Palette\nName: x\nColumns: 2\n#\n# a comment\n255   0   0\tRed\n"
                      "  0 128   0\tDark green\n")
        << true << read << redGreen << 0;
    QTest::newRow("gpl without Name, Columns or names")
        << QByteArray("GIMP Palette\n255 0 0\n0 128 0\n") << true << read << redGreen << 0;
    QTest::newRow("gpl CR LF, blanks around, name with spaces")
        << QByteArray("GIMP Palette\r\nName: x\r\n\r\n  255 0 0   Very red  \r\n") << true
        << read << red << 0;
    // A UTF-8 byte order mark is skipped, a lone CR ends a line, tabs separate the channels, and
    // the last line needs no line end.
    QTest::newRow("gpl byte order mark, lone CR ends")
        << QByteArray("\xEF\xBB\xBFGIMP Palette\r#\r255\t0\t0\tRed") << true << read << red << 0;
    QTest::newRow("gpl header found in a .txt") << QByteArray("GIMP Palette\n255 0 0\n") << false
                                                << read << red << 0;
    // Repeated colours are returned unchanged, because the import has to count them as skipped.
    QTest::newRow("gpl repeats kept for the import to count")
        << QByteArray("GIMP Palette\n255 0 0\n255 0 0 again\n") << true << read
        << Colors{{255, 0, 0}, {255, 0, 0}} << 0;
    // Plain lists.
    QTest::newRow("hex with and without #, any case, blank lines")
        << QByteArray("#ff0000\n\n  008000 \r\n") << false << read << redGreen << 0;

    // Not palettes.
    QTest::newRow("gpl without header")
        << QByteArray("Name: x\n255 0 0\n") << true << PaletteReadResult::NoGimpHeader
        << Colors{} << 0;
    // The header must be on the very first line; one blank line ahead of it is enough to refuse
    // the file.
    QTest::newRow("gpl header not first")
        << QByteArray("\nGIMP Palette\n255 0 0\n") << true << PaletteReadResult::NoGimpHeader
        << Colors{} << 0;
    QTest::newRow("channel 300") << QByteArray("GIMP Palette\n255 0 0\n300 0 0\n") << true << bad
                                 << Colors{} << 3;
    // Leading zeros do not keep 256 from being over the limit.
    QTest::newRow("channel 0256 past 255 however written")
        << QByteArray("GIMP Palette\n0256 0 0\n") << true << bad << Colors{} << 2;
    QTest::newRow("two channels") << QByteArray("GIMP Palette\n255 0\n") << true << bad << Colors{}
                                  << 2;
    QTest::newRow("negative channel") << QByteArray("GIMP Palette\n-1 0 0\n") << true << bad
                                      << Colors{} << 2;
    // A name must be separated from the blue value by a blank.
    QTest::newRow("name glued to blue") << QByteArray("GIMP Palette\n1 2 3x\n") << true << bad
                                        << Colors{} << 2;
    // Only the header words the reader knows, such as Name and Columns, are accepted before the
    // colours.
    QTest::newRow("unknown header word") << QByteArray("GIMP Palette\nTitle: x\n") << true << bad
                                         << Colors{} << 2;
    QTest::newRow("hex of five digits") << QByteArray("#FF000\n") << false << bad << Colors{} << 1;
    QTest::newRow("hex not hex") << QByteArray("#FF0000\n#GG0000\n") << false << bad << Colors{}
                                 << 2;
    // Without a GIMP header, R G B triples are not accepted in a hex list.
    QTest::newRow("rgb line in a hex list") << QByteArray("255 0 0\n") << false << bad << Colors{}
                                            << 1;
    // The explicit length of 18 stops just before the final newline of the literal.
    QTest::newRow("binary") << QByteArray("GIMP Palette\n\x89PNG\x1a\n", 18) << true
                            << PaletteReadResult::Binary << Colors{} << 0;
    // The explicit length keeps the NUL bytes of this UTF-16 text, which would otherwise end the
    // literal after three bytes.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe#\0F\0F\0", 8) << false
                            << PaletteReadResult::Binary << Colors{} << 0;
    // An empty file is NoColors, not a bad line.
    QTest::newRow("empty file") << QByteArray() << false << PaletteReadResult::NoColors
                                << Colors{} << 0;
    QTest::newRow("gpl without colours")
        << QByteArray("GIMP Palette\nName: x\n#\n") << true << PaletteReadResult::NoColors
        << Colors{} << 0;
}

void TestPaletteFile::readText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gimpExpected);
    QFETCH(PaletteReadResult::Status, status);
    QFETCH(Colors, colors);
    QFETCH(int, line);
    const PaletteReadResult result = ReadPaletteText(bytes, gimpExpected);
    QCOMPARE(result.status, status);
    QCOMPARE(result.colors, colors);
    QCOMPARE(result.line, line);
    // Every refusal must come with a non-empty message.
    if (status != PaletteReadResult::Read) {
        QVERIFY(!PaletteReadMessage(QStringLiteral("p"), result).isEmpty());
    }
}

void TestPaletteFile::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PaletteReadResult::Status>("status");
    QTest::newRow("directory") << "directory" << PaletteReadResult::NotAFile;
    // Opening a FIFO for reading blocks until a writer appears, so this row can only finish if the
    // file is refused before it is opened.
    QTest::newRow("pipe without a writer") << "pipe" << PaletteReadResult::NotAFile;
    // A symbolic link is followed, and the endless device behind it is refused.
    QTest::newRow("link to an endless device") << "device" << PaletteReadResult::NotAFile;
    QTest::newRow("50 MB") << "large" << PaletteReadResult::TooLarge;
    QTest::newRow("one byte over the limit") << "limit" << PaletteReadResult::TooLarge;
    // Nothing is created for this kind, so the path does not exist.
    QTest::newRow("missing") << "missing" << PaletteReadResult::Unreadable;
}

void TestPaletteFile::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(PaletteReadResult::Status, status);
    const QString path = FilePath(kind + QStringLiteral(".gpl"));
    if (kind == u"directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"pipe") {
        // The FIFO gets owner read and write permissions; mkfifo returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == u"device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == u"large" || kind == u"limit") {
        // Sparse: the size counts, not what is in it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "large" is 50 << 20 = 52,428,800 bytes. "limit" is exactly one byte more than
        // kMaxPaletteFileBytes.
        QVERIFY(file.resize(kind == u"large" ? 50 << 20 : kMaxPaletteFileBytes + 1));
    }
    const PaletteReadResult result = ReadPaletteFile(path);
    QCOMPARE(result.status, status);
    const QString message = PaletteReadMessage(path, result);
    // Whatever the refusal, the message must name the file.
    QVERIFY2(message.contains(path), qPrintable(message));
}

void TestPaletteFile::savedListColoursSkipJunk() {
    // Junk lines and the five-digit "#12345" are skipped, and the last line needs no CR LF.
    QCOMPARE(ColorsOfSavedList(QStringLiteral("#123456\r\n\r\nnot a colour\r\n#ffffff\r\n#12345\r\n"
                                              "#000750")),
             (Colors{{0x12, 0x34, 0x56}, {255, 255, 255}, {0, 7, 80}}));
}

void TestPaletteFile::roundTripThroughGimpPalette() {
    // Four colours in the form the program writes, upper case with CR LF each, so the import can
    // rebuild the list byte for byte.
    const QByteArray list = "#123456\r\n#FFFFFF\r\n#000750\r\n#FF4500\r\n";
    QVERIFY(WriteBytes(ListPath(), list));
    const QString palette = FilePath(QStringLiteral("round trip.gpl"));
    const PaletteExportResult exported = ExportSavedColors(palette);
    QVERIFY2(exported.written, qPrintable(exported.message));

    // With the list gone, the import has to create it again.
    QVERIFY(QFile::remove(ListPath()));
    const PaletteImportResult imported = ImportPaletteIntoSavedColors(palette);
    QCOMPARE(imported.status, PaletteImportResult::Imported);
    QCOMPARE(ReadBytes(ListPath()).value_or("no list"), list);
    QCOMPARE(imported.added, 4);
    QCOMPARE(imported.skipped, 0);
}

void TestPaletteFile::importOfGimpsOwnPaletteAppendsNewColoursInOrder() {
    // Goldenrod is listed already, OrangeRed comes twice in the file; the
    // last line of the list has lost its CR LF to a hand edit.
    QVERIFY(WriteBytes(ListPath(), "#DAA520\r\n#010203"));
    const PaletteImportResult result =
        ImportPaletteIntoSavedColors(QStringLiteral(TINTEL_TEST_DATA "/palettes/autumn.gpl"));
    QCOMPARE(result.status, PaletteImportResult::Imported);
    // The new colours are appended in file order after the existing lines, and the CR LF missing
    // from "#010203" is restored first. The two skips are the listed Goldenrod and the second
    // OrangeRed.
    QCOMPARE(ReadBytes(ListPath()).value_or("no list"),
             QByteArray("#DAA520\r\n#010203\r\n#FF4500\r\n#8B4513\r\n#000000\r\n"));
    QCOMPARE(result.added, 3);
    QCOMPARE(result.skipped, 2);
    QCOMPARE(result.message,
             QStringLiteral("Colours added: 3. Skipped: 2 (already in the list or repeated in "
                            "the file)."));

    // Running the same import again skips all five colour lines of the file, because every one of
    // them is now listed.
    const PaletteImportResult again =
        ImportPaletteIntoSavedColors(QStringLiteral(TINTEL_TEST_DATA "/palettes/autumn.gpl"));
    QCOMPARE(again.added, 0);
    QCOMPARE(again.skipped, 5);
}

void TestPaletteFile::importRefusalLeavesListAsItWas() {
    const QByteArray list = "#123456\r\n#abcdef";
    QVERIFY(WriteBytes(ListPath(), list));
    const QString palette = FilePath(QStringLiteral("bad.gpl"));
    // Good colours before the bad line must not get in either.
    QVERIFY(WriteBytes(palette, "GIMP Palette\n1 2 3\n300 0 0\n"));
    const PaletteImportResult result = ImportPaletteIntoSavedColors(palette);
    QCOMPARE(result.status, PaletteImportResult::NotImported);
    // The list keeps its exact bytes, including the missing final CR LF.
    QCOMPARE(ReadBytes(ListPath()).value_or("no list"), list);
    // The message gives both the number and the text of the refused line.
    QVERIFY2(result.message.contains(QStringLiteral("line 3")), qPrintable(result.message));
    QVERIFY2(result.message.contains(QStringLiteral("300 0 0")), qPrintable(result.message));
}

void TestPaletteFile::exportFailureNamesTheCause() {
    QVERIFY(WriteBytes(ListPath(), "#123456\r\n"));
    // The folder does not exist, so opening the file for writing fails.
    const QString inMissingFolder = FilePath(QStringLiteral("missing/p.gpl"));
    const PaletteExportResult result = ExportSavedColors(inMissingFolder);
    QVERIFY(!result.written);
    // The message carries the system's reason for the failure, not only a generic text.
    QVERIFY2(result.message.contains(QStringLiteral("No such file or directory")),
             qPrintable(result.message));
}

QTEST_GUILESS_MAIN(TestPaletteFile)
#include "test_palette_file.moc"
