#include "core/SavedColors.h"

#include "core/Language.h"
#include "core/SystemError.h"
#include "core/UserFileLock.h"
#include "core/UserFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr char kCrLf[] = "\r\n";

QString FileError(UiText what, const QString& path, const QString& cause) {
    return Text(what).arg(QDir::toNativeSeparators(path), cause);
}

// The whole file, one character per byte, so any bytes at all survive a
// read and a rewrite unchanged.
bool ReadWholeFile(const QString& path, QString* text, QString* error) {
    if (IsPipeOrDevice(path)) {
        *error = FileError(UiText::CannotReadFile, path, Text(UiText::NotARegularFile));
        return false;
    }
    QByteArray bytes;
    if (const int failure = ReadUserFile(path, &bytes)) {
        *error = FileError(UiText::CannotReadFile, path, SystemErrorText(failure));
        return false;
    }
    *text = QString::fromLatin1(bytes);
    return true;
}

} // namespace

QString ProfileFile(const QString& fileName) {
    for (const char* variable : {"USERPROFILE", "HOME"}) {
        QString directory = qEnvironmentVariable(variable);
        // A relative value would put the list wherever the program was started.
        if (directory.isEmpty() || !QDir::isAbsolutePath(directory)) {
            continue;
        }
        if (!directory.endsWith(u'/')) {
            directory += u'/';
        }
        return directory + fileName;
    }
    return QString();
}

QString SavedColorsFile() {
    return ProfileFile(QStringLiteral("SavedColors.ini"));
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsPipeOrDevice(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

QStringList SplitAtCrLf(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    return text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
}

bool ContainsLine(const QStringList& lines, QStringView text) {
    for (const QString& line : lines) {
        if (line == text) {
            return true;
        }
    }
    return false;
}

QString SavedColorLine(RgbColor color) {
    return u'#' + ToHex2(QString::number(color.red)) + ToHex2(QString::number(color.green)) +
           ToHex2(QString::number(color.blue));
}

SaveResult SaveColorLine(const QString& line) {
    const SaveLinesResult result = SaveColorLines({line});
    if (result.status == SaveLinesResult::Failed) {
        return {SaveResult::Failed, result.error};
    }
    return {result.added > 0 ? SaveResult::Saved : SaveResult::AlreadyListed, {}};
}

bool ReadSavedColorsText(QString* text, QString* error) {
    const QString path = SavedColorsFile();
    if (path.isEmpty()) {
        *error = Text(UiText::NoProfileForSavedColors);
        return false;
    }
    text->clear();
    return !FileExists(path) || ReadWholeFile(path, text, error);
}

SaveLinesResult SaveColorLines(const QStringList& lines) {
    const QString path = SavedColorsFile();
    if (path.isEmpty()) {
        return {SaveLinesResult::Failed, 0, 0, Text(UiText::NoProfileForSavedColors)};
    }
    UserFileLock lock(path);
    QString error;
    if (!lock.Lock(&error, UiText::CannotSaveColor)) {
        return {SaveLinesResult::Failed, 0, 0, error};
    }

    QString existing;
    if (!ReadSavedColorsText(&existing, &error)) {
        return {SaveLinesResult::Failed, 0, 0, error};
    }
    // A set, so that a long import into a long list stays linear.
    const QStringList pieces = SplitAtCrLf(existing);
    QSet<QString> listed(pieces.begin(), pieces.end());
    QByteArray list = existing.toLatin1();
    // A hand-edited last line without CR LF would otherwise swallow the new
    // colour, which could then be neither found nor deleted.
    if (!list.isEmpty() && !list.endsWith(kCrLf)) {
        list += kCrLf;
    }
    SaveLinesResult result{SaveLinesResult::Saved, 0, 0, {}};
    for (const QString& line : lines) {
        if (listed.contains(line)) {
            ++result.alreadyListed;
            continue;
        }
        listed.insert(line);
        list += line.toLatin1() + kCrLf;
        ++result.added;
    }
    if (result.added == 0) {
        return result;
    }

    // The whole list is written anew rather than appended to: an append cut
    // short by a full disk would leave a fragment of a line behind.
    if (const int failure = ReplaceUserFile(path, list)) {
        return {SaveLinesResult::Failed, 0, 0,
                FileError(UiText::CannotSaveColor, path, SystemErrorText(failure))};
    }
    return result;
}

DeleteResult DeleteColorLine(const QString& target) {
    const QString path = SavedColorsFile();
    if (path.isEmpty()) {
        return {DeleteResult::Failed, Text(UiText::NoProfileForSavedColors)};
    }
    UserFileLock lock(path);
    QString error;
    if (!lock.Lock(&error, UiText::CannotRewriteFile)) {
        return {DeleteResult::Failed, error};
    }

    QString text;
    if (!ReadWholeFile(path, &text, &error)) {
        return {DeleteResult::Failed, error};
    }
    const QStringList pieces = SplitAtCrLf(text);

    QByteArray kept;
    kept.reserve(text.size());
    for (const QString& piece : pieces) {
        if (!piece.isEmpty() && piece != target) {
            kept += piece.toLatin1() + kCrLf;
        }
    }

    // One line with its CR LF, and that line was the target: the list is gone.
    if (pieces.size() == 2 && kept.isEmpty()) {
        if (const int failure = RemoveUserFile(path)) {
            return {DeleteResult::Failed,
                    FileError(UiText::CannotRemoveFile, path, SystemErrorText(failure))};
        }
        return {DeleteResult::ListNowEmpty, {}};
    }

    if (const int failure = ReplaceUserFile(path, kept)) {
        return {DeleteResult::Failed,
                FileError(UiText::CannotRewriteFile, path, SystemErrorText(failure))};
    }
    return {DeleteResult::Reopen, {}};
}
