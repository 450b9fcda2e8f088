#pragma once

#include "core/ColorModel.h"

#include <QList>
#include <QString>

#include <optional>

// The per-user settings store: QSettings in ini format, organisation "Zelmo"
// (the file $XDG_CONFIG_HOME/Zelmo.ini), group "window". Values are texts.
// Every read goes to the store; nothing is cached here.

// Every key, in the order of the table in SettingsStore.cpp.
enum class SettingKey {
    OnTop,
    palette,
    format,
    r,
    g,
    b,
    tintelleft,
    tinteltop,
    tinteltleft,
    tintelttop,
    tinteltw,
    tintelth,
    tintelnleft,
    tintelntop,
    tintelnw,
    tintelnh,
    tintelsleft,
    tintelstop,
    tintelsw,
    tintelsh,
    tintelcleft,
    tintelctop,
    tintelcback,
};
inline constexpr int kSettingKeyCount = 23;

// The screen's size in twips (pixels x 15); some defaults depend on it.
struct ScreenTwips {
    double width = 0;
    double height = 0;
};

// Left, top, width and height keys of a window; the main window has no size keys.
struct GeometryKeys {
    SettingKey left;
    SettingKey top;
    SettingKey width;
    SettingKey height;
};
inline constexpr GeometryKeys kTestWindowKeys{SettingKey::tinteltleft, SettingKey::tintelttop,
                                              SettingKey::tinteltw, SettingKey::tintelth};
inline constexpr GeometryKeys kNamedWindowKeys{SettingKey::tintelnleft, SettingKey::tintelntop,
                                               SettingKey::tintelnw, SettingKey::tintelnh};
inline constexpr GeometryKeys kSavedWindowKeys{SettingKey::tintelsleft, SettingKey::tintelstop,
                                               SettingKey::tintelsw, SettingKey::tintelsh};

// Stored positions and sizes are read back no larger than this (in absolute
// value), so that later integer conversions of them cannot overflow.
inline constexpr double kMaxGeometryTwips = 1'000'000;

struct WindowGeometry {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The key's name in the store ("OnTop", "tinteltop", ...).
QString SettingName(SettingKey key);
// The decimal text of the key's default.
QString DefaultText(SettingKey key, ScreenTwips screen);

// The stored text, or the default's text when the key is absent.
QString ReadSetting(SettingKey key, ScreenTwips screen = {});
struct SettingValue {
    SettingKey key;
    QString text;
};

// Creates or replaces the values in one write of the store, which replaces its
// file whole: on failure the old file stays as it was. Returns an empty text,
// or a message for the user that names the cause.
QString StoreSettings(const QList<SettingValue>& values);
// Creates or replaces the value; as StoreSettings.
QString StoreSetting(SettingKey key, const QString& text);

// Typed reads. A value that does not convert falls back to the key's default
// or is clamped; the table in the settings test shows which.
bool ReadOnTop();
int ReadPalette();                                       // 101, 102 or 103
int ReadFormat();                                        // -1 (no selection) to kLastCodeFormat
RgbColor ReadColor();                                    // "r", "g", "b"
void StoreColor(RgbColor color);                         // "r", "g", "b", as the window stores them
// The contrast window's background, stored as red + green * 256 + blue * 65536.
RgbColor ReadContrastBackground();
double ReadGeometry(SettingKey key, ScreenTwips screen); // absolute value, twips
WindowGeometry ReadWindowGeometry(const GeometryKeys& keys, ScreenTwips screen);

// Stores a number as its shortest decimal text: whole numbers without a
// fraction, a fraction with the user's locale's decimal separator.
void StoreNumber(SettingKey key, double value);
void StoreWindowGeometry(const GeometryKeys& keys, const WindowGeometry& geometry);
void StoreContrastBackground(RgbColor color);
QString NumberText(double value);
// Reads a number written by NumberText (the user's locale first, then the C
// locale); nothing when the text is not a finite number.
std::optional<double> NumberFromText(const QString& text);
