/*
 * Holds the table of bad-input cases. Each entry gives a case name, the Source that reads the
 * input, the Place describing how the environment is laid out, the input bytes, an extra argument
 * whose meaning depends on the source, and the report the child must give. Cases are grouped by
 * what they read: single settings values and whole settings files, the main window's load and
 * exit, the saved colours list, the custom colours file, typed text, page addresses, environment
 * paths and locks, and palette imports. The table is a fixed array in an anonymous namespace,
 * reached only through BadInputCases, and UsesListInput tells which sources take their input as
 * the list.
 */
#include "tests/bad_input/BadInputCases.h"

using namespace std::string_view_literals;

namespace {

// Control characters and bytes above 127 in every position.
constexpr std::string_view kBinary =
    "\x00\x01\x02\x7f\x80\xff\xfe[window]\x00r=\xff\r\n\x1b[0m\t\x00\x00=\x00\x89PNG\r\n\x1a\n"sv;

// The report expected when a settings read finds no usable value, shared by every whole-file case
// whose input yields nothing. Rows that do recover a value differ only in the colour. The unclosed
// group still gives r=1, so the colour is #01FFFF with green and blue left at FF. @ByteArray(12)
// for g gives 0x0C, hence #FF0CFF. Rows pass kDefaultSummary.data() as a const char*, which ends
// in a null only because the view covers a whole string literal; a view over part of a string
// would not.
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

} // namespace

// Returns every row in the order written here; the array's length comes from its initialiser, so
// adding a row changes no count anywhere. Each expected report is a fixed string traced from its
// input. For example, "save a listed colour" feeds kList and saves #AABBCC, which the list already
// holds, so the report must be "already listed". Likewise, "delete the only line" removes #112233
// from a one-line list and must report "list now empty", while the same delete without a CR LF
// ending reports "reopen".
std::span<const BadInputCase> BadInputCases() {
    // The array has static storage and converts to a span of its full extent, so the returned span
    // refers to the rows themselves and stays valid for the rest of the program.
    return kCases;
}

// True only for the three sources that work on the saved colours list: save, delete and page. For
// these the case's input is the list file's whole content; every other source starts from kList.
// For example, "save into 0 bytes" is SavedListSave, so its list file is empty rather than kList,
// and saving #FF4500 must report "saved". "no profile: save" takes kList as input and expects
// "failed" because its Place leaves no profile to write to.
bool UsesListInput(Source source) {
    // A new source that takes the list as its input has to be named here, or it would start from
    // kList instead.
    return source == Source::SavedListSave || source == Source::SavedListDelete ||
           source == Source::SavedListPage;
}
