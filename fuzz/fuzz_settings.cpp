// The settings file as a user may have edited it: every key read through its
// conversion, under several locales and screen sizes.
#include "core/CodeFormats.h"
#include "fuzz/FuzzSupport.h"

#include "core/SettingsStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The program reads its settings with its windows' application running, and
// QSettings decodes a serialised value of any type it names. A picture or an
// icon needs the GUI application to be read at all: without one Qt stops the
// process, which the program itself never meets.
void StartGuiApplication() {
    static int argc = 1;
    static char name[] = "fuzz_settings";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication* const app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

constexpr SettingKey kGeometryKeys[] = {
    SettingKey::tintelleft, SettingKey::tinteltop, SettingKey::tinteltleft, SettingKey::tintelttop,
    SettingKey::tinteltw,   SettingKey::tintelth,  SettingKey::tintelnleft, SettingKey::tintelntop,
    SettingKey::tintelnw,   SettingKey::tintelnh,  SettingKey::tintelsleft, SettingKey::tintelstop,
    SettingKey::tintelsw,   SettingKey::tintelsh,  SettingKey::tintelcleft, SettingKey::tintelctop,
};

QString StoreFile() {
    static QTemporaryDir directory;
    static const bool pathSet = [] {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory.path());
        return true;
    }();
    Q_UNUSED(pathSet);
    return directory.filePath(QStringLiteral("Zelmo.ini"));
}

// QSettings skips re-reading a file of unchanged size and time, and several
// inputs may be written within one tick of the clock.
void WriteStore(const QByteArray& bytes) {
    static std::time_t stamp = 1'000'000'000;
    const QString path = StoreFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(bytes);
    file.close();
    const struct timespec times[2] = {{++stamp, 0}, {stamp, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

double TakeDouble(FuzzInput& input) {
    const QByteArray bytes = input.takeBytes(sizeof(double)).leftJustified(sizeof(double), '\0');
    double value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

void CheckNumberReadsBack(double value) {
    const auto back = NumberFromText(NumberText(value));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == value);
}

void CheckEveryRead(ScreenTwips screen) {
    const int palette = ReadPalette();
    FUZZ_CHECK(palette >= 101 && palette <= 103);
    const int format = ReadFormat();
    FUZZ_CHECK(format >= -1 && format <= kLastCodeFormat);
    (void)ReadOnTop();
    (void)ReadColor();
    (void)ReadContrastBackground();
    for (const SettingKey key : kGeometryKeys) {
        const double twips = ReadGeometry(key, screen);
        FUZZ_CHECK(std::isfinite(twips) && twips >= 0 && twips <= kMaxGeometryTwips);
        // What the window stores at unload must read back as it was.
        CheckNumberReadsBack(twips);
    }
}

void CheckNumberText(const QString& text) {
    const auto number = NumberFromText(text);
    if (number) {
        FUZZ_CHECK(std::isfinite(*number));
        CheckNumberReadsBack(*number);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartGuiApplication();
    FuzzInput input(data, size);
    const uint8_t mode = input.takeByte();
    QLocale::setDefault(FuzzLocale(input.takeByte()));
    ScreenTwips screen;
    if (mode & 2) {
        screen.width = TakeDouble(input);
        screen.height = TakeDouble(input);
    } else {
        screen = {19200, 14400};
    }
    const double stored = (mode & 4) ? std::fabs(TakeDouble(input)) : 0;

    const SettingKey textKey = SettingKey(input.takeByte() % kSettingKeyCount);
    const QByteArray rest = input.rest();
    if (mode & 8) {
        // The number conversion alone, without the file: many more inputs a second.
        CheckNumberText(QString::fromUtf8(rest));
        return 0;
    }
    QByteArray file;
    if (mode & 1) {
        file = rest; // the whole file as typed
    } else {
        // One value under every key, so each conversion sees it.
        file = "[window]\n";
        for (int k = 0; k < kSettingKeyCount; ++k) {
            file += SettingName(SettingKey(k)).toLatin1() + '=' + rest + '\n';
        }
    }
    WriteStore(file);
    CheckEveryRead(screen);
    CheckNumberText(ReadSetting(textKey, screen));

    if (mode & 4) {
        // A position the program stores itself, read back from the same file.
        if (std::isfinite(stored) && stored <= kMaxGeometryTwips) {
            StoreNumber(SettingKey::tintelleft, stored);
            FUZZ_CHECK(ReadGeometry(SettingKey::tintelleft, screen) == stored);
        }
    }
    return 0;
}
