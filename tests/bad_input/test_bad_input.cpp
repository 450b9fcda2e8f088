// Every input the program reads from outside, in one table: the settings, the
// saved colours list, the custom colours file, typed text, the two pages'
// addresses and the environment that says where all of them live.
//
// Each case runs in a child process of this executable, in a sandbox of its
// own. The parent asserts that the child ended normally (no crash), within its
// time (no hang), reported the documented fallback, and that no saved colour
// was lost.

#include "core/CustomColors.h"
#include "main_window/Forms.h"
#include "core/PageAddress.h"
#include "core/PaletteFile.h"
#include "core/SavedColors.h"
#include "core/SavedColorsPage.h"
#include "core/SettingsStore.h"
#include "main_window/MainWindowHooks.h"
#include "main_window/frmDIruro.h"
#include "tests/support/MainWindowControls.h"

#include <QApplication>
#include <QDateTime>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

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
    PaletteIsPipe,   // a named pipe no one writes to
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
constexpr std::string_view kList = "#112233\r\n#AABBCC\r\n#FF4500\r\n";
// The colour the typed-text cases start from.
constexpr std::string_view kStartSettings = "[window]\nr=18\ng=52\nb=86\nformat=0\n";

// Control characters and bytes above 127 in every position.
constexpr std::string_view kBinary =
    "\x00\x01\x02\x7f\x80\xff\xfe[window]\x00r=\xff\r\n\x1b[0m\t\x00\x00=\x00\x89PNG\r\n\x1a\n"sv;

// Stands for a value of a million nines, too long to write here.
constexpr std::string_view kMegabyteOfNines = "<1 MB of nines>";

constexpr std::string_view kDefaultSummary =
    "OnTop=false palette=101 format=0 color=#FFFFFF left=0 top=0";

// clang-format off
const BadInputCase kCases[] = {
    // Settings: one value of one key, as the file holds it. The conversion of
    // each value is the settings store's own table; what stays here is what
    // only the file's syntax or its size brings.
    {"left unquoted list", Source::SettingValue, Place::Normal, "12,5,7", "tintelleft", "0"},
    {"width with blanks", Source::SettingValue, Place::Normal, "\"  3015  \"", "tintelsw", "3015"},
    {"width 1 MB of digits", Source::SettingValue, Place::Normal, kMegabyteOfNines, "tintelsw",
     "3015"},

    // Settings: the whole file.
    {"settings binary", Source::SettingsFile, Place::Normal, kBinary, "", kDefaultSummary.data()},
    {"settings outside the group", Source::SettingsFile, Place::Normal, "r=1\ng=2\nb=3\n", "",
     kDefaultSummary.data()},
    {"settings group unclosed", Source::SettingsFile, Place::Normal, "[window\nr=1\n", "",
     "OnTop=false palette=101 format=0 color=#01FFFF left=0 top=0"},
    {"settings typed values", Source::SettingsFile, Place::Normal,
     "[window]\nr=@Variant(\\0\\0\\0\\x7f)\ng=@ByteArray(12)\nb=\"\\x41\"\nOnTop=@Invalid()\n", "",
     "OnTop=false palette=101 format=0 color=#FF0CFF left=0 top=0"},
    // Found by fuzzing: QSettings decodes the serialised list itself and asks
    // for some 21 GB, which it may get or be refused; either way the default.
    {"settings serialised list asking for gigabytes", Source::SettingsFile, Place::Normal,
     "[window]\n$r=\"\\x41\\u0042\"\ng=@Variant(\\0\\0\\0\\t(\\0\\0\\0\\x7eArray(12)\n"
     "[window=1\n", "", kDefaultSummary.data()},
    // Found by fuzzing: serialised pictures, which Qt reads only with a GUI
    // application running. The program always has one; the values are no numbers.
    {"settings serialised icon, pixmap and image", Source::SettingsFile, Place::Normal,
     "[window]\nr=@Variant(\\0\\0\\0\\x45\\0\\0\\0\\0\\x10)\n"
     "g=@Variant(\\0\\0\\0\\x41\\0\\0\\0\\0\\x10)\n"
     "b=@Variant(\\0\\0\\0\\x46\\0\\0\\0\\0\\x10)\n", "", kDefaultSummary.data()},
    {"settings UTF-16", Source::SettingsFile, Place::Normal,
     "\xff\xfe[\0w\0i\0n\0d\0o\0w\0]\0\n\0r\0=\0\x31\0\n\0"sv, "", kDefaultSummary.data()},
    {"main window load every key wrong", Source::MainWindowLoad, Place::Normal,
     "[window]\nOnTop=x\npalette=999\nformat=99\nr=-1\ng=1e999\nb=abc\ntintelleft=nan\n"
     "tinteltop=-inf\n",
     "", "color=#00FFFF format=0 left=0 top=0"},
    {"main window load binary", Source::MainWindowLoad, Place::Normal, kBinary, "",
     "color=#FFFFFF format=0 left=0 top=0"},
    {"settings directory missing", Source::SettingsStore, Place::ConfigMissing, "", "",
     "palette=102"},
    {"settings directory under a file", Source::SettingsStore, Place::ConfigUnderFile, "", "",
     "palette=101"},
    {"settings at exit", Source::MainWindowExit, Place::Normal, "", "", "nothing told"},
    {"settings at exit under a file", Source::MainWindowExit, Place::ConfigUnderFile, "", "",
     "told: Not a directory"},

    // The saved colours list.
    {"save into 0 bytes", Source::SavedListSave, Place::Normal, "", "#FF4500", "saved"},
    {"save after a line without CR LF", Source::SavedListSave, Place::Normal,
     "#112233\r\n#AABBCC", "#FF4500", "saved"},
    {"save beside lower case", Source::SavedListSave, Place::Normal, "#ff4500\r\n", "#FF4500",
     "saved"},
    {"save a listed colour", Source::SavedListSave, Place::Normal, kList, "#AABBCC",
     "already listed"},
    {"save into binary", Source::SavedListSave, Place::Normal, kBinary, "#FF4500", "saved"},
    {"save with lone LF ends", Source::SavedListSave, Place::Normal, "#112233\n#FF4500\n",
     "#FF4500", "saved"},
    {"delete duplicates and blanks", Source::SavedListDelete, Place::Normal,
     "#112233\r\n\r\n#AABBCC\r\n#112233\r\n\r\n", "#112233", "reopen"},
    {"delete an unlisted colour", Source::SavedListDelete, Place::Normal, kList, "#000000",
     "reopen"},
    {"delete the only line without CR LF", Source::SavedListDelete, Place::Normal, "#112233",
     "#112233", "reopen"},
    {"delete the only line", Source::SavedListDelete, Place::Normal, "#112233\r\n", "#112233",
     "list now empty"},
    {"delete within lone LF ends", Source::SavedListDelete, Place::Normal, "#112233\n#AABBCC\n",
     "#112233", "reopen"},
    {"delete from binary", Source::SavedListDelete, Place::Normal, kBinary, "#FF4500", "reopen"},
    {"page of binary", Source::SavedListPage, Place::Normal, kBinary, "",
     "written 3 rows in the runtime directory"},
    {"page of 0 bytes", Source::SavedListPage, Place::Normal, "", "",
     "written 0 rows in the runtime directory"},

    // The custom colours file.
    {"custom values out of range", Source::CustomColorsRead, Place::Normal,
     "0,256\r\n1,-1\r\n2,1e2\r\n3,0x1\r\n4,\r\n5\r\n", "", "defaults"},
    {"custom short file", Source::CustomColorsRead, Place::Normal, "0,1\r\n1,2\r\n2,3\r\n", "",
     "1=#010203"},
    {"custom index fields ignored", Source::CustomColorsRead, Place::Normal,
     "63,1\n\n\n62,2\n61,3\n", "", "1=#010203"},
    {"custom binary", Source::CustomColorsRead, Place::Normal, kBinary, "", "defaults"},
    {"custom file is a directory", Source::CustomColorsRead, Place::CustomIsDirectory, "", "",
     "defaults"},
    {"custom write into a directory", Source::CustomColorsWrite, Place::CustomIsDirectory, "", "",
     "failed"},

    // Typed text: a value the box cannot take is undone without a word.
    {"typed 256", Source::TypedText, Place::Normal, "256", "0", "#123456 box=18"},
    {"typed letters", Source::TypedText, Place::Normal, "abc", "1", "#123456 box=52"},
    {"typed nothing", Source::TypedText, Place::Normal, "", "2", "#123456 box=86"},
    {"typed blanks around", Source::TypedText, Place::Normal, " 200 ", "0", "#C83456 box=200"},
    {"typed half to even", Source::TypedText, Place::Normal, "12.5", "0", "#0C3456 box=12"},
    {"typed nan", Source::TypedText, Place::Normal, "nan", "0", "#123456 box=18"},
    {"typed 1e999", Source::TypedText, Place::Normal, "1e999", "2", "#123456 box=86"},
    {"typed luminance 300", Source::TypedText, Place::Normal, "300", "5", "#123456 box=49"},

    // Page addresses.
    {"saved page delete with a second fragment", Source::SavedPageAddress, Place::Normal,
     "file:///run/user/1/tintel/del#112233#AABBCC", "", "delete #112233: reopen"},
    {"saved page bare del", Source::SavedPageAddress, Place::Normal, "del", "", "delete : reopen"},
    {"saved page del without fragment", Source::SavedPageAddress, Place::Normal,
     "file:///x/del%23AABBCC", "", "load"},
    {"saved page swatch not hex", Source::SavedPageAddress, Place::Normal,
     "file:///x/tntmp.html#zz12g", "", "swatch #001200"},
    {"saved page swatch short", Source::SavedPageAddress, Place::Normal, "file:///x/t.html#AB",
     "", "swatch #AB0000"},
    {"saved page script", Source::SavedPageAddress, Place::Normal, "javascript:alert(1)", "",
     "load"},
    {"named page empty fragment", Source::NamedPageAddress, Place::Normal,
     "res:///usr/bin/Tintel.exe/A.HTM#", "", "#000000"},
    {"named page two fragments", Source::NamedPageAddress, Place::Normal,
     "res:///d/Tintel.exe/A.HTM#F0F8FF.HTM#000000", "", "#F0F8FF"},
    {"named page foreign address", Source::NamedPageAddress, Place::Normal, "about:blank", "",
     "none"},

    // The environment.
    {"no profile: save", Source::SavedListSave, Place::NoProfile, kList, "#000000", "failed"},
    {"no profile: custom colours", Source::CustomColorsRead, Place::NoProfile, "0,1\r\n", "",
     "defaults"},
    {"no profile: custom write", Source::CustomColorsWrite, Place::NoProfile, "", "", "failed"},
    {"relative profile: HOME serves", Source::SavedListSave, Place::RelativeProfile, kList,
     "#000000", "saved"},
    {"missing profile: save", Source::SavedListSave, Place::MissingProfile, kList, "#000000",
     "failed"},
    {"missing profile: page", Source::SavedListPage, Place::MissingProfile, kList, "", "no list"},
    {"profile is a file: save", Source::SavedListSave, Place::ProfileIsFile, kList, "#000000",
     "failed"},
    {"list is a directory: save", Source::SavedListSave, Place::ListIsDirectory, kList,
     "#000000", "failed"},
    {"list is a directory: delete", Source::SavedListDelete, Place::ListIsDirectory, kList,
     "#112233", "failed"},
    {"list is a directory: page", Source::SavedListPage, Place::ListIsDirectory, kList, "",
     "failed"},
    {"list is a pipe: save", Source::SavedListSave, Place::ListIsPipe, kList, "#000000",
     "failed"},
    {"list is a pipe: delete", Source::SavedListDelete, Place::ListIsPipe, kList, "#112233",
     "failed"},
    {"list is a pipe: page", Source::SavedListPage, Place::ListIsPipe, kList, "", "failed"},
    {"list links to an endless device: page", Source::SavedListPage, Place::ListIsDevice, kList,
     "", "failed"},
    {"list links to an endless device: save", Source::SavedListSave, Place::ListIsDevice, kList,
     "#000000", "failed"},
    {"custom colours is a pipe", Source::CustomColorsRead, Place::CustomIsPipe, "0,1\r\n", "",
     "defaults"},
    {"read-only profile: delete", Source::SavedListDelete, Place::ReadOnlyProfile, kList,
     "#112233", "failed"},
    {"list locked by a running Tintel: save", Source::SavedListSave, Place::ListLocked, kList,
     "#000000", "failed"},
    {"list locked by a running Tintel: delete", Source::SavedListDelete, Place::ListLocked, kList,
     "#112233", "failed"},
    {"custom colours locked by a running Tintel", Source::CustomColorsWrite, Place::CustomLocked,
     "", "", "failed"},
    {"list lock left empty by a killed Tintel", Source::SavedListSave, Place::ListLockLeftEmpty,
     kList, "#000000", "saved"},
    {"settings directory missing: read", Source::SettingsFile, Place::ConfigMissing, "", "",
     kDefaultSummary.data()},
    {"runtime directory open to others", Source::SavedListPage, Place::RuntimeOpenToOthers, kList,
     "", "written 3 rows in the cache directory"},
    {"runtime directory relative", Source::SavedListPage, Place::RuntimeRelative, kList, "",
     "written 3 rows in the cache directory"},
    {"runtime directory unset", Source::SavedListPage, Place::RuntimeUnset, kList, "",
     "written 3 rows in the cache directory"},
    {"cache directory under a file", Source::SavedListPage, Place::CacheUnderFile, kList, "",
     "failed"},

    // Palettes to import: none of them may change the list.
    {"palette binary", Source::PaletteImport, Place::Normal, kBinary, "p.gpl", "refused: binary"},
    {"palette UTF-16", Source::PaletteImport, Place::Normal, "\xff\xfe#\0F\0F\0"sv, "p.txt",
     "refused: binary"},
    {"palette gpl without header", Source::PaletteImport, Place::Normal, "Name: x\n1 2 3\n",
     "p.gpl", "refused: no GIMP header"},
    {"palette 300 0 0", Source::PaletteImport, Place::Normal, "GIMP Palette\n1 2 3\n300 0 0\n",
     "p.gpl", "refused: bad line 3"},
    {"palette 300 0 0 in a list of hex", Source::PaletteImport, Place::Normal, "300 0 0\n",
     "p.txt", "refused: bad line 1"},
    {"palette of 50 MB", Source::PaletteImport, Place::PaletteOf50MB, "", "p.txt",
     "refused: too large"},
    {"palette is a directory", Source::PaletteImport, Place::PaletteIsDirectory, "", "p.gpl",
     "refused: not a file"},
    {"palette is a pipe", Source::PaletteImport, Place::PaletteIsPipe, "", "p.gpl",
     "refused: not a file"},
};
// clang-format on

bool UsesListInput(Source source) {
    return source == Source::SavedListSave || source == Source::SavedListDelete ||
           source == Source::SavedListPage;
}

QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString ColorText(RgbColor color) {
    return SavedColorLine(color);
}

// ---- The child: runs one case and reports what came of it. ----

QString SettingReport(const QString& key) {
    if (key == u"OnTop") {
        return ReadOnTop() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key == u"palette") {
        return QString::number(ReadPalette());
    }
    if (key == u"format") {
        return QString::number(ReadFormat());
    }
    const RgbColor color = ReadColor();
    if (key == u"r" || key == u"g" || key == u"b") {
        return QString::number(key == u"r" ? color.red : key == u"g" ? color.green : color.blue);
    }
    for (int k = 0; k < kSettingKeyCount; ++k) {
        if (SettingName(SettingKey(k)) == key) {
            return NumberText(ReadGeometry(SettingKey(k), ScreenTwips{19200, 14400}));
        }
    }
    return QStringLiteral("unknown key");
}

QString SettingsSummary() {
    return QStringLiteral("OnTop=%1 palette=%2 format=%3 color=%4 left=%5 top=%6")
        .arg(SettingReport(QStringLiteral("OnTop")), SettingReport(QStringLiteral("palette")),
             SettingReport(QStringLiteral("format")), ColorText(ReadColor()),
             SettingReport(QStringLiteral("tintelleft")),
             SettingReport(QStringLiteral("tinteltop")));
}

void UnloadEveryForm() {
    while (Forms::Count() > 0) {
        Forms::Unload(Forms::Item(Forms::Count() - 1));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString MainWindowReport() {
    frmDIruro& form = Forms::Get<frmDIruro>();
    const QString report = QStringLiteral("color=%1 format=%2 left=%3 top=%4")
                               .arg(ColorText(CurrentColor))
                               .arg(Controls(form).Combo1->currentIndex())
                               .arg(form.Left())
                               .arg(form.Top());
    UnloadEveryForm();
    return report;
}

QString MainWindowExitReport() {
    QString told;
    MainWindowHooks::Current().ShowCriticalError = [&](const QString& text) {
        told = text.section(QStringLiteral(": "), -1);
    };
    Forms::Get<frmDIruro>();
    UnloadEveryForm();
    return told.isEmpty() ? QStringLiteral("nothing told") : QStringLiteral("told: ") + told;
}

QString TypedTextReport(int index, const QString& text) {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.doIt();
    Controls(form).dTex[index]->setText(text);
    form.dTex_KeyUp(index, 0, 0);
    const QString report =
        QStringLiteral("%1 box=%2")
            .arg(ColorText(CurrentColor), Controls(form).dTex[index]->text());
    UnloadEveryForm();
    return report;
}

QString SaveReport(const QString& line) {
    switch (SaveColorLine(line).status) {
    case SaveResult::Saved:
        return QStringLiteral("saved");
    case SaveResult::AlreadyListed:
        return QStringLiteral("already listed");
    case SaveResult::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString DeleteReport(const QString& target) {
    switch (DeleteColorLine(target).status) {
    case DeleteResult::Reopen:
        return QStringLiteral("reopen");
    case DeleteResult::ListNowEmpty:
        return QStringLiteral("list now empty");
    case DeleteResult::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString PageReport() {
    const SavedColorsPageResult page = BuildSavedColorsPageFile();
    switch (page.status) {
    case SavedColorsPageResult::NoList:
        return QStringLiteral("no list");
    case SavedColorsPageResult::Failed:
        return QStringLiteral("failed");
    case SavedColorsPageResult::Written:
        break;
    }
    QFile file(page.pagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("written but unreadable");
    }
    const qsizetype rows = file.readAll().count("<tr><td>");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool inRuntime = !runtime.isEmpty() && page.pagePath.startsWith(runtime + u'/');
    RemoveSavedColorsPage();
    return QStringLiteral("written %1 rows in the %2 directory")
        .arg(rows)
        .arg(inRuntime ? QStringLiteral("runtime") : QStringLiteral("cache"));
}

QString CustomColorsReport() {
    const auto read = CustomColors(ReadCustomColorBlock());
    const auto defaults = CustomColors(DefaultCustomColorBlock());
    QStringList changed;
    for (int n = 0; n < kCustomColorCount; ++n) {
        if (read[n] != defaults[n]) {
            changed << QStringLiteral("%1=%2").arg(n + 1).arg(read[n].name().toUpper());
        }
    }
    return changed.isEmpty() ? QStringLiteral("defaults") : changed.join(u' ');
}

QString SavedPageReport(const QString& address) {
    const SavedPageNavigation what = ClassifySavedPageAddress(address);
    if (const auto* swatch = std::get_if<SavedPageSwatch>(&what)) {
        return QStringLiteral("swatch ") + ColorText(swatch->color);
    }
    if (const auto* deletion = std::get_if<SavedPageDelete>(&what)) {
        return QStringLiteral("delete %1: %2")
            .arg(deletion->target, DeleteReport(deletion->target));
    }
    return QStringLiteral("load");
}

QString PaletteImportReport(const QString& name) {
    static const char* const kRefusals[] = {"read",   "not a file",     "too large", "unreadable",
                                            "binary", "no GIMP header", "bad line",  "no colours"};
    const QString path = ProfileFile(name);
    const PaletteReadResult read = ReadPaletteFile(path);
    const PaletteImportResult import = ImportPaletteIntoSavedColors(path);
    if (import.status == PaletteImportResult::Imported) {
        return QStringLiteral("imported %1, skipped %2").arg(import.added).arg(import.skipped);
    }
    QString refusal = QString::fromLatin1(kRefusals[read.status]);
    if (read.status == PaletteReadResult::BadLine) {
        refusal += u' ' + QString::number(read.line);
    }
    return QStringLiteral("refused: ") + refusal;
}

QString RunCase(const BadInputCase& c) {
    const QString input = QString::fromUtf8(Bytes(c.input));
    const QString extra = QString::fromLatin1(c.extra);
    switch (c.source) {
    case Source::SettingValue:
        return SettingReport(extra);
    case Source::SettingsFile:
        return SettingsSummary();
    case Source::MainWindowLoad:
        return MainWindowReport();
    case Source::MainWindowExit:
        return MainWindowExitReport();
    case Source::SettingsStore:
        StoreSetting(SettingKey::palette, QStringLiteral("102"));
        return QStringLiteral("palette=%1").arg(ReadPalette());
    case Source::SavedListSave:
        return SaveReport(extra);
    case Source::SavedListDelete:
        return DeleteReport(extra);
    case Source::SavedListPage:
        return PageReport();
    case Source::CustomColorsRead:
        return CustomColorsReport();
    case Source::CustomColorsWrite:
        return WriteCustomColorBlock(DefaultCustomColorBlock(), nullptr) ? QStringLiteral("written")
                                                                         : QStringLiteral("failed");
    case Source::TypedText:
        return TypedTextReport(extra.toInt(), input);
    case Source::SavedPageAddress:
        return SavedPageReport(input);
    case Source::NamedPageAddress: {
        const auto color = NamedColorsPageColor(input);
        return color ? ColorText(*color) : QStringLiteral("none");
    }
    case Source::PaletteImport:
        return PaletteImportReport(extra);
    }
    return QStringLiteral("unknown source");
}

// ---- The parent: prepares the sandbox, runs the child, checks the outcome. ----

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The lines of the list that the program counts as colours.
QStringList ListedLines(const QByteArray& bytes) {
    QStringList lines = SplitAtCrLf(QString::fromLatin1(bytes));
    lines.removeAll(QString());
    return lines;
}

// True when every line of `before` other than `removed` is still in `after`,
// in its order.
bool NoColorLost(const QStringList& before, const QStringList& after, const QString& removed) {
    qsizetype at = 0;
    for (const QString& line : before) {
        if (line == removed) {
            continue;
        }
        at = after.indexOf(line, at);
        if (at < 0) {
            return false;
        }
        ++at;
    }
    return true;
}

class Sandbox {
public:
    explicit Sandbox(const BadInputCase& c) : m_case(c) {}

    bool prepare() {
        const QString root = m_dir.path();
        m_profile = root + QStringLiteral("/profile");
        const QString runtime = root + QStringLiteral("/runtime");
        const QString cache = root + QStringLiteral("/cache");
        const QString config = root + QStringLiteral("/config");
        const QString aFile = root + QStringLiteral("/a-file");
        for (const QString& directory : {m_profile, runtime, cache, config}) {
            if (!QDir().mkpath(directory)) {
                return false;
            }
        }
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!WriteAll(aFile, "not a directory")) {
            return false;
        }

        const QByteArray input = Bytes(m_case.input);
        m_listBefore = UsesListInput(m_case.source) ? input : Bytes(kList);
        if (!WriteAll(listPath(), m_listBefore)) {
            return false;
        }
        if (!WriteAll(config + QStringLiteral("/Zelmo.ini"), settingsFile())) {
            return false;
        }
        if (m_case.source == Source::CustomColorsRead && m_case.place != Place::CustomIsDirectory &&
            m_case.place != Place::CustomIsPipe &&
            !WriteAll(m_profile + QStringLiteral("/CustomColors.ini"), input)) {
            return false;
        }
        if (m_case.source == Source::PaletteImport && m_case.place == Place::Normal &&
            !WriteAll(palettePath(), input)) {
            return false;
        }

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("USERPROFILE"), m_profile);
        m_environment.insert(QStringLiteral("HOME"), m_profile);
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) {
            m_environment.remove(QString::fromLatin1(name));
        }
        return placeFiles(root, aFile);
    }

    QString listPath() const { return m_profile + QStringLiteral("/SavedColors.ini"); }
    QString palettePath() const { return m_profile + u'/' + QString::fromLatin1(m_case.extra); }
    QByteArray listBefore() const { return m_listBefore; }
    const QProcessEnvironment& environment() const { return m_environment; }

    ~Sandbox() {
        // Let the temporary directory go even where a case took the rights away.
        QFile::setPermissions(m_profile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QByteArray settingsFile() const {
        const QByteArray input = Bytes(m_case.input);
        switch (m_case.source) {
        case Source::SettingValue: {
            const QByteArray value =
                m_case.input == kMegabyteOfNines ? QByteArray(1 << 20, '9') : input;
            return "[window]\n" + QByteArray(m_case.extra) + '=' + value + '\n';
        }
        case Source::SettingsFile:
        case Source::MainWindowLoad:
            return input;
        case Source::TypedText:
            return Bytes(kStartSettings);
        default:
            return QByteArray();
        }
    }

    bool placeFiles(const QString& root, const QString& aFile) {
        const QString missing = root + QStringLiteral("/missing");
        switch (m_case.place) {
        case Place::Normal:
            return true;
        case Place::NoProfile:
            m_environment.remove(QStringLiteral("USERPROFILE"));
            m_environment.remove(QStringLiteral("HOME"));
            return true;
        case Place::RelativeProfile:
            m_environment.insert(QStringLiteral("USERPROFILE"), QStringLiteral("profile"));
            return true;
        case Place::MissingProfile:
            m_environment.insert(QStringLiteral("USERPROFILE"), missing);
            m_environment.insert(QStringLiteral("HOME"), missing);
            return true;
        case Place::ProfileIsFile:
            m_environment.insert(QStringLiteral("USERPROFILE"), aFile);
            m_environment.insert(QStringLiteral("HOME"), aFile);
            return true;
        case Place::ListIsDirectory:
        case Place::ListIsPipe:
        case Place::ListIsDevice: {
            // A profile of its own, so that the parent never reads the odd list.
            const QString other = root + QStringLiteral("/other");
            m_environment.insert(QStringLiteral("USERPROFILE"), other);
            const QString list = other + QStringLiteral("/SavedColors.ini");
            if (m_case.place == Place::ListIsDirectory) {
                return QDir().mkpath(list);
            }
            if (!QDir().mkpath(other)) {
                return false;
            }
            if (m_case.place == Place::ListIsPipe) {
                return ::mkfifo(QFile::encodeName(list).constData(), 0600) == 0;
            }
            return QFile::link(QStringLiteral("/dev/zero"), list);
        }
        case Place::CustomIsDirectory:
            return QDir().mkpath(m_profile + QStringLiteral("/CustomColors.ini"));
        case Place::CustomIsPipe:
            return ::mkfifo(QFile::encodeName(m_profile + QStringLiteral("/CustomColors.ini"))
                                .constData(),
                            0600) == 0;
        case Place::ListLocked:
        case Place::CustomLocked:
            // Held by this process, which runs all the while the case does.
            m_heldLock = std::make_unique<QLockFile>(
                (m_case.place == Place::ListLocked ? listPath()
                                                   : m_profile + QStringLiteral("/CustomColors.ini")) +
                QStringLiteral(".lock"));
            return m_heldLock->tryLock(0);
        case Place::ListLockLeftEmpty: {
            QFile lock(listPath() + QStringLiteral(".lock"));
            return lock.open(QIODevice::WriteOnly) &&
                   lock.setFileTime(QDateTime::currentDateTime().addSecs(-2),
                                    QFileDevice::FileModificationTime);
        }
        case Place::ReadOnlyProfile:
            return QFile::setPermissions(m_profile, QFile::ReadOwner | QFile::ExeOwner);
        case Place::ConfigMissing:
            m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                 missing + QStringLiteral("/config"));
            return true;
        case Place::ConfigUnderFile:
            m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                 aFile + QStringLiteral("/config"));
            return true;
        case Place::RuntimeOpenToOthers:
            return QFile::setPermissions(root + QStringLiteral("/runtime"),
                                         QFileDevice::Permissions(0x7777));
        case Place::RuntimeRelative:
            m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime"));
            return true;
        case Place::RuntimeUnset:
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            return true;
        case Place::CacheUnderFile:
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            m_environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                                 aFile + QStringLiteral("/cache"));
            return true;
        case Place::PaletteIsDirectory:
            return QDir().mkpath(palettePath());
        case Place::PaletteIsPipe:
            return ::mkfifo(QFile::encodeName(palettePath()).constData(), 0600) == 0;
        case Place::PaletteOf50MB: {
            // Sparse: the size is what counts, and a reader that ignored it
            // would find binary zeros and say so instead.
            QFile file(palettePath());
            return file.open(QIODevice::WriteOnly) && file.resize(50 << 20);
        }
        }
        return false;
    }

    const BadInputCase& m_case;
    QTemporaryDir m_dir;
    QString m_profile;
    QByteArray m_listBefore;
    QProcessEnvironment m_environment;
    std::unique_ptr<QLockFile> m_heldLock;
};

// The line a case means to delete, which is then no loss.
QString RemovedLine(const BadInputCase& c, const QString& report) {
    if (c.source == Source::SavedListDelete) {
        return QString::fromLatin1(c.extra);
    }
    if (c.source == Source::SavedPageAddress && report.startsWith(u"delete ")) {
        return report.mid(7).section(u':', 0, 0);
    }
    return QString();
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void badInput_data();
    void badInput();
};

void TestBadInput::badInput_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        QTest::newRow(kCases[i].name) << i;
    }
}

void TestBadInput::badInput() {
    QFETCH(int, index);
    const BadInputCase& c = kCases[index];
    if (c.place == Place::ReadOnlyProfile && ::geteuid() == 0) {
        QSKIP("file modes do not bind root");
    }
    Sandbox sandbox(c);
    QVERIFY(sandbox.prepare());

    QProcess child;
    child.setProcessEnvironment(sandbox.environment());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--case"), QString::number(index)});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // Generous for the sanitizer build; a case takes well under a second.
    if (!child.waitForFinished(30'000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the case hangs");
    }
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             errors.constData());
    const QString report = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QCOMPARE(report, QString::fromUtf8(c.expected));

    const QByteArray listAfter = ReadAll(sandbox.listPath());
    const QString removed = RemovedLine(c, report);
    QVERIFY2(NoColorLost(ListedLines(sandbox.listBefore()), ListedLines(listAfter), removed),
             listAfter.constData());
    const bool listInProfile = c.place == Place::Normal || c.place == Place::RelativeProfile;
    if (c.source == Source::SavedListSave && report == u"saved" && listInProfile) {
        QVERIFY(ListedLines(listAfter).contains(QString::fromLatin1(c.extra)));
    }
    if (removed.isEmpty() && c.source != Source::SavedListSave) {
        // Nothing that only reads may change the list at all.
        QCOMPARE(listAfter, sandbox.listBefore());
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--case") == 0) {
        QApplication app(argc, argv);
        const int index = QByteArray(argv[2]).toInt();
        if (index < 0 || index >= int(std::size(kCases))) {
            return 2;
        }
        const QString report = RunCase(kCases[index]);
        std::printf("%s\n", report.toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    TestBadInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bad_input.moc"
