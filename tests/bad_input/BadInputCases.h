#pragma once

// The bad-input table, shared by the parent, which prepares each case's
// sandbox and checks the outcome, and the child, which runs the case.

#include <QByteArray>
#include <QString>

#include <span>
#include <string_view>

// What the case feeds its input to.
enum class Source {
    SettingValue,     // input: the value of key `extra` in the settings file
    SettingsFile,     // input: the whole settings file
    MainWindowLoad,   // input: the whole settings file, read by the main window's load
    SettingsStore,    // stores palette 102 and reads it back
    MainWindowExit,   // loads and unloads the main window; what it told the user
    SavedListSave,    // input: the list file; saves the colour `extra`
    SavedListDelete,  // input: the list file; deletes the line `extra`
    SavedListPage,    // input: the list file; builds the saved colours page
    CustomColorsRead, // input: the custom colours file
    CustomColorsWrite,
    TypedText,        // input: the text typed into value box `extra`
    SavedPageAddress, // input: an address of the saved colours page
    NamedPageAddress, // input: an address of the named colours page
    PaletteImport,    // input: a palette file named `extra` in the profile; imported
};

// Where the environment says the files are.
enum class Place {
    Normal,
    NoProfile,           // neither USERPROFILE nor HOME
    RelativeProfile,     // USERPROFILE relative, HOME fine
    MissingProfile,      // USERPROFILE and HOME name a missing directory
    ProfileIsFile,       // ... a regular file
    ListIsDirectory,     // SavedColors.ini is a directory
    ListIsPipe,          // ... a named pipe no one writes to
    ListIsDevice,        // ... a link to /dev/zero, which never ends
    CustomIsPipe,        // CustomColors.ini is a named pipe
    CustomIsDirectory,   // CustomColors.ini is a directory
    ReadOnlyProfile,     // the profile directory cannot be written (not as root)
    ListLocked,          // a running process holds the lock beside SavedColors.ini
    CustomLocked,        // ... beside CustomColors.ini
    ListLockLeftEmpty,   // an empty lock file left by a killed process, 2 s ago
    ConfigMissing,       // XDG_CONFIG_HOME names a missing directory
    ConfigUnderFile,     // XDG_CONFIG_HOME lies under a regular file
    RuntimeOpenToOthers, // XDG_RUNTIME_DIR mode 0777
    RuntimeRelative,
    RuntimeUnset,
    CacheUnderFile, // no XDG_RUNTIME_DIR, XDG_CACHE_HOME under a regular file
    PaletteIsDirectory,
    PaletteIsPipe, // a named pipe no one writes to
    PaletteOf50MB,
};

struct BadInputCase {
    const char* name;
    Source source;
    Place place;
    std::string_view input;
    const char* extra;
    const char* expected; // the child's report
};

// The list every case starts from, unless its input is the list.
inline constexpr std::string_view kList = "#112233\r\n#AABBCC\r\n#FF4500\r\n";
// The colour the typed-text cases start from.
inline constexpr std::string_view kStartSettings = "[window]\nr=18\ng=52\nb=86\nformat=0\n";
// Stands for a value of a million nines, too long to write here.
inline constexpr std::string_view kMegabyteOfNines = "<1 MB of nines>";

std::span<const BadInputCase> BadInputCases();

bool UsesListInput(Source source);

inline QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Runs in the child: feeds the case's input to the program and says what came of it.
QString RunBadInputCase(const BadInputCase& c);
