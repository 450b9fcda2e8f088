#include "core/SettingsStore.h"

#include "core/CodeFormats.h"
#include "core/Language.h"
#include "core/SystemError.h"
#include "core/UserFileLock.h"
#include "core/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr const char* kOrganization = "Zelmo";
constexpr const char* kGroup = "window";

enum class DefaultRule {
    Fixed,
    ScreenWidth,             // single precision
    ScreenHeightLess500,     // single precision
    HalfScreenHeightLess500, // 32-bit: rounded height integer-divided by 2, minus 500
};

// Turns the number a stored text holds (nothing when it holds none) into the
// key's value; `fallback` is the key's default.
using Conversion = double (*)(std::optional<double> number, double fallback);

double AsTruth(std::optional<double> number, double fallback) {
    if (!number) {
        return fallback;
    }
    return *number != 0 ? -1 : 0;
}

// A 16-bit integer conversion: halves to even, nothing when out of range.
std::optional<int> AsInt16(std::optional<double> number) {
    if (!number) {
        return std::nullopt;
    }
    const double rounded = RoundHalfEven(*number);
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    return int(rounded);
}

double AsPalette(std::optional<double> number, double fallback) {
    const auto value = AsInt16(number);
    return value && *value >= 101 && *value <= 103 ? *value : fallback;
}

// -1 is the format box with nothing selected, which it may have been at unload.
double AsFormat(std::optional<double> number, double fallback) {
    const auto value = AsInt16(number);
    return value && *value >= -1 && *value <= kLastCodeFormat ? *value : fallback;
}

double AsChannel(std::optional<double> number, double fallback) {
    if (!number) {
        return fallback;
    }
    return std::clamp(RoundHalfEven(*number), 0.0, double(RGBMAX));
}

double AsPackedColor(std::optional<double> number, double fallback) {
    if (!number || *number != std::floor(*number) || *number < 0 || *number > 0xFFFFFF) {
        return fallback;
    }
    return *number;
}

// Stored positions can be negative (a window dragged off the left edge); they
// are used as their absolute value.
double AsTwips(std::optional<double> number, double fallback) {
    return std::min(std::fabs(number ? *number : fallback), kMaxGeometryTwips);
}

struct SettingRow {
    SettingKey key;
    const char* name;
    DefaultRule rule;
    double fixedDefault; // for DefaultRule::Fixed
    Conversion read;
};

// Every key the program keeps, in SettingKey order.
constexpr SettingRow kSettings[] = {
    {SettingKey::OnTop, "OnTop", DefaultRule::Fixed, 0, AsTruth},
    {SettingKey::palette, "palette", DefaultRule::Fixed, 101, AsPalette},
    {SettingKey::format, "format", DefaultRule::Fixed, 0, AsFormat},
    {SettingKey::r, "r", DefaultRule::Fixed, 255, AsChannel},
    {SettingKey::g, "g", DefaultRule::Fixed, 255, AsChannel},
    {SettingKey::b, "b", DefaultRule::Fixed, 255, AsChannel},
    {SettingKey::tintelleft, "tintelleft", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tinteltop, "tinteltop", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tinteltleft, "tinteltleft", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelttop, "tintelttop", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tinteltw, "tinteltw", DefaultRule::ScreenWidth, 0, AsTwips},
    {SettingKey::tintelth, "tintelth", DefaultRule::ScreenHeightLess500, 0, AsTwips},
    {SettingKey::tintelnleft, "tintelnleft", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelntop, "tintelntop", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelnw, "tintelnw", DefaultRule::Fixed, 4125, AsTwips},
    {SettingKey::tintelnh, "tintelnh", DefaultRule::HalfScreenHeightLess500, 0, AsTwips},
    {SettingKey::tintelsleft, "tintelsleft", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelstop, "tintelstop", DefaultRule::HalfScreenHeightLess500, 0, AsTwips},
    {SettingKey::tintelsw, "tintelsw", DefaultRule::Fixed, 3015, AsTwips},
    {SettingKey::tintelsh, "tintelsh", DefaultRule::HalfScreenHeightLess500, 0, AsTwips},
    {SettingKey::tintelcleft, "tintelcleft", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelctop, "tintelctop", DefaultRule::Fixed, 0, AsTwips},
    {SettingKey::tintelcback, "tintelcback", DefaultRule::Fixed, 0xFFFFFF, AsPackedColor},
};

constexpr bool SettingsFollowKeyOrder() {
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        if (static_cast<std::size_t>(kSettings[i].key) != i) {
            return false;
        }
    }
    return std::size(kSettings) == kSettingKeyCount;
}
static_assert(SettingsFollowKeyOrder(), "kSettings must list every SettingKey in enum order");

const SettingRow& Row(SettingKey key) {
    return kSettings[static_cast<std::size_t>(key)];
}

// Keeps a screen size from the outside world finite and small enough for the
// integer steps of the defaults.
double SaneTwips(double twips) {
    if (!std::isfinite(twips)) {
        return 0;
    }
    return std::clamp(twips, -kMaxGeometryTwips, kMaxGeometryTwips);
}

double DefaultValue(const SettingRow& row, ScreenTwips screen) {
    switch (row.rule) {
    case DefaultRule::Fixed:
        return row.fixedDefault;
    case DefaultRule::ScreenWidth:
        return float(SaneTwips(screen.width));
    case DefaultRule::ScreenHeightLess500:
        return float(SaneTwips(screen.height) - 500);
    case DefaultRule::HalfScreenHeightLess500:
        return double(std::int32_t(RoundHalfEven(SaneTwips(screen.height))) / 2 - 500);
    }
    return row.fixedDefault;
}

// A fresh handle per access, so nothing of ours outlives a call; QSettings
// itself re-reads the file when another process has changed it.
std::unique_ptr<QSettings> OpenWindowSection() {
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromLatin1(kOrganization));
    settings->beginGroup(QString::fromLatin1(kGroup));
    return settings;
}

QString VariantText(const QVariant& value) {
    // An unquoted "1,5" typed into the file comes back as a list of two texts.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(u',');
    }
    return value.toString();
}

QString WithLatinDecimalPoint(QString text, const QLocale& locale) {
    const QString point = locale.decimalPoint();
    if (point != QLatin1String(".")) {
        text.replace(point, QLatin1String("."));
    }
    return text;
}

} // namespace

QString SettingName(SettingKey key) {
    return QString::fromLatin1(Row(key).name);
}

QString DefaultText(SettingKey key, ScreenTwips screen) {
    return NumberText(DefaultValue(Row(key), screen));
}

QString ReadSetting(SettingKey key, ScreenTwips screen) {
    const auto settings = OpenWindowSection();
    const QString name = SettingName(key);
    if (!settings->contains(name)) {
        return DefaultText(key, screen);
    }
    return VariantText(settings->value(name));
}

namespace {

using SettingsMap = QMap<QString, QVariant>;

SettingsMap AllValues(const QString& path) {
    QSettings settings(path, QSettings::IniFormat);
    SettingsMap values;
    for (const QString& key : settings.allKeys()) {
        values.insert(key, settings.value(key));
    }
    return values;
}

QString RandomSuffix() {
    return QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
}

// The new settings file, written whole beside the old one and read back:
// QSettings (Qt 6.4) can report a write the disk refused as done and leave an
// empty file, so its own write never goes to the real file. The copy it writes
// is read back under a name it has never seen, past its cache of files.
// Returns the path of the checked file, or 0 and the errno.
int WriteCheckedSettingsFile(const QString& path, const QList<SettingValue>& values,
                             QString* checkedPath) {
    QByteArray old;
    const int readError = ReadUserFile(path, &old);
    if (readError != 0 && readError != ENOENT) {
        return readError;
    }
    const QString draft = path + QStringLiteral(".draft-") + RandomSuffix();
    if (const int error = ReplaceUserFile(draft, old)) {
        return error;
    }
    SettingsMap expected = AllValues(draft);
    {
        QSettings settings(draft, QSettings::IniFormat);
        settings.beginGroup(QString::fromLatin1(kGroup));
        for (const SettingValue& value : values) {
            settings.setValue(SettingName(value.key), value.text);
            expected.insert(QString::fromLatin1(kGroup) + u'/' + SettingName(value.key),
                            value.text);
        }
        settings.sync();
    }
    QByteArray written;
    int error = ReadUserFile(draft, &written);
    RemoveUserFile(draft);
    const QString check = path + QStringLiteral(".check-") + RandomSuffix();
    if (error == 0) {
        error = ReplaceUserFile(check, written);
    }
    if (error == 0 && AllValues(check) != expected) {
        // Cut short: a write of its size meets the cause again. Where it
        // does not, the difference is a value QSettings does not read back as
        // it wrote it (a damaged file), and the file is as good as it gets.
        error = ProbeWriteInDirectory(QFileInfo(path).absolutePath(),
                                      std::max(old.size(), written.size()) + 4096);
    }
    if (error != 0) {
        RemoveUserFile(check);
        return error;
    }
    *checkedPath = check;
    return 0;
}

qint64 Milliseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

// QSettings keeps files it has read in memory and reads one again only when
// its size or its modification time, to the millisecond, has changed; two
// stores within a millisecond could leave the same size. Every new file is
// therefore a millisecond newer than the one it replaces, at least.
void KeepModificationTimeRising(const QByteArray& newFile, const struct stat& old) {
    struct stat written;
    if (::stat(newFile.constData(), &written) != 0 ||
        Milliseconds(written.st_mtim) > Milliseconds(old.st_mtim)) {
        return;
    }
    const qint64 later = Milliseconds(old.st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1'000'000}};
    ::utimensat(AT_FDCWD, newFile.constData(), times, 0);
}

QString CannotStore(const QString& path, int error) {
    return Text(UiText::CannotStoreSettings)
        .arg(QDir::toNativeSeparators(path), SystemErrorText(error));
}

} // namespace

QString StoreSettings(const QList<SettingValue>& values) {
    const QString path = OpenWindowSection()->fileName();
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory)) {
        const int error = ProbeWriteInDirectory(directory, 1);
        return CannotStore(path, error != 0 ? error : EIO);
    }
    // The lock QSettings itself takes, so that another Tintel's write waits.
    UserFileLock lock(path);
    QString error;
    if (!lock.Lock(&error, UiText::CannotStoreSettings)) {
        return error;
    }
    QString checked;
    if (const int failure = WriteCheckedSettingsFile(path, values, &checked)) {
        return CannotStore(path, failure);
    }
    struct stat old;
    const QByteArray encodedPath = QFile::encodeName(path);
    if (::stat(encodedPath.constData(), &old) == 0) {
        const QByteArray encodedChecked = QFile::encodeName(checked);
        ::chmod(encodedChecked.constData(), old.st_mode & 07777);
        KeepModificationTimeRising(encodedChecked, old);
    }
    if (::rename(QFile::encodeName(checked).constData(), encodedPath.constData()) != 0) {
        const int failure = errno;
        RemoveUserFile(checked);
        return CannotStore(path, failure);
    }
    return {};
}

QString StoreSetting(SettingKey key, const QString& text) {
    return StoreSettings({{key, text}});
}

namespace {

double ReadConverted(SettingKey key, ScreenTwips screen, Conversion read) {
    const double fallback = DefaultValue(Row(key), screen);
    return read(NumberFromText(ReadSetting(key, screen)), fallback);
}

double ReadConverted(SettingKey key) {
    return ReadConverted(key, {}, Row(key).read);
}

} // namespace

bool ReadOnTop() {
    return ReadConverted(SettingKey::OnTop) != 0;
}

int ReadPalette() {
    return int(ReadConverted(SettingKey::palette));
}

int ReadFormat() {
    return int(ReadConverted(SettingKey::format));
}

RgbColor ReadColor() {
    return RgbColor{quint8(ReadConverted(SettingKey::r)), quint8(ReadConverted(SettingKey::g)),
                    quint8(ReadConverted(SettingKey::b))};
}

void StoreColor(RgbColor color) {
    StoreSetting(SettingKey::r, QString::number(color.red));
    StoreSetting(SettingKey::g, QString::number(color.green));
    StoreSetting(SettingKey::b, QString::number(color.blue));
}

RgbColor ReadContrastBackground() {
    return UnpackColorRef(std::int32_t(ReadConverted(SettingKey::tintelcback)));
}

void StoreContrastBackground(RgbColor color) {
    StoreSetting(SettingKey::tintelcback, QString::number(PackRgb(color)));
}

double ReadGeometry(SettingKey key, ScreenTwips screen) {
    return ReadConverted(key, screen, AsTwips);
}

WindowGeometry ReadWindowGeometry(const GeometryKeys& keys, ScreenTwips screen) {
    return WindowGeometry{ReadGeometry(keys.left, screen), ReadGeometry(keys.top, screen),
                          ReadGeometry(keys.width, screen), ReadGeometry(keys.height, screen)};
}

void StoreNumber(SettingKey key, double value) {
    StoreSetting(key, NumberText(value));
}

void StoreWindowGeometry(const GeometryKeys& keys, const WindowGeometry& geometry) {
    StoreNumber(keys.left, geometry.left);
    StoreNumber(keys.top, geometry.top);
    StoreNumber(keys.width, geometry.width);
    StoreNumber(keys.height, geometry.height);
}

QString NumberText(double value) {
    if (value == 0) {
        value = 0; // no "-0"
    }
    // Plain ASCII digits and sign, whatever the locale writes them with; only
    // the decimal separator is the user's.
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) {
        text.replace(u'.', point);
    }
    return text;
}

std::optional<double> NumberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    QLocale user;
    user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = user.toDouble(trimmed, &ok);
    if (!ok) {
        // What NumberText wrote (ASCII digits around the user's separator), or
        // a text written under the C locale.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        value = c.toDouble(WithLatinDecimalPoint(trimmed, user), &ok);
    }
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
