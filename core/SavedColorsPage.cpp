#include "core/SavedColorsPage.h"

#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/SystemError.h"
#include "core/UserFiles.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <system_error>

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

namespace {

// The bytes of a line the program writes: letters, digits and "#".
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                   c == '#';
    return table;
}();

bool IsPlainLine(QByteArrayView line) {
    return !line.isEmpty() && std::all_of(line.begin(), line.end(),
                                          [](char c) { return kPlainByte[uchar(c)]; });
}

// The head and tail as the scan leaves them (sizes rewritten), and where the
// rows go between them.
struct PreparedFrame {
    PreparedPage page;
    qsizetype rowsAt = 0;
};

const PreparedFrame& SavedPageFrame() {
    static const PreparedFrame frame = [] {
        PreparedFrame made;
        made.page = PreparePage(QString::fromLatin1(kHead) + QString::fromLatin1(kTail) +
                                QStringLiteral("\r\n"));
        made.rowsAt = made.page.html.lastIndexOf(QString::fromLatin1(kTail));
        return made;
    }();
    return frame;
}

} // namespace

namespace {

// The page for these lines, pieces copied into a buffer of the exact size: a
// list of thousands is copied once.
// The size of the rows of these lines: each line stands four times in its row.
qsizetype RowsSize(const QList<QByteArrayView>& lines) {
    qsizetype size = lines.size() * kRowFixedSize;
    for (QByteArrayView line : lines)
        size += 4 * line.size();
    return size;
}

QByteArray PageTextOfLines(const QList<QByteArrayView>& lines) {
    QByteArray page(kHead.size() + RowsSize(lines) + kTail.size() + 2, Qt::Uninitialized);
    char* out = page.data();
    auto put = [&out](QByteArrayView piece) {
        if (!piece.isEmpty())
            std::memcpy(out, piece.data(), size_t(piece.size()));
        out += piece.size();
    };
    put(kHead);
    for (QByteArrayView line : lines) {
        put(kRow1), put(line), put(kRow2), put(line), put(kRow3), put(line);
        put(kRow4), put(line), put(kRow5);
    }
    put(kTail);
    put("\r\n");
    return page;
}

QList<QByteArrayView> LinesOf(const QByteArray& fileBytes) {
    QList<QByteArrayView> lines;
    ForEachLine(fileBytes, [&](QByteArrayView line) { lines.append(line); });
    return lines;
}

// The frame's html with the rows of these lines at rowsAt, written once into a
// string of its size: the text's pieces are ASCII, the lines Latin-1.
QString HtmlOfLines(const QList<QByteArrayView>& lines, const QString& frame, qsizetype rowsAt,
                    qsizetype rowsSize) {
    static const std::array<QString, 5> pieces = {
        QString::fromLatin1(kRow1), QString::fromLatin1(kRow2), QString::fromLatin1(kRow3),
        QString::fromLatin1(kRow4), QString::fromLatin1(kRow5)};
    QString html(frame.size() + rowsSize, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(html.data());
    auto put = [&out](QStringView piece) {
        std::memcpy(out, piece.utf16(), size_t(piece.size()) * sizeof(char16_t));
        out += piece.size();
    };
    auto putLineAt = [](char16_t* at, QByteArrayView line) {
        for (const char c : line)
            *at++ = uchar(c);
    };
    // Rows of lines of one length differ only in the lines: a row made once
    // is copied whole and the lines written into it.
    QString rowOfLength;
    qsizetype length = -1;
    put(QStringView(frame).first(rowsAt));
    for (QByteArrayView line : lines) {
        if (line.size() != length) {
            length = line.size();
            rowOfLength = pieces[0] + QString(length, u' ') + pieces[1] + QString(length, u' ') +
                          pieces[2] + QString(length, u' ') + pieces[3] + QString(length, u' ') +
                          pieces[4];
        }
        char16_t* row = out;
        put(rowOfLength);
        qsizetype at = 0;
        for (qsizetype piece = 0; piece < 4; ++piece) {
            at += pieces[piece].size();
            putLineAt(row + at, line);
            at += length;
        }
    }
    put(QStringView(frame).sliced(rowsAt));
    return html;
}

bool ArePlainLines(const QList<QByteArrayView>& lines) {
    return !lines.isEmpty() && std::all_of(lines.begin(), lines.end(), IsPlainLine);
}

// The prepared page of plain lines: their rows need no rewriting, so they are
// the page text's rows as they stand, between the frame's prepared head and
// tail. A line is its row's value text, its swatch's link and its swatch's
// colour.
PreparedPage PreparePlainLinesPage(const QList<QByteArrayView>& lines) {
    const PreparedFrame& frame = SavedPageFrame();
    const qsizetype rowsSize = RowsSize(lines);
    PreparedPage page;
    page.linkedCells = frame.page.linkedCells;
    page.html = HtmlOfLines(lines, frame.page.html, frame.rowsAt, rowsSize);

    PlainRows& rows = page.plainRows.emplace();
    rows.headRows = 1;
    rows.columns = 3;
    rows.begin = frame.rowsAt;
    rows.end = frame.rowsAt + rowsSize;
    rows.linkColumn = 1;
    rows.backgroundColumn = 1;
    const QString nbsp(QChar(0xA0));
    rows.sharedTexts = {nbsp, nbsp + nbsp + u'X'};
    const TextSpan swatchText{-1, 1};
    const TextSpan deleteMark{-2, 3};
    rows.rowBegins.reserve(lines.size());
    rows.cellTexts.reserve(lines.size() * rows.columns);
    rows.links.reserve(lines.size());
    rows.backgrounds.reserve(lines.size());
    qsizetype at = rows.begin;
    for (QByteArrayView line : lines) {
        const TextSpan value{at + kRow1.size(), line.size()};
        rows.rowBegins.append(at);
        rows.cellTexts << value << swatchText << deleteMark;
        rows.links.append(value);
        rows.backgrounds.append(
            {at + kRow1.size() + kRow2.size() + kRow3.size() + 2 * line.size(), line.size()});
        at += kRowFixedSize + 4 * line.size();
    }
    return page;
}

} // namespace

std::optional<PreparedPage> PrepareSavedColorsPage(const QByteArray& fileBytes) {
    const QList<QByteArrayView> lines = LinesOf(fileBytes);
    if (!ArePlainLines(lines))
        return std::nullopt;
    return PreparePlainLinesPage(lines);
}

QByteArray BuildSavedColorsPageText(const QByteArray& fileBytes) {
    return PageTextOfLines(LinesOf(fileBytes));
}

std::optional<QString> SavedColorsPageDirectory(QString* error) {
    QString ignored;
    return PageDirectory(true, error ? error : &ignored);
}

namespace {

// Where the page goes, in its directory: not through a link of that name.
std::optional<QString> PageFileTarget(QString* error) {
    const auto directory = PageDirectory(true, error);
    if (!directory) {
        return std::nullopt;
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
                return std::nullopt;
            }
        } else if (!S_ISREG(info.st_mode)) {
            *error = Text(UiText::CannotWriteFile).arg(path, Text(UiText::NotARegularFile));
            return std::nullopt;
        }
    }
    return path;
}

QString PageWriteError(const QString& path, int failure) {
    return Text(UiText::CannotWriteFile).arg(path, SystemErrorText(failure));
}

SavedColorsPageResult PageResult(SavedColorsPageResult::Status status, const QString& error = {}) {
    SavedColorsPageResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Pages this large are written on a thread of their own while they are shown.
constexpr qsizetype kWriteBesideFrom = 256 * 1024;

} // namespace

bool WriteSavedColorsPage(const QByteArray& text, QString* pagePath, QString* error) {
    QString ignored;
    if (!error) {
        error = &ignored;
    }
    const std::optional<QString> path = PageFileTarget(error);
    if (!path) {
        return false;
    }
    if (const int failure = ReplaceUserFile(*path, text)) {
        *error = PageWriteError(*path, failure);
        return false;
    }
    if (pagePath) {
        *pagePath = *path;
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

SavedColorsPageResult StartSavedColorsPageFile() {
    const QString listPath = SavedColorsFile();
    if (!FileExists(listPath)) {
        return PageResult(SavedColorsPageResult::NoList);
    }
    if (IsPipeOrDevice(listPath)) {
        return PageResult(SavedColorsPageResult::Failed,
                          Text(UiText::CannotReadFile).arg(listPath, Text(UiText::NotARegularFile)));
    }
    QByteArray bytes;
    if (const int failure = ReadUserFile(listPath, &bytes)) {
        return PageResult(SavedColorsPageResult::Failed,
                          Text(UiText::CannotReadFile).arg(listPath, SystemErrorText(failure)));
    }

    const QList<QByteArrayView> lines = LinesOf(bytes);
    SavedColorsPageResult result;
    const std::optional<QString> path = PageFileTarget(&result.error);
    if (!path) {
        result.status = SavedColorsPageResult::Failed;
        return result;
    }
    result.status = SavedColorsPageResult::Written;
    result.pagePath = *path;
    // The page is made from the list's bytes again where it is written, so that
    // a long one is written on a thread of its own while it is shown.
    auto write = [bytes, path = *path] {
        return ReplaceUserFile(path, PageTextOfLines(LinesOf(bytes)));
    };
    if (kHead.size() + RowsSize(lines) >= kWriteBesideFrom) {
        try {
            result.writing = std::async(std::launch::async, write);
        } catch (const std::system_error&) {
            // No thread to spare: written here, below.
        }
    }
    if (!result.writing.valid()) {
        if (const int failure = write()) {
            result.status = SavedColorsPageResult::Failed;
            result.error = PageWriteError(*path, failure);
            result.pagePath.clear();
            return result;
        }
    }
    if (ArePlainLines(lines))
        result.prepared = PreparePlainLinesPage(lines);
    return result;
}

void FinishSavedColorsPageFile(SavedColorsPageResult& result) {
    if (!result.writing.valid())
        return;
    if (const int failure = result.writing.get()) {
        result.status = SavedColorsPageResult::Failed;
        result.error = PageWriteError(result.pagePath, failure);
        result.pagePath.clear();
        result.prepared.reset();
    }
}

SavedColorsPageResult BuildSavedColorsPageFile() {
    SavedColorsPageResult result = StartSavedColorsPageFile();
    FinishSavedColorsPageFile(result);
    return result;
}
