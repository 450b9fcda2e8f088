#pragma once

#include "core/PagePreparation.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <optional>

// The saved colours page: a small HTML table made from SavedColors.ini,
// written to tntmp.html in a private per-user directory while its window is
// open.

/// String resource 101: the page's head, up to and including "<tbody>".
QByteArray SavedColorsPageHead();
/// String resource 102: the page's tail.
QByteArray SavedColorsPageTail();

/// The page for the list file's bytes: the head, one row per line in file
/// order, the tail and one CR LF. A line ends at CR LF, at a lone LF or at a
/// lone CR, as a text-mode line read takes it; a final line without an end
/// still counts, an empty file gives no rows, and every line, an empty one
/// too, gives a row. Bytes pass through unchanged.
QByteArray BuildSavedColorsPageText(const QByteArray& fileBytes);

/// The page for the list file's bytes as PreparePage gives it from the page
/// text, made straight from the lines, with the rows' cell texts: a long list
/// is shown without scanning its page. Only for lists whose every line is a
/// word of letters, digits and "#" (what the program itself writes); nullopt
/// for any other, which takes the scan.
std::optional<PreparedPage> PrepareSavedColorsPage(const QByteArray& fileBytes);

/// The directory for the page: $XDG_RUNTIME_DIR/tintel when XDG_RUNTIME_DIR is
/// an absolute path to a directory of ours that only we can enter, else
/// "tintel" in the user's cache directory. The tintel directory is created
/// mode 0700 when missing; an existing one that is a link, belongs to another
/// user or is open to others is refused (nullopt, with the reason in *error).
std::optional<QString> SavedColorsPageDirectory(QString* error);

/// Writes the page text to tntmp.html in SavedColorsPageDirectory: a new file
/// renamed over the old, never written through a link of that name.
bool WriteSavedColorsPage(const QByteArray& text, QString* pagePath, QString* error);

/// Removes tntmp.html (a link of that name itself, not what it points to).
/// True when no page is left.
bool RemoveSavedColorsPage();

struct SavedColorsPageResult {
    enum Status {
        NoList,  // no list file: no page is written and the view stays empty
        Written, // pagePath holds the page
        Failed   // error says why
    };
    Status status = Failed;
    QString pagePath;
    QString error;
    std::optional<PreparedPage> prepared; // when Written: the page, if made without a scan
    std::future<int> writing; // a long page's file still being written: see Finish...
};

/// The whole page build: reads SavedColorsFile when it exists, builds the page
/// and writes it.
SavedColorsPageResult BuildSavedColorsPageFile();

/// BuildSavedColorsPageFile in two steps, for a view that shows a long list's
/// page while its file (megabytes) is written on a thread of its own: Start
/// returns the page at once, Finish waits for the file and turns a failed
/// write into Failed.
SavedColorsPageResult StartSavedColorsPageFile();
void FinishSavedColorsPageFile(SavedColorsPageResult& result);
