#include "core/SavedColors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char kCrLf[] = "\r\n";

QString NoProfileError() {
    return QStringLiteral("The saved colors cannot be kept: neither USERPROFILE nor HOME names "
                          "a profile directory.");
}

QString FileError(const QString& what, const QString& path, const QString& reason) {
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), reason);
}

// The whole file, one character per byte, so any bytes at all survive a
// read and a rewrite unchanged.
bool ReadWholeFile(const QString& path, QString* text, QString* error) {
    if (IsPipeOrDevice(path)) {
        *error =
            FileError(QStringLiteral("Cannot read"), path, QStringLiteral("not a regular file"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = FileError(QStringLiteral("Cannot read"), path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = FileError(QStringLiteral("Cannot read"), path, file.errorString());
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
    const QString path = SavedColorsFile();
    if (path.isEmpty()) {
        return {SaveResult::Failed, NoProfileError()};
    }

    QString existing;
    if (FileExists(path)) {
        QString error;
        if (!ReadWholeFile(path, &existing, &error)) {
            return {SaveResult::Failed, error};
        }
        if (ContainsLine(SplitAtCrLf(existing), line)) {
            return {SaveResult::AlreadyListed, {}};
        }
    }

    QByteArray addition;
    // A hand-edited last line without CR LF would otherwise swallow the new
    // colour, which could then be neither found nor deleted.
    if (!existing.isEmpty() && !existing.endsWith(QStringLiteral("\r\n"))) {
        addition += kCrLf;
    }
    addition += line.toLatin1() + kCrLf;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return {SaveResult::Failed,
                FileError(QStringLiteral("Cannot save the color to"), path, file.errorString())};
    }
    const bool written = file.write(addition) == addition.size() && file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        return {SaveResult::Failed,
                FileError(QStringLiteral("Cannot save the color to"), path, reason)};
    }
    return {SaveResult::Saved, {}};
}

DeleteResult DeleteColorLine(const QString& target) {
    const QString path = SavedColorsFile();
    if (path.isEmpty()) {
        return {DeleteResult::Failed, NoProfileError()};
    }

    QString text;
    QString error;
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
        QFile file(path);
        if (!file.remove()) {
            return {DeleteResult::Failed,
                    FileError(QStringLiteral("Cannot remove"), path, file.errorString())};
        }
        return {DeleteResult::ListNowEmpty, {}};
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {DeleteResult::Failed,
                FileError(QStringLiteral("Cannot rewrite"), path, file.errorString())};
    }
    file.write(kept);
    if (!file.commit()) {
        return {DeleteResult::Failed,
                FileError(QStringLiteral("Cannot rewrite"), path, file.errorString())};
    }
    return {DeleteResult::Reopen, {}};
}
