#include "core/SavedColorsPage.h"

#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/SystemError.h"
#include "core/UserFiles.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kHead =
    "<html><head></head>\r\n"
    "<body style=\"SCROLLBAR-FACE-COLOR: #E0DFE3;SCROLLBAR-HIGHLIGHT-COLOR:#f5f5f5;"
    "SCROLLBAR-SHADOW-COLOR:#E0DFE3;SCROLLBAR-3DLIGHT-COLOR:#f5f5f5;SCROLLBAR-ARROW-COLOR:#000000;"
    "SCROLLBAR-TRACK-COLOR:#E0DFE3;SCROLLBAR-DARKSHADOW-COLOR:#000000;\" "
    "oncontextmenu=\"if(document.selection.createRange().text.length){execCommand('Copy');"
    "return true} else {return false;}\">\r\n"
    "<table summary='' border=1px style='width:150px;font-size:9pt'><thead><tr><th>Value</th>"
    "<th>Color&nbsp;</th><th>Del</th></tr></thead><tbody>";
constexpr QByteArrayView kTail = "</tbody></table></body></html>";

constexpr QByteArrayView kRow1 = "<tr><td>";
constexpr QByteArrayView kRow2 = "</td><a href=";
constexpr QByteArrayView kRow3 = "><td style=cursor:pointer;cursor:pointer;background-color:";
constexpr QByteArrayView kRow4 = ">&nbsp;</td></a><td><a href=del";
constexpr QByteArrayView kRow5 = ">&nbsp;&nbsp;X</a></td></tr>";
constexpr qsizetype kRowFixedSize =
    kRow1.size() + kRow2.size() + kRow3.size() + kRow4.size() + kRow5.size();

constexpr QStringView kPageFileName = u"tntmp.html";

// Calls `row` for every line, with the line ends described in the header.
template <typename RowFunction> void ForEachLine(QByteArrayView bytes, RowFunction row) {
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        row(bytes.sliced(start, end - start));
        if (end + 1 < n && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            start = end + 2;
        } else {
            start = end + 1;
        }
    }
}

// A real directory (not a link to one) owned by us that no one else may use.
bool IsPrivateDirectory(const QString& path, QString* why) {
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        *why = SystemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("not a directory");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *why = QStringLiteral("owned by another user");
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        *why = QStringLiteral("open to other users");
        return false;
    }
    return true;
}

QString BaseDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString ignored;
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        IsPrivateDirectory(runtime, &ignored)) {
        return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

std::optional<QString> PageDirectory(bool create, QString* error) {
    const QString base = BaseDirectory();
    if (base.isEmpty()) {
        *error = QStringLiteral("No directory for the saved colors page.");
        return std::nullopt;
    }
    const QString directory = base + QStringLiteral("/tintel");
    if (create) {
        if (!QDir().mkpath(base)) {
            *error = QStringLiteral("Cannot create %1").arg(base);
            return std::nullopt;
        }
        const QByteArray encoded = QFile::encodeName(directory);
        if (::mkdir(encoded.constData(), 0700) == 0) {
            // The umask may have taken the owner's bits.
            ::chmod(encoded.constData(), 0700);
        } else if (errno != EEXIST) {
            *error = Text(UiText::CannotWriteFile).arg(directory, SystemErrorText(errno));
            return std::nullopt;
        }
    }
    QString why;
    if (!IsPrivateDirectory(directory, &why)) {
        *error =
            QStringLiteral("Refusing to use %1 for the saved colors page: %2").arg(directory, why);
        return std::nullopt;
    }
    return directory;
}

} // namespace

QByteArray SavedColorsPageHead() {
    return kHead.toByteArray();
}

QByteArray SavedColorsPageTail() {
    return kTail.toByteArray();
}

QByteArray BuildSavedColorsPageText(const QByteArray& fileBytes) {
    qsizetype lines = 0;
    qsizetype lineBytes = 0;
    ForEachLine(fileBytes, [&](QByteArrayView line) {
        ++lines;
        lineBytes += line.size();
    });

    QByteArray page;
    page.reserve(kHead.size() + lines * kRowFixedSize + 4 * lineBytes + kTail.size() + 2);
    page.append(kHead);
    ForEachLine(fileBytes, [&](QByteArrayView line) {
        page.append(kRow1).append(line).append(kRow2).append(line).append(kRow3).append(line);
        page.append(kRow4).append(line).append(kRow5);
    });
    page.append(kTail).append("\r\n");
    return page;
}

std::optional<QString> SavedColorsPageDirectory(QString* error) {
    QString ignored;
    return PageDirectory(true, error ? error : &ignored);
}

bool WriteSavedColorsPage(const QByteArray& text, QString* pagePath, QString* error) {
    QString ignored;
    if (!error) {
        error = &ignored;
    }
    const auto directory = PageDirectory(true, error);
    if (!directory) {
        return false;
    }
    const QString path = *directory + u'/' + kPageFileName.toString();

    // ReplaceUserFile writes to the target of a link, so a link of that name
    // goes first; the directory is ours alone, so none can reappear meanwhile.
    struct stat info;
    const QByteArray encoded = QFile::encodeName(path);
    if (::lstat(encoded.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            if (::unlink(encoded.constData()) != 0) {
                *error = Text(UiText::CannotRemoveFile).arg(path, SystemErrorText(errno));
                return false;
            }
        } else if (!S_ISREG(info.st_mode)) {
            *error = Text(UiText::CannotWriteFile).arg(path, Text(UiText::NotARegularFile));
            return false;
        }
    }

    if (const int failure = ReplaceUserFile(path, text)) {
        *error = Text(UiText::CannotWriteFile).arg(path, SystemErrorText(failure));
        return false;
    }
    if (pagePath) {
        *pagePath = path;
    }
    return true;
}

bool RemoveSavedColorsPage() {
    QString ignored;
    const auto directory = PageDirectory(false, &ignored);
    if (!directory) {
        return true;
    }
    const QByteArray encoded = QFile::encodeName(*directory + u'/' + kPageFileName.toString());
    return ::unlink(encoded.constData()) == 0 || errno == ENOENT;
}

SavedColorsPageResult BuildSavedColorsPageFile() {
    const QString listPath = SavedColorsFile();
    if (!FileExists(listPath)) {
        return {SavedColorsPageResult::NoList, {}, {}};
    }
    if (IsPipeOrDevice(listPath)) {
        return {SavedColorsPageResult::Failed,
                {},
                Text(UiText::CannotReadFile).arg(listPath, Text(UiText::NotARegularFile))};
    }
    QByteArray bytes;
    if (const int failure = ReadUserFile(listPath, &bytes)) {
        return {SavedColorsPageResult::Failed,
                {},
                Text(UiText::CannotReadFile).arg(listPath, SystemErrorText(failure))};
    }

    SavedColorsPageResult result;
    if (!WriteSavedColorsPage(BuildSavedColorsPageText(bytes), &result.pagePath, &result.error)) {
        result.status = SavedColorsPageResult::Failed;
        return result;
    }
    result.status = SavedColorsPageResult::Written;
    return result;
}
