#pragma once

#include "core/ColorModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Palettes as other programs keep them: GIMP palettes (.gpl, which Inkscape,
// Krita and Scribus read and write as well), CSS custom properties and plain
// lists of hex colours. The saved colours travel out through these files and
// come back in through them.

enum class PaletteFormat { Gimp, Css, HexList };

/// The format an export path names by its suffix, case ignored: ".css" is CSS,
/// ".txt" a hex list, anything else a GIMP palette.
PaletteFormat PaletteFormatOfPath(const QString& path);

/// The file's bytes, lines ended by LF:
/// - Gimp: "GIMP Palette", "Name: Tintel", "Columns: 8", "#", then per colour
///   R, G and B right-aligned in three columns, a tab and "#RRGGBB";
/// - Css: ":root {", a line "  --tintel-N: #RRGGBB;" per colour from N = 1, "}";
/// - HexList: a "#RRGGBB" line per colour.
QByteArray PaletteText(const QList<RgbColor>& colors, PaletteFormat format);

/// Writes PaletteText in the format of the path's suffix through a new file
/// renamed over the old one (ReplaceUserFile), so a failure leaves an old file
/// whole. False with the system's cause in *error.
bool WritePaletteFile(const QString& path, const QList<RgbColor>& colors, QString* error);

/// Larger files are refused unread: a palette of every colour a user could
/// want is far below this.
inline constexpr qint64 kMaxPaletteFileBytes = 1024 * 1024;

struct PaletteReadResult {
    enum Status {
        Read,         // colors holds the file's colours, repeats included
        NotAFile,     // a directory, a pipe, a device or a socket
        TooLarge,     // over kMaxPaletteFileBytes
        Unreadable,   // detail: the system's reason
        Binary,       // control characters other than tab, CR and LF
        NoGimpHeader, // a .gpl file whose first line is not "GIMP Palette"
        BadLine,      // line (from 1) is no colour, comment or header; detail: its text
        NoColors      // a palette, but without a single colour
    };
    Status status = Unreadable;
    QList<RgbColor> colors;
    int line = 0;
    QString detail;
};

/// Reads a palette from its bytes. A first line "GIMP Palette" makes it a GIMP
/// palette: "Name:" and "Columns:" lines, "#" comments and blank lines are
/// passed over, and each other line must be R G B (0 to 255, blanks between)
/// with an optional name after them. Otherwise each non-blank line must be six
/// hex digits, "#" before them or not. `gimpExpected` (the file is named .gpl)
/// refuses a file without the GIMP header instead of taking it as a hex list.
PaletteReadResult ReadPaletteText(const QByteArray& bytes, bool gimpExpected);

/// ReadPaletteText of the file at `path`. Anything but a regular file, and a
/// file over kMaxPaletteFileBytes, is refused before a byte is read, so a pipe
/// never blocks and a huge file is never loaded.
PaletteReadResult ReadPaletteFile(const QString& path);

/// The colours of the saved colours list's text: every line that is "#" and
/// six hex digits, in order; other lines are passed over.
QList<RgbColor> ColorsOfSavedList(const QString& listText);

/// The text for the user that says why the file at `path` was not imported;
/// empty for Read.
QString PaletteReadMessage(const QString& path, const PaletteReadResult& result);

struct PaletteExportResult {
    bool written = false;
    QString message; // for the user when not written
};

/// Writes the saved colours list to a palette file in the format of the path's
/// suffix.
PaletteExportResult ExportSavedColors(const QString& path);

struct PaletteImportResult {
    enum Status {
        Imported,   // added and skipped say how many
        NotImported // message says why; the list is unchanged
    };
    Status status = NotImported;
    int added = 0;
    int skipped = 0; // listed already, or earlier in the file
    QString message; // for the user: the counts, or why nothing was imported
};

/// Appends the palette's colours to the saved colours list in file order, as
/// the list's own lines, passing over the colours the list holds already and
/// repeats within the file. A file that is not a palette changes nothing.
PaletteImportResult ImportPaletteIntoSavedColors(const QString& path);
