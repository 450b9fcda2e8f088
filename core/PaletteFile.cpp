/*
 * Moves the saved colours list to and from palette files. Export reads the list's text, keeps its
 * "#RRGGBB" lines as colours and writes them through ReplaceUserFile, in GIMP, CSS or hex-list
 * text picked by the path's suffix. Import goes ReadRegularFile (descriptor checks, bounded read),
 * then ReadPaletteText (binary check, BOM strip, SplitLines, header detection), then
 * ReadColorLines with GimpColor or HexListColor. Every refusal is a PaletteReadResult status that
 * PaletteReadMessage turns into user text. The colours read are then handed to SaveColorLines as
 * saved-list lines, which passes over those already listed.
 */
#include "core/PaletteFile.h"

#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/SystemError.h"
#include "core/UserFiles.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared with the trimmed first line, so blanks around the header are accepted.
constexpr QByteArrayView kGimpHeader = "GIMP Palette";
// Stripped only at the very start, before splitting, so a BOM-prefixed header still matches
// kGimpHeader.
constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";
// What a bad line shows of itself in the message.
constexpr qsizetype kShownLineLength = 60;

QByteArray HexName(RgbColor color) {
    // The same "#RRGGBB" text the saved list stores, e.g. 255,69,0 gives "#FF4500"; it is all
    // ASCII, so toLatin1 loses nothing.
    return SavedColorLine(color).toLatin1();
}

QByteArray RightAligned(int channel) {
    // Pads to width three so the channels line up: 5 gives "  5", 255 gives "255".
    return QByteArray::number(channel).rightJustified(3, ' ');
}

QByteArray GimpPaletteText(const QList<RgbColor>& colors) {
    // The header and its Name, Columns and "#" lines are exactly what ReadPaletteText detects and
    // IsGimpNonColorLine passes over, so an exported GIMP file reads back.
    QByteArray text = "GIMP Palette\nName: Tintel\nColumns: 8\n#\n";
    for (const RgbColor& color : colors) {
        text += RightAligned(color.red) + ' ' + RightAligned(color.green) + ' ' +
                RightAligned(color.blue) + '\t' + HexName(color) + '\n';
    }
    return text;
}

QByteArray CssText(const QList<RgbColor>& colors) {
    QByteArray text = ":root {\n";
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Numbered from 1: the first colour becomes "  --tintel-1: #RRGGBB;".
        text += "  --tintel-" + QByteArray::number(i + 1) + ": " + HexName(colors[i]) + ";\n";
    }
    return text + "}\n";
}

QByteArray HexListText(const QList<RgbColor>& colors) {
    QByteArray text;
    for (const RgbColor& color : colors) {
        text += HexName(color) + '\n';
    }
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Tab, CR and LF are the only control characters a text palette holds; a NUL
// or an escape means the file is something else (a picture, UTF-16, ...).
bool HoldsBinary(QByteArrayView bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL (0x7F) counts as a control character too; bytes from 0x80 up pass, so UTF-8 colour
        // names and the BOM are accepted.
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Lines ended by LF, CR LF or a lone CR, whichever the writing program used.
QList<QByteArrayView> SplitLines(QByteArrayView text) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        // Empty lines are kept as empty views, so "a\n\nb" gives "a", "", "b" and list indexes
        // stay equal to the file's line numbers less one.
        lines.append(text.sliced(start, i - start));
        // CR LF is one break: "a\r\nb\rc" gives "a", "b", "c".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    // A text ending in a break adds no trailing empty line, because start then equals the size.
    if (start < text.size()) {
        lines.append(text.sliced(start));
    }
    return lines;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Exactly six hex digits.
std::optional<RgbColor> SixHexDigits(QByteArrayView text) {
    if (text.size() != 6) {
        return std::nullopt;
    }
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Two digits make one channel: "FF" is 15 * 16 + 15 = 255.
        channels[i] = high * 16 + low;
    }
    return RgbColor{quint8(channels[0]), quint8(channels[1]), quint8(channels[2])};
}

std::optional<RgbColor> HexListColor(QByteArrayView line) {
    line = line.trimmed();
    // Only one "#" is dropped; "##FF4500" is left seven long and refused.
    if (line.startsWith('#')) {
        line = line.sliced(1);
    }
    return SixHexDigits(line);
}

// Decimal digits from `at` worth 0 to 255; `at` moves past them.
std::optional<int> Channel(QByteArrayView line, qsizetype& at) {
    const qsizetype start = at;
    int value = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        value = value * 10 + (line[at] - '0');
        // Checked after each digit, so a long digit run cannot overflow: "256" fails at its third
        // digit, while "007" reads as 7.
        if (value > RGBMAX) {
            return std::nullopt;
        }
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return value;
}

// "R G B" with any blanks before and between, and after them the end of the
// line or a blank and the colour's name.
std::optional<RgbColor> GimpColor(QByteArrayView line) {
    qsizetype at = 0;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const qsizetype blanksFrom = at;
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        // "25 5 0" and "255 0" must not read alike.
        if (i > 0 && at == blanksFrom) {
            return std::nullopt;
        }
        const std::optional<int> value = Channel(line, at);
        if (!value) {
            return std::nullopt;
        }
        channels[i] = *value;
    }
    // After the blue channel only the end or a blank may follow: "0 0 255x" is refused, "0 0 255
    // Blue" accepted with any name.
    if (at < line.size() && !IsBlank(line[at])) {
        return std::nullopt;
    }
    return RgbColor{quint8(channels[0]), quint8(channels[1]), quint8(channels[2])};
}

bool IsGimpNonColorLine(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    // The prefixes are matched case-sensitively, so "name:" is taken as a colour line and refused.
    return trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith("Name:") ||
           trimmed.startsWith("Columns:");
}

PaletteReadResult BadLine(int number, QByteArrayView line) {
    PaletteReadResult result;
    result.status = PaletteReadResult::BadLine;
    result.line = number;
    QString shown = QString::fromUtf8(line.trimmed());
    // Long lines are cut to 60 UTF-16 units and marked with an ellipsis so the message stays
    // short.
    if (shown.size() > kShownLineLength) {
        shown = shown.left(kShownLineLength) + u'…';
    }
    result.detail = shown;
    return result;
}

PaletteReadResult WithStatus(PaletteReadResult::Status status, QString detail = {}) {
    PaletteReadResult result;
    result.status = status;
    result.detail = std::move(detail);
    return result;
}

PaletteReadResult ReadColorLines(const QList<QByteArrayView>& lines, qsizetype first,
                                 bool gimp) {
    PaletteReadResult result;
    result.status = PaletteReadResult::Read;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        // The GIMP header line is never tested here because the caller starts at index 1.
        if (gimp ? IsGimpNonColorLine(line) : line.trimmed().isEmpty()) {
            continue;
        }
        const std::optional<RgbColor> color = gimp ? GimpColor(line) : HexListColor(line);
        if (!color) {
            // i + 1 turns the zero-based index into the line number an editor shows, header
            // included.
            return BadLine(int(i + 1), line);
        }
        result.colors.append(*color);
    }
    // An empty file, or one of nothing but comments and blank lines, ends here.
    if (result.colors.isEmpty()) {
        result.status = PaletteReadResult::NoColors;
    }
    return result;
}

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Reads up to `limit` bytes; false with errno set on a read error.
bool ReadUpTo(int fd, qint64 limit, QByteArray* bytes) {
    char buffer[16 * 1024];
    // The caller passes the limit plus one, so a file grown past the limit after fstat yields one
    // byte too many and is caught as TooLarge instead of being cut silently.
    while (bytes->size() < limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes->append(buffer, got);
    }
    return true;
}

// The file's bytes through a descriptor that is checked before a byte is read:
// opening does not wait for a pipe's writer, and a file swapped for a pipe or
// grown after the checks is still refused.
PaletteReadResult ReadRegularFile(const QString& path, QByteArray* bytes) {
    // O_NONBLOCK keeps open from waiting for a FIFO's writer; fstat below then refuses anything
    // not regular before any read. O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return WithStatus(PaletteReadResult::Unreadable, SystemErrorText(errno));
    }
    struct stat status {};
    // Starts as Read and each failing check overwrites it, so the descriptor is closed on every
    // path through the one exit.
    PaletteReadResult result = WithStatus(PaletteReadResult::Read);
    if (::fstat(fd, &status) != 0) {
        result = WithStatus(PaletteReadResult::Unreadable, SystemErrorText(errno));
    } else if (!S_ISREG(status.st_mode)) {
        result = WithStatus(PaletteReadResult::NotAFile);
    } else if (status.st_size > kMaxPaletteFileBytes) {
        result = WithStatus(PaletteReadResult::TooLarge);
    } else if (!ReadUpTo(fd, kMaxPaletteFileBytes + 1, bytes)) {
        // errno is read here, before close can change it.
        result = WithStatus(PaletteReadResult::Unreadable, SystemErrorText(errno));
    } else if (bytes->size() > kMaxPaletteFileBytes) {
        result = WithStatus(PaletteReadResult::TooLarge);
    }
    ::close(fd);
    return result;
}

} // namespace

PaletteFormat PaletteFormatOfPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // "x.CSS" is CSS too; no suffix, ".gpl" or any other gives a GIMP palette.
    if (suffix.compare(u"css", Qt::CaseInsensitive) == 0) {
        return PaletteFormat::Css;
    }
    if (suffix.compare(u"txt", Qt::CaseInsensitive) == 0) {
        return PaletteFormat::HexList;
    }
    return PaletteFormat::Gimp;
}

QByteArray PaletteText(const QList<RgbColor>& colors, PaletteFormat format) {
    switch (format) {
    case PaletteFormat::Gimp:
        return GimpPaletteText(colors);
    case PaletteFormat::Css:
        return CssText(colors);
    case PaletteFormat::HexList:
        return HexListText(colors);
    }
    // Reached only by a value outside the enumeration; it then gives empty text.
    return {};
}

bool WritePaletteFile(const QString& path, const QList<RgbColor>& colors, QString* error) {
    // A nonzero return is the failure code that SystemErrorText puts into words.
    if (const int failure = ReplaceUserFile(path, PaletteText(colors, PaletteFormatOfPath(path)))) {
        *error = SystemErrorText(failure);
        return false;
    }
    return true;
}

PaletteReadResult ReadPaletteText(const QByteArray& bytes, bool gimpExpected) {
    if (HoldsBinary(bytes)) {
        return WithStatus(PaletteReadResult::Binary);
    }
    QByteArrayView text(bytes);
    if (text.startsWith(kUtf8Bom)) {
        text = text.sliced(kUtf8Bom.size());
    }
    const QList<QByteArrayView> lines = SplitLines(text);
    // Detection is by content, not suffix: a .txt file starting with the header is read as a GIMP
    // palette.
    const bool gimp = !lines.isEmpty() && lines.first().trimmed() == kGimpHeader;
    if (gimp) {
        return ReadColorLines(lines, 1, true);
    }
    // A .gpl file without the header is refused rather than tried as a hex list.
    if (gimpExpected) {
        return WithStatus(PaletteReadResult::NoGimpHeader);
    }
    return ReadColorLines(lines, 0, false);
}

PaletteReadResult ReadPaletteFile(const QString& path) {
    QByteArray bytes;
    const PaletteReadResult file = ReadRegularFile(path, &bytes);
    if (file.status != PaletteReadResult::Read) {
        return file;
    }
    const bool gimpExpected = QFileInfo(path).suffix().compare(u"gpl", Qt::CaseInsensitive) == 0;
    return ReadPaletteText(bytes, gimpExpected);
}

QList<RgbColor> ColorsOfSavedList(const QString& listText) {
    // The list was read one character per byte, so toLatin1 gives its bytes back unchanged.
    const QByteArray bytes = listText.toLatin1();
    QList<RgbColor> colors;
    for (const QByteArrayView line : SplitLines(bytes)) {
        if (!line.startsWith('#')) {
            continue;
        }
        // Needs exactly six hex digits right after "#", so a line with a trailing blank is passed
        // over; lower-case digits are accepted.
        if (const std::optional<RgbColor> color = SixHexDigits(line.sliced(1))) {
            colors.append(*color);
        }
    }
    return colors;
}

QString PaletteReadMessage(const QString& path, const PaletteReadResult& result) {
    const QString shown = ShownPath(path);
    switch (result.status) {
    case PaletteReadResult::Read:
        return {};
    case PaletteReadResult::NotAFile:
        return Text(UiText::PaletteNotAFile).arg(shown);
    case PaletteReadResult::TooLarge:
        // Shown in whole mebibytes: 1024 * 1024 / (1024 * 1024) gives 1.
        return Text(UiText::PaletteTooLarge).arg(shown).arg(kMaxPaletteFileBytes / (1024 * 1024));
    case PaletteReadResult::Unreadable:
        return Text(UiText::PaletteUnreadable).arg(shown, result.detail);
    case PaletteReadResult::Binary:
        return Text(UiText::PaletteBinary).arg(shown);
    case PaletteReadResult::NoGimpHeader:
        return Text(UiText::PaletteNoGimpHeader).arg(shown);
    case PaletteReadResult::BadLine:
        // Placeholders are filled in order: path, line number, then the line's shortened text.
        return Text(UiText::PaletteBadLine).arg(shown).arg(result.line).arg(result.detail);
    case PaletteReadResult::NoColors:
        return Text(UiText::PaletteNoColors).arg(shown);
    }
    return {};
}

PaletteExportResult ExportSavedColors(const QString& path) {
    QString listText;
    QString error;
    if (!ReadSavedColorsText(&listText, &error)) {
        // The error is already user text naming the file and cause.
        return {false, error};
    }
    // A missing list reads as empty, so this writes a palette with no colours, only the format's
    // frame.
    if (!WritePaletteFile(path, ColorsOfSavedList(listText), &error)) {
        return {false, Text(UiText::PaletteNotWritten).arg(ShownPath(path), error)};
    }
    return {true, {}};
}

PaletteImportResult ImportPaletteIntoSavedColors(const QString& path) {
    const PaletteReadResult palette = ReadPaletteFile(path);
    if (palette.status != PaletteReadResult::Read) {
        return {PaletteImportResult::NotImported, 0, 0, PaletteReadMessage(path, palette)};
    }
    QStringList lines;
    lines.reserve(palette.colors.size());
    for (const RgbColor& color : palette.colors) {
        lines.append(SavedColorLine(color));
    }
    // Colours already listed or repeated earlier in the file come back as alreadyListed; when
    // every colour is listed, nothing is written.
    const SaveLinesResult saved = SaveColorLines(lines);
    if (saved.status == SaveLinesResult::Failed) {
        return {PaletteImportResult::NotImported, 0, 0, saved.error};
    }
    return {PaletteImportResult::Imported, saved.added, saved.alreadyListed,
            Text(UiText::PaletteImported).arg(saved.added).arg(saved.alreadyListed)};
}
