#pragma once

#include "core/ColorModel.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The saved colours list: SavedColors.ini in the profile directory, one colour
// a line ("#" and six upper-case hex digits), each line ending in CR LF. The
// file is read afresh by every operation; nothing of it is kept in memory.

/// The path of `fileName` in the user's profile directory: $USERPROFILE when it
/// holds an absolute path, else $HOME likewise. Empty when neither does, which
/// means "no profile": callers must report that rather than guess a place.
QString ProfileFile(const QString& fileName);

/// $USERPROFILE/SavedColors.ini (or $HOME/...), built afresh at every call;
/// empty when there is no profile directory.
QString SavedColorsFile();

/// True when the path's attributes can be read (a directory counts); false on
/// any error, an empty path included.
bool FileExists(const QString& path);

/// True when the path names a pipe, a device or a socket: reading one may
/// never end, or never start. The program's files are read only when this is
/// false.
bool IsPipeOrDevice(const QString& path);

/// The text split at every CR LF pair: a file written by the program gives its
/// lines and then one empty piece; an empty text gives no pieces at all.
QStringList SplitAtCrLf(const QString& text);

/// True when one of the lines equals the text exactly (case counts).
bool ContainsLine(const QStringList& lines, QStringView text);

/// "#" and ToHex2 of each channel's decimal text: 255,69,0 -> "#FF4500".
QString SavedColorLine(RgbColor color);

struct SaveResult {
    enum Status { Saved, AlreadyListed, Failed };
    Status status = Failed;
    QString error; // set when Failed
};

/// Adds the line and CR LF at the end of SavedColorsFile unless a line of the
/// file equals it already. A last line without its CR LF is ended first, so the
/// new colour never joins it. The list is written anew beside the old and
/// renamed over it, under the file's UserFileLock. Failures (no profile, the
/// lock held too long, an unreadable or unwritable file, a full disk) come back
/// as Failed with a text for the user naming the cause; the file is then
/// unchanged, byte for byte.
SaveResult SaveColorLine(const QString& line);

struct SaveLinesResult {
    enum Status { Saved, Failed };
    Status status = Failed;
    int added = 0;
    int alreadyListed = 0; // in the file before, or earlier among the lines
    QString error;         // set when Failed
};

/// SaveColorLine for many lines at once, in their order, in one change of the
/// file: every line not listed yet is added, or (on failure) none. Nothing is
/// written when every line is listed already.
SaveLinesResult SaveColorLines(const QStringList& lines);

/// The whole of SavedColorsFile, one character per byte. False with a text
/// for the user when there is no profile or the file cannot be read; a
/// missing file reads as empty.
bool ReadSavedColorsText(QString* text, QString* error);

struct DeleteResult {
    enum Status {
        Reopen,       // the list was rewritten: show it again
        ListNowEmpty, // the only colour went and the file is gone: stay closed
        Failed
    };
    Status status = Failed;
    QString error; // set when Failed
};

/// Rewrites SavedColorsFile without any line equal to `target` and without any
/// empty line. When the file held exactly one line ended by CR LF and that line
/// was the target, the file is removed instead. The rewrite goes through a new
/// file renamed over the old one, under the file's UserFileLock, so a failure
/// leaves the old list whole and a colour another process adds meanwhile stays.
DeleteResult DeleteColorLine(const QString& target);
