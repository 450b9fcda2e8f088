/*
 * Tests the custom colour block: its defaults, the parsing of the text lines of CustomColors.ini,
 * reading and writing that file, and conversion to COLORREF values and QColors. init gives each
 * test a fresh temporary directory and points USERPROFILE and HOME at it. The file therefore
 * starts absent, and every read and write lands there, at the path filePath builds. Colour n
 * occupies four bytes starting at byte 4n.
 */
#include "core/CustomColors.h"

#include "tests/core/CollectionsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray DefaultLines() {
    return ReadBytes(QStringLiteral(TINTEL_TEST_DATA "/collections/custom_colors_defaults.ini"))
        .value();
}

// 64 lines "k,v" with every value `value`.
QByteArray UniformLines(int value) {
    QByteArray text;
    for (int k = 0; k < 64; ++k) {
        text += QByteArray::number(k) + ',' + QByteArray::number(value) + "\r\n";
    }
    return text;
}

} // namespace

class TestCustomColors : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultsAreTheTable();
    void firstConfirmWritesTheDefaultLines();
    void parse_data();
    void parse();
    void unreadableFilesGiveTheDefaults();
    void failedWriteKeepsTheOldFile();
    void conversions();

private:
    QString filePath() const { return m_profile->filePath(QStringLiteral("CustomColors.ini")); }
    std::unique_ptr<QTemporaryDir> m_profile;
    std::unique_ptr<EnvGuard> m_env;
};

void TestCustomColors::init() {
    m_profile = std::make_unique<QTemporaryDir>();
    QVERIFY(m_profile->isValid());
    m_env = std::make_unique<EnvGuard>();
    m_env->set("USERPROFILE", m_profile->path());
    m_env->set("HOME", m_profile->path());
}

void TestCustomColors::cleanup() {
    m_env.reset();
    m_profile.reset();
}

void TestCustomColors::defaultsAreTheTable() {
    const auto colors = CustomColors(ReadCustomColorBlock());
    const QStringList expected{"#8b9bb8", "#bcd5fe", "#73acb7", "#c8f9c6",
                               "#bdc2fd", "#c8f9ff", "#6cd5d2", "#eca4ec"};
    // With no file present, the first eight colours are the table and the rest are the grey
    // #a0a0a0.
    for (int n = 0; n < kCustomColorCount; ++n) {
        QCOMPARE(colors[n].name(), n < 8 ? expected[n] : QStringLiteral("#a0a0a0"));
    }
}

void TestCustomColors::firstConfirmWritesTheDefaultLines() {
    QString error;
    QVERIFY2(WriteCustomColorBlock(ReadCustomColorBlock(), &error), qPrintable(error));
    QCOMPARE(ReadBytes(filePath()).value(), DefaultLines());
    // and reads back the same
    QCOMPARE(ReadCustomColorBlock(), DefaultCustomColorBlock());
    // Hidden files are counted too, and only CustomColors.ini may remain, so the write leaves no
    // temporary or second file beside it.
    QCOMPARE(QDir(m_profile->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestCustomColors::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("changes"); // byte, value pairs differing from the defaults
    const QByteArray defaults = DefaultLines();
    QByteArray damagedLast = UniformLines(1);
    damagedLast.chop(4); // "63,1\r\n" -> "63"
    // Only bytes 0 to 62 change. The 64th record is not read even when it is complete, so byte 63
    // keeps its default in all three cases.
    QList<int> allOnes;
    for (int k = 0; k < 63; ++k) {
        allOnes << k << 1;
    }
    QTest::newRow("written by the program") << defaults << QList<int>{};
    QTest::newRow("empty file") << QByteArray() << QList<int>{};
    QTest::newRow("damaged last line keeps 16 colours") << damagedLast << allOnes;
    QTest::newRow("missing last line")
        << UniformLines(1).left(UniformLines(1).lastIndexOf("63,")) << allOnes;
    QTest::newRow("64th record is not read") << UniformLines(1) << allOnes;
    // Some values are not a whole number from 0 to 255, such as abc, -5, 256, an overflowing
    // number or 1.5. A record holding one leaves its byte at the default but still takes its
    // place, so the next record sets byte 1.
    QTest::newRow("text value") << QByteArray("0,abc\r\n1,7\r\n") << QList<int>{1, 7};
    QTest::newRow("negative value") << QByteArray("0,-5\r\n1,7\r\n") << QList<int>{1, 7};
    QTest::newRow("256") << QByteArray("0,256\r\n") << QList<int>{};
    QTest::newRow("huge value") << QByteArray("0,99999999999999999999\r\n1,7") << QList<int>{1, 7};
    QTest::newRow("fraction") << QByteArray("0,1.5\r\n") << QList<int>{};
    // Blanks around a number are accepted: " 12 " sets byte 0 to 12.
    QTest::newRow("blanks around the value") << QByteArray("0, 12 \r\n") << QList<int>{0, 12};
    QTest::newRow("no comma uses up the record") << QByteArray("0\r\n1,7\r\n") << QList<int>{1, 7};
    // The number before the comma is ignored: the first record sets byte 0, whatever index it
    // names.
    QTest::newRow("place decides, not the index") << QByteArray("5,9\r\n") << QList<int>{0, 9};
    // Empty lines take no place, and a lone \n also ends a line, so 9 and 8 land in bytes 0 and 1.
    QTest::newRow("blank lines skipped")
        << QByteArray("\r\n0,9\n\n1,8\r") << QList<int>{0, 9, 1, 8};
    // The explicit length 9 keeps the NUL byte and the bytes after it in the array.
    QTest::newRow("binary garbage") << QByteArray("\xff\x00,\x01\r\n1,\xfe", 9) << QList<int>{};
}

void TestCustomColors::parse() {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, changes);
    CustomColorBlock expected = DefaultCustomColorBlock();
    // Changes are read as byte and value pairs laid over the defaults; an odd trailing entry is
    // ignored.
    for (int i = 0; i + 1 < changes.size(); i += 2) {
        expected[changes[i]] = quint8(changes[i + 1]);
    }
    QCOMPARE(ParseCustomColorBlock(text), expected);
    // The same through the file.
    QVERIFY(WriteBytes(filePath(), text));
    QCOMPARE(ReadCustomColorBlock(), expected);
}

void TestCustomColors::unreadableFilesGiveTheDefaults() {
    // A directory with the file's name makes the read fail, and so does having neither profile
    // variable set. Both cases fall back to the defaults.
    QVERIFY(QDir(m_profile->path()).mkdir(QStringLiteral("CustomColors.ini")));
    QCOMPARE(ReadCustomColorBlock(), DefaultCustomColorBlock());
    m_env->unset("USERPROFILE");
    m_env->unset("HOME");
    QCOMPARE(ReadCustomColorBlock(), DefaultCustomColorBlock());
}

void TestCustomColors::failedWriteKeepsTheOldFile() {
    // A directory in the way: the write fails even for root.
    QVERIFY(QDir(m_profile->path()).mkdir(QStringLiteral("CustomColors.ini")));
    QString error;
    QVERIFY(!WriteCustomColorBlock(DefaultCustomColorBlock(), &error));
    QVERIFY2(error.contains(QStringLiteral("CustomColors.ini")), qPrintable(error));
    QVERIFY(QFileInfo(filePath()).isDir());

    // A profile directory that does not exist makes the write fail without creating that
    // directory.
    m_env->set("USERPROFILE", m_profile->filePath(QStringLiteral("missing")));
    error.clear();
    QVERIFY(!WriteCustomColorBlock(DefaultCustomColorBlock(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(m_profile->filePath(QStringLiteral("missing"))));

    m_env->unset("USERPROFILE");
    m_env->unset("HOME");
    error.clear();
    QVERIFY(!WriteCustomColorBlock(DefaultCustomColorBlock(), &error));
    QVERIFY(!error.isEmpty());
}

void TestCustomColors::conversions() {
    const CustomColorBlock defaults = DefaultCustomColorBlock();
    const auto refs = CustomColorRefs(defaults);
    // COLORREF keeps red in the low byte, so the first default #8b9bb8 is 139 + 155*256 +
    // 184*65536.
    QCOMPARE(refs[0], COLORREF(139 + 155 * 256 + 184 * 65536));
    QCOMPARE(refs[15], COLORREF(0xA0A0A0));
    QCOMPARE(CustomColorBlockFromRefs(refs), defaults);

    auto colors = CustomColors(defaults);
    QCOMPARE(CustomColorBlockFromColors(colors), defaults);
    // The fourth byte is always 0, whatever the chooser hands back.
    colors[2] = QColor(1, 2, 3, 4);
    colors[3] = QColor::fromHsv(0, 255, 255);
    const CustomColorBlock back = CustomColorBlockFromColors(colors);
    QCOMPARE(back[8], quint8(1));
    QCOMPARE(back[11], quint8(0));
    QCOMPARE(back[12], quint8(255));
    QCOMPARE(back[13], quint8(0));
    QCOMPARE(back[15], quint8(0));
}

QTEST_GUILESS_MAIN(TestCustomColors)
#include "test_custom_colors.moc"
