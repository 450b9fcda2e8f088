/*
 * Checks the settings store: how each SettingKey is named, what it reads as when absent, how
 * stored text turns into typed values, and how numbers are written and parsed. Values are kept as
 * text in one ini file's window group; ReadSetting returns that text unchanged, while typed reads
 * such as ReadPalette, ReadColor and ReadGeometry convert it, falling back to defaults or
 * clamping. Several geometry defaults are derived from the screen size in twips passed to the
 * read. Because numbers follow the default QLocale, main runs the whole suite once per locale, all
 * runs sharing one configuration directory that is set before the first QSettings, and init
 * empties the file before every test.
 */
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// 1280 x 1080 pixels.
constexpr ScreenTwips kScreen{19200, 16200};

// A number text as written under the running locale, from its C-locale form.
QString Localised(QString cText) {
    // Replaces every point, e.g. "-1234.5" becomes "-1234,5" under a comma locale; in point
    // locales the text is unchanged.
    return cText.replace(u'.', QLocale().decimalPoint());
}

// The key's value through the typed read that the program uses for it.
double TypedValue(SettingKey key, ScreenTwips screen) {
    // Maps each key to the number its typed read gives: OnTop as -1 for on and 0 for off, a
    // channel from the one colour read, the background packed by PackRgb, and every other key
    // through ReadGeometry.
    switch (key) {
    case SettingKey::OnTop:
        return ReadOnTop() ? -1 : 0;
    case SettingKey::palette:
        return ReadPalette();
    case SettingKey::format:
        return ReadFormat();
    case SettingKey::r:
        return ReadColor().red;
    case SettingKey::g:
        return ReadColor().green;
    case SettingKey::b:
        return ReadColor().blue;
    case SettingKey::tintelcback:
        return PackRgb(ReadContrastBackground());
    default:
        return ReadGeometry(key, screen);
    }
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
public:
    // Qt fixes the user scope's directory at the first QSettings, so every
    // locale's run shares one configuration directory.
    explicit TestSettingsStore(const QTemporaryDir& config) : m_config(config) {}

private slots:
    // Runs once per test object, and main makes one object per locale.
    void initTestCase();
    void init();
    void storeIsZelmoIniWithWindowGroup();
    void defaults_data();
    void defaults();
    void everyKeyRoundTripsOnItsOwn();
    void windowGeometryRoundTrips();
    void mainAndTestWindowTopsAreDifferentKeys();
    void storedTextConversion_data();
    void storedTextConversion();
    void handEditedFileReadsSafely();
    void storingKeepsTheRestOfTheFile();
    void quickStoresOfOneSizeReadBack();
    void numberText_data();
    void numberText();
    void numberFromText_data();
    void numberFromText();
    void commaFollowsTheLocale();

private:
    // Held by reference; main keeps the directory alive across all locale runs.
    const QTemporaryDir& m_config;
    // Full path of the ini file, set in initTestCase and compared against QSettings in every init.
    QString m_iniPath;
};

void TestSettingsStore::initTestCase() {
    QVERIFY(m_config.isValid());
    // Before the first QSettings, which fixes the user scope's directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_iniPath = m_config.filePath(QStringLiteral("Zelmo.ini"));

}

void TestSettingsStore::init() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
    // A different name would mean the store's file is outside the temporary configuration
    // directory.
    QCOMPARE(settings.fileName(), m_iniPath);
    // Removes every key, including those of other groups, and writes the now empty file so each
    // test starts from defaults.
    settings.clear();
    settings.sync();
}

void TestSettingsStore::storeIsZelmoIniWithWindowGroup() {
    StoreSetting(SettingKey::OnTop, QStringLiteral("-1"));
    StoreNumber(SettingKey::tintelnw, 4500);

    // On disk at once, not only in this process's memory.
    QFile file(m_iniPath);
    // Text mode turns any CR LF into LF, so the checks hold for either line ending.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray ini = file.readAll();
    // Keys live under a window group, which is the first thing in the file.
    QVERIFY2(ini.startsWith("[window]\n"), ini.constData());
    QVERIFY2(ini.contains("\nOnTop=-1\n"), ini.constData());
    QVERIFY2(ini.contains("\ntintelnw=4500\n"), ini.constData());
    // A single '[' shows that one group was written for both keys.
    QCOMPARE(ini.count('['), qsizetype(1));
}

void TestSettingsStore::defaults_data() {
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("screenHeight");
    // expected is written with a point and localised before comparing.
    QTest::addColumn<QString>("expected"); // C-locale text

    const double w = kScreen.width;
    const double h = kScreen.height;
    // Choices and channels have fixed defaults: off, palette 101, format 0 and white.
    QTest::newRow("OnTop") << SettingKey::OnTop << "OnTop" << w << h << "0";
    QTest::newRow("palette") << SettingKey::palette << "palette" << w << h << "101";
    QTest::newRow("format") << SettingKey::format << "format" << w << h << "0";
    QTest::newRow("r") << SettingKey::r << "r" << w << h << "255";
    QTest::newRow("g") << SettingKey::g << "g" << w << h << "255";
    QTest::newRow("b") << SettingKey::b << "b" << w << h << "255";
    QTest::newRow("tintelleft") << SettingKey::tintelleft << "tintelleft" << w << h << "0";
    QTest::newRow("tinteltop") << SettingKey::tinteltop << "tinteltop" << w << h << "0";
    QTest::newRow("tinteltleft") << SettingKey::tinteltleft << "tinteltleft" << w << h << "0";
    QTest::newRow("tintelttop") << SettingKey::tintelttop << "tintelttop" << w << h << "0";
    // With the 19200 x 16200 screen the test window is 19200 wide and 16200 − 500 = 15700 high,
    // and the half-height keys give 16200 / 2 − 500 = 7600.
    QTest::newRow("tinteltw") << SettingKey::tinteltw << "tinteltw" << w << h << "19200";
    QTest::newRow("tintelth") << SettingKey::tintelth << "tintelth" << w << h << "15700";
    QTest::newRow("tintelnleft") << SettingKey::tintelnleft << "tintelnleft" << w << h << "0";
    QTest::newRow("tintelntop") << SettingKey::tintelntop << "tintelntop" << w << h << "0";
    QTest::newRow("tintelnw") << SettingKey::tintelnw << "tintelnw" << w << h << "4125";
    QTest::newRow("tintelnh") << SettingKey::tintelnh << "tintelnh" << w << h << "7600";
    QTest::newRow("tintelsleft") << SettingKey::tintelsleft << "tintelsleft" << w << h << "0";
    QTest::newRow("tintelstop") << SettingKey::tintelstop << "tintelstop" << w << h << "7600";
    QTest::newRow("tintelsw") << SettingKey::tintelsw << "tintelsw" << w << h << "3015";
    QTest::newRow("tintelsh") << SettingKey::tintelsh << "tintelsh" << w << h << "7600";
    QTest::newRow("tintelcleft") << SettingKey::tintelcleft << "tintelcleft" << w << h << "0";
    QTest::newRow("tintelctop") << SettingKey::tintelctop << "tintelctop" << w << h << "0";
    QTest::newRow("tintelcback, white") << SettingKey::tintelcback << "tintelcback" << w << h
                                        << "16777215";

    // Half the height: rounded to whole (halves to even), then integer-divided.
    QTest::newRow("odd height") << SettingKey::tintelnh << "tintelnh" << w << 16201.0 << "7600";
    QTest::newRow("height .5 down") << SettingKey::tintelsh << "tintelsh" << w << 16200.5 << "7600";
    QTest::newRow("height .5 up") << SettingKey::tintelstop << "tintelstop" << w << 16201.5
                                  << "7601";
    QTest::newRow("fractional width")
        << SettingKey::tinteltw << "tinteltw" << 19200.5 << h << "19200.5";
    // A zero screen leaves only the −500, both for the full and the half height.
    QTest::newRow("no screen") << SettingKey::tintelth << "tintelth" << 0.0 << 0.0 << "-500";
    QTest::newRow("no screen, half") << SettingKey::tintelnh << "tintelnh" << 0.0 << 0.0 << "-500";
    // A NaN screen gives 0 rather than NaN, and a height of 1e300 gives a bounded 499500 rather
    // than a huge number.
    QTest::newRow("NaN screen") << SettingKey::tinteltw << "tinteltw" << std::nan("")
                                << std::nan("") << "0";
    QTest::newRow("huge screen, half")
        << SettingKey::tintelnh << "tintelnh" << 1e300 << 1e300 << "499500";
}

void TestSettingsStore::defaults() {
    QFETCH(SettingKey, key);
    QFETCH(QString, name);
    QFETCH(double, screenWidth);
    QFETCH(double, screenHeight);
    QFETCH(QString, expected);
    const ScreenTwips screen{screenWidth, screenHeight};

    QCOMPARE(SettingName(key), name);
    // Both the default text and the read of an absent key come in the running locale.
    QCOMPARE(DefaultText(key, screen), Localised(expected));
    QCOMPARE(ReadSetting(key, screen), Localised(expected));
    // An absent key reads as its default through the typed reads too.
    const double expectedValue = std::fabs(expected.toDouble());
    QCOMPARE(std::fabs(TypedValue(key, screen)), expectedValue);
}

void TestSettingsStore::everyKeyRoundTripsOnItsOwn() {
    // Valid values, different for every key, so that a key read or written
    // under another's name shows.
    const char* const values[kSettingKeyCount] = {"-1",     "103",     "5",      "1",      "2",
                                                  "3",      "-11.5",   "12.25",  "13",     "1414",
                                                  "1500.5", "-1600.5", "17.125", "180000", "19.875",
                                                  "20",     "-21.375", "22",     "2300",   "24.5",
                                                  "-25.25", "26",      "2763306"};
    for (int i = 0; i < kSettingKeyCount; ++i) {
        // All keys are stored before any is read, so a key written under another's name would
        // overwrite a value and show.
        StoreSetting(SettingKey(i), Localised(QString::fromLatin1(values[i])));
    }
    for (int i = 0; i < kSettingKeyCount; ++i) {
        const auto key = SettingKey(i);
        QCOMPARE(ReadSetting(key, kScreen), Localised(QString::fromLatin1(values[i])));
        const double stored = QString::fromLatin1(values[i]).toDouble();
        // Keys from tintelleft on are geometry, whose typed read drops the sign: the first such
        // value, "-11.5", reads back as 11.5.
        const double expected = i >= int(SettingKey::tintelleft) ? std::fabs(stored) : stored;
        QCOMPARE(TypedValue(key, kScreen), expected);
    }

    // Rewriting replaces, and StoreNumber writes the same texts.
    for (int i = 0; i < kSettingKeyCount; ++i) {
        // Stores the parsed double, so NumberText must produce the same shortest text as the
        // table, e.g. 1500.5 as "1500.5".
        StoreNumber(SettingKey(i), QString::fromLatin1(values[i]).toDouble());
        QCOMPARE(ReadSetting(SettingKey(i)), Localised(QString::fromLatin1(values[i])));
    }
}

void TestSettingsStore::windowGeometryRoundTrips() {
    // Negative and fractional entries show that geometry is kept as doubles and read back without
    // sign.
    const WindowGeometry test{-120.5, 7.25, 19200, 15700.75};
    const WindowGeometry named{1.5, 2.5, 4125, 7600};
    const WindowGeometry saved{3015.125, -0.5, 3015, 7600.5};
    StoreWindowGeometry(kTestWindowKeys, test);
    StoreWindowGeometry(kNamedWindowKeys, named);
    StoreWindowGeometry(kSavedWindowKeys, saved);

    const auto check = [](const WindowGeometry& read, const WindowGeometry& stored) {
        // Geometry reads return magnitudes, so each stored value is compared by its absolute
        // value.
        QCOMPARE(read.left, std::fabs(stored.left));
        QCOMPARE(read.top, std::fabs(stored.top));
        QCOMPARE(read.width, std::fabs(stored.width));
        QCOMPARE(read.height, std::fabs(stored.height));
    };
    check(ReadWindowGeometry(kTestWindowKeys, kScreen), test);
    // QCOMPARE inside the lambda returns only from the lambda, so the failure is checked here to
    // stop the test.
    if (QTest::currentTestFailed()) {
        return;
    }
    check(ReadWindowGeometry(kNamedWindowKeys, kScreen), named);
    if (QTest::currentTestFailed()) {
        return;
    }
    check(ReadWindowGeometry(kSavedWindowKeys, kScreen), saved);
}

void TestSettingsStore::mainAndTestWindowTopsAreDifferentKeys() {
    QVERIFY(SettingName(SettingKey::tinteltop) != SettingName(SettingKey::tintelttop));
    StoreNumber(SettingKey::tinteltop, 1111);
    // Writing the main window's top leaves the test window's top absent, reading as its default
    // "0".
    QCOMPARE(ReadSetting(SettingKey::tintelttop), QStringLiteral("0"));
    StoreNumber(SettingKey::tintelttop, 2222);
    // Each key keeps its own value after both are stored.
    QCOMPARE(ReadGeometry(SettingKey::tinteltop, kScreen), 1111.0);
    QCOMPARE(ReadGeometry(SettingKey::tintelttop, kScreen), 2222.0);
}

// What each key makes of a stored text. Texts that hold no finite number give
// the key's default; numbers out of range give the default for the choices
// (OnTop, palette, format) and are clamped for the channels and the geometry.
void TestSettingsStore::storedTextConversion_data() {
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");

    QTest::newRow("OnTop -1") << SettingKey::OnTop << "-1" << -1.0;
    QTest::newRow("OnTop 0") << SettingKey::OnTop << "0" << 0.0;
    // Any non-zero number turns OnTop on; words such as yes or true are no number and read as off,
    // while blanks around a number are allowed.
    QTest::newRow("OnTop 1, non-zero") << SettingKey::OnTop << "1" << -1.0;
    QTest::newRow("OnTop yes") << SettingKey::OnTop << "yes" << 0.0;
    QTest::newRow("OnTop true") << SettingKey::OnTop << "true" << 0.0;
    QTest::newRow("OnTop empty") << SettingKey::OnTop << "" << 0.0;
    QTest::newRow("OnTop NaN") << SettingKey::OnTop << "nan" << 0.0;
    QTest::newRow("OnTop spaced") << SettingKey::OnTop << " -1 " << -1.0;

    QTest::newRow("palette 102") << SettingKey::palette << "102" << 102.0;
    QTest::newRow("palette 103") << SettingKey::palette << "103" << 103.0;
    // Palette 102 and 103 are kept; the text is rounded half to even first, so 102.5 gives 102 and
    // 102.6 gives 103, and values outside the choices give 101.
    QTest::newRow("palette 104") << SettingKey::palette << "104" << 101.0;
    QTest::newRow("palette 0") << SettingKey::palette << "0" << 101.0;
    QTest::newRow("palette -102") << SettingKey::palette << "-102" << 101.0;
    QTest::newRow("palette 102.5 to even") << SettingKey::palette << "102.5" << 102.0;
    QTest::newRow("palette 102.6") << SettingKey::palette << "102.6" << 103.0;
    QTest::newRow("palette 102.4") << SettingKey::palette << "102.4" << 102.0;
    QTest::newRow("palette 70000") << SettingKey::palette << "70000" << 101.0;
    QTest::newRow("palette word") << SettingKey::palette << "web" << 101.0;

    QTest::newRow("format 6") << SettingKey::format << "6" << 6.0;
    // Formats -1 to 12 are kept; 13, -2 and 1e300 fall back to 0, and halves round to even (2.5 to
    // 2, 3.5 to 4).
    QTest::newRow("format -1, none") << SettingKey::format << "-1" << -1.0;
    QTest::newRow("format 7, CSS rgb()") << SettingKey::format << "7" << 7.0;
    QTest::newRow("format 12, the last") << SettingKey::format << "12" << 12.0;
    QTest::newRow("format 13, beyond the list") << SettingKey::format << "13" << 0.0;
    QTest::newRow("format -2") << SettingKey::format << "-2" << 0.0;
    QTest::newRow("format 2.5 to even") << SettingKey::format << "2.5" << 2.0;
    QTest::newRow("format 3.5 to even") << SettingKey::format << "3.5" << 4.0;
    QTest::newRow("format 1e300") << SettingKey::format << "1e300" << 0.0;
    QTest::newRow("format word") << SettingKey::format << "HTML" << 0.0;
    QTest::newRow("format empty") << SettingKey::format << "" << 0.0;

    // Channels round half to even and then clamp to 0..255, so 255.5 rounds to 256 and clamps to
    // 255; text that is no finite decimal number, including hex, trailing units and underflow,
    // gives 255.
    QTest::newRow("r 300") << SettingKey::r << "300" << 255.0;
    QTest::newRow("r -5") << SettingKey::r << "-5" << 0.0;
    QTest::newRow("r 12.5 to even") << SettingKey::r << "12.5" << 12.0;
    QTest::newRow("r 13.5 to even") << SettingKey::r << "13.5" << 14.0;
    QTest::newRow("r 255.5") << SettingKey::r << "255.5" << 255.0;
    QTest::newRow("r 1e300") << SettingKey::r << "1e300" << 255.0;
    QTest::newRow("r -1e300") << SettingKey::r << "-1e300" << 0.0;
    QTest::newRow("r word") << SettingKey::r << "red" << 255.0;
    QTest::newRow("r empty") << SettingKey::r << "" << 255.0;
    QTest::newRow("r blanks") << SettingKey::r << " \t " << 255.0;
    QTest::newRow("r NaN") << SettingKey::r << "nan" << 255.0;
    QTest::newRow("r inf") << SettingKey::r << "inf" << 255.0;
    QTest::newRow("r 1e400") << SettingKey::r << "1e400" << 255.0;
    QTest::newRow("b 1e-400, underflow") << SettingKey::b << "1e-400" << 255.0;
    QTest::newRow("r spaced") << SettingKey::r << "  7 " << 7.0;
    QTest::newRow("r hex") << SettingKey::r << "0x10" << 255.0;
    QTest::newRow("r trailing text") << SettingKey::r << "12px" << 255.0;
    QTest::newRow("g 300") << SettingKey::g << "300" << 255.0;
    QTest::newRow("g word") << SettingKey::g << "green" << 255.0;
    QTest::newRow("b -5") << SettingKey::b << "-5" << 0.0;
    QTest::newRow("b empty") << SettingKey::b << "" << 255.0;

    // Geometry reads the magnitude: -300 gives 300, and both 1e300 and -1e300 clamp to
    // kMaxGeometryTwips; text with no finite number gives the key's screen-based default.
    QTest::newRow("left -300") << SettingKey::tintelleft << "-300" << 300.0;
    QTest::newRow("left 12.5") << SettingKey::tintelleft << "12.5" << 12.5;
    QTest::newRow("left word") << SettingKey::tintelleft << "left" << 0.0;
    QTest::newRow("left empty") << SettingKey::tintelleft << "" << 0.0;
    QTest::newRow("left NaN") << SettingKey::tintelleft << "nan" << 0.0;
    QTest::newRow("left -inf") << SettingKey::tintelleft << "-inf" << 0.0;
    QTest::newRow("top 1e300") << SettingKey::tinteltop << "1e300" << kMaxGeometryTwips;
    QTest::newRow("top -1e300") << SettingKey::tinteltop << "-1e300" << kMaxGeometryTwips;
    QTest::newRow("top 1e7") << SettingKey::tinteltop << "10000000" << kMaxGeometryTwips;
    QTest::newRow("test width word") << SettingKey::tinteltw << "wide" << 19200.0;
    QTest::newRow("test height negative") << SettingKey::tintelth << "-15700" << 15700.0;
    QTest::newRow("named width empty") << SettingKey::tintelnw << "" << 4125.0;
    QTest::newRow("named height word") << SettingKey::tintelnh << "half" << 7600.0;
    QTest::newRow("saved width NaN") << SettingKey::tintelsw << "NaN" << 3015.0;
    QTest::newRow("saved top blanks") << SettingKey::tintelstop << "   " << 7600.0;

    // The background must be a whole number from 0 to 16777215; a negative, too large or
    // fractional value gives white rather than a clamped value.
    QTest::newRow("background 0, black") << SettingKey::tintelcback << "0" << 0.0;
    QTest::newRow("background 16777216") << SettingKey::tintelcback << "16777216" << 16777215.0;
    QTest::newRow("background -1") << SettingKey::tintelcback << "-1" << 16777215.0;
    QTest::newRow("background 12.5") << SettingKey::tintelcback << "12.5" << 16777215.0;
    QTest::newRow("background word") << SettingKey::tintelcback << "white" << 16777215.0;
    QTest::newRow("contrast left -40") << SettingKey::tintelcleft << "-40" << 40.0;
}

void TestSettingsStore::storedTextConversion() {
    QFETCH(SettingKey, key);
    QFETCH(QString, stored);
    QFETCH(double, expected);
    StoreSetting(key, stored);
    // ReadSetting hands back the stored text unchanged; only the typed read converts it.
    QCOMPARE(ReadSetting(key, kScreen), stored);
    QCOMPARE(TypedValue(key, kScreen), expected);
}

// A file edited by hand: lists, Qt's own value syntax, other groups.
void TestSettingsStore::handEditedFileReadsSafely() {
    // QFile::copy does not overwrite, so the file init left is removed first.
    QFile::remove(m_iniPath);
    QVERIFY(QFile::copy(QStringLiteral(TINTEL_TEST_DATA "/settings/hand_edited.ini"), m_iniPath));

    QCOMPARE(ReadOnTop(), false);
    QCOMPARE(ReadPalette(), 101);
    QCOMPARE(ReadFormat(), 0);
    QCOMPARE(ReadColor(), (RgbColor{255, 255, 64}));
    // The raw read gives the value as one string, while ReadColor above found no number in it and
    // used 255 for red.
    QCOMPARE(ReadSetting(SettingKey::r), QStringLiteral("12,abc"));
    QCOMPARE(ReadGeometry(SettingKey::tintelleft, kScreen), 300.0);
    QCOMPARE(ReadGeometry(SettingKey::tinteltop, kScreen), kMaxGeometryTwips);
    QCOMPARE(ReadGeometry(SettingKey::tintelttop, kScreen), 0.0);
    QCOMPARE(ReadGeometry(SettingKey::tinteltw, kScreen), 1500.0);
    QCOMPARE(ReadGeometry(SettingKey::tintelnw, kScreen), 4125.0);
    // A serialised hash claiming 2^31 entries.
    QCOMPARE(ReadGeometry(SettingKey::tintelntop, kScreen), 0.0);
    // Keys of other groups are not ours.
    QCOMPARE(ReadGeometry(SettingKey::tinteltleft, kScreen), 0.0);
}

void TestSettingsStore::storingKeepsTheRestOfTheFile() {
    // The new file is built beside the old and renamed over it: what the
    // program does not own, the file's mode and this process's view of the
    // file all come through, and nothing is left beside it.
    {
        // Scoped so this QSettings is destroyed, and its values written, before the permissions
        // change and StoreSettings runs.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
        settings.setValue(QStringLiteral("other/list"), QStringList{"a", "b,c"});
        settings.setValue(QStringLiteral("other/number"), 42);
        settings.setValue(QStringLiteral("window/notOurs"), QStringLiteral("kept"));
        settings.setValue(QStringLiteral("window/r"), QStringLiteral("1"));
    }
    // Owner-only mode, which the store's replacement file must keep.
    QVERIFY(QFile::setPermissions(m_iniPath, QFile::ReadOwner | QFile::WriteOwner));

    // StoreSettings writes several keys in one store; an empty returned string is expected here on
    // success.
    QCOMPARE(StoreSettings({{SettingKey::r, QStringLiteral("18")},
                            {SettingKey::tinteltop, NumberText(1.5)}}),
             QString());

    // A new QSettings in the same process must see both the stored values and the untouched ones.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
    QCOMPARE(settings.value(QStringLiteral("other/list")).toStringList(),
             (QStringList{"a", "b,c"}));
    QCOMPARE(settings.value(QStringLiteral("other/number")).toInt(), 42);
    QCOMPARE(settings.value(QStringLiteral("window/notOurs")).toString(), QStringLiteral("kept"));
    QCOMPARE(ReadColor().red, 18);
    QCOMPARE(ReadGeometry(SettingKey::tinteltop, kScreen), 1.5);
    const auto othersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                            QFile::WriteOther;
    QCOMPARE(QFile::permissions(m_iniPath) & othersBits, QFileDevice::Permissions());
    // Hidden files are listed too, so a leftover temporary or lock file beside the ini would show.
    QCOMPARE(QDir(m_config.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Zelmo.ini")});
}

void TestSettingsStore::quickStoresOfOneSizeReadBack() {
    // Files of one size, many within a millisecond: each read sees the last.
    for (int i = 0; i < 100; ++i) {
        // "18" and "52" have the same length, so successive files differ in neither size nor,
        // within a millisecond, time; each read still has to return the last store.
        const QString red = i % 2 ? QStringLiteral("18") : QStringLiteral("52");
        QCOMPARE(StoreSetting(SettingKey::r, red), QString());
        QCOMPARE(ReadSetting(SettingKey::r), red);
    }
}

void TestSettingsStore::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected"); // C-locale text

    QTest::newRow("whole") << 300.0 << "300";
    QTest::newRow("negative whole") << -300.0 << "-300";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    QTest::newRow("no group separators") << 1234567.125 << "1234567.125";
    // The shortest text that reads back as the same double, with no exponent for 1e15 and no group
    // separators.
    QTest::newRow("shortest") << 0.1 << "0.1";
    QTest::newRow("large whole") << 1e15 << "1000000000000000";
    // Sixteen significant digits are kept, enough to parse back to the same double.
    QTest::newRow("twips of a pixel third") << 1500.0 / 3 + 1.0 / 3 << "500.3333333333333";
}

void TestSettingsStore::numberText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    const QString text = NumberText(value);
    QCOMPARE(text, Localised(expected));
    // Every written text parses back to exactly the value; -0.0 compares equal to the 0 it reads
    // back as.
    QCOMPARE(NumberFromText(text), std::optional<double>(value));
}

void TestSettingsStore::numberFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    const std::optional<double> none;

    QTest::newRow("whole") << "42" << std::optional<double>(42);
    // Leading and trailing blanks are skipped and a plus sign is allowed.
    QTest::newRow("blanks around") << " \t-42 \n" << std::optional<double>(-42);
    QTest::newRow("plus") << "+7" << std::optional<double>(7);
    // A point is accepted as the decimal point whatever the locale.
    QTest::newRow("point, any locale") << "1.5" << std::optional<double>(1.5);
    QTest::newRow("exponent") << "1e300" << std::optional<double>(1e300);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks") << "   " << none;
    QTest::newRow("word") << "abc" << none;
    // Anything beyond a single finite number gives no value: trailing text, group separators, NaN,
    // infinities and overflow.
    QTest::newRow("trailing text") << "12abc" << none;
    QTest::newRow("space group") << "1 000" << none;
    QTest::newRow("two separators") << "1.000.000" << none;
    QTest::newRow("NaN") << "nan" << none;
    QTest::newRow("inf") << "inf" << none;
    QTest::newRow("-inf") << "-inf" << none;
    QTest::newRow("overflow") << "1e400" << none;
}

void TestSettingsStore::numberFromText() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(NumberFromText(text), expected);
}

// "1,5" is one and a half where the decimal separator is a comma, and no number
// (a group separator, which we never write) where it is a point.
void TestSettingsStore::commaFollowsTheLocale() {
    // Decided from the running locale rather than its name, so the expectation follows whichever
    // separator main set.
    const bool comma = QLocale().decimalPoint() == QLatin1String(",");
    const std::optional<double> expected = comma ? std::optional<double>(1.5) : std::nullopt;
    QCOMPARE(NumberFromText(QStringLiteral("1,5")), expected);
    // Under a comma locale "1,000" is one, not a thousand.
    QCOMPARE(NumberFromText(QStringLiteral("1,000")),
             comma ? std::optional<double>(1) : std::nullopt);

    // Written with the locale's separator; the geometry read returns the magnitude 1234.5.
    StoreNumber(SettingKey::tinteltleft, -1234.5);
    QCOMPARE(ReadSetting(SettingKey::tinteltleft),
             comma ? QStringLiteral("-1234,5") : QStringLiteral("-1234.5"));
    QCOMPARE(ReadGeometry(SettingKey::tinteltleft, kScreen), 1234.5);
}

// The store writes and reads numbers in the user's locale, which is the
// default QLocale; so every test runs once per locale, in one process.
int main(int argc, char** argv) {
    // One application object serves every locale run.
    QCoreApplication app(argc, argv);
    struct LocaleRun {
        const char* name;
        const char* decimalPoint;
    };
    // Two point locales and two comma locales, so both separators are covered.
    const LocaleRun runs[] = {{"en_US", "."}, {"C", "."}, {"de_DE", ","}, {"ru_RU", ","}};
    // Created once, before any run, because the configuration directory is fixed at the first
    // QSettings.
    const QTemporaryDir config;
    int failures = 0;
    for (const LocaleRun& run : runs) {
        QLocale::setDefault(QLocale(QString::fromLatin1(run.name)));
        // The run really has the separator it is meant to cover.
        if (QLocale().decimalPoint() != QLatin1String(run.decimalPoint)) {
            qCritical("locale %s has no '%s' decimal point", run.name, run.decimalPoint);
            return 1;
        }
        qInfo("locale %s", run.name);
        // A fresh test object per locale, given the same directory.
        TestSettingsStore test(config);
        // qExec's results are added up, so failures in any locale make the exit code non-zero.
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}
#include "test_settings_store.moc"
