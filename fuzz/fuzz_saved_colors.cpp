// The saved colours file as a user may have edited it: split, duplicate test,
// page text and the page made from the lines, and the save and delete that
// rewrite it. No colour other than the
// one deleted may be lost.
#include "fuzz/FuzzSupport.h"

#include "core/SavedColors.h"
#include "core/SavedColorsPage.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString ListFile() {
    static QTemporaryDir profile;
    static const bool environmentSet = [] {
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        return true;
    }();
    Q_UNUSED(environmentSet);
    return SavedColorsFile();
}

void WriteList(const QByteArray& bytes) {
    QFile file(ListFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::abort();
    }
}

std::optional<QByteArray> ReadList() {
    QFile file(ListFile());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// Lines as the page counts them: ended by CR LF, a lone LF or a lone CR.
QList<QByteArray> PageLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) {
        lines.append(line);
    }
    return lines;
}

void CheckSplit(const QString& text, const QStringList& pieces, const QString& target) {
    if (text.isEmpty()) {
        FUZZ_CHECK(pieces.isEmpty());
        return;
    }
    FUZZ_CHECK(pieces.join(QStringLiteral("\r\n")) == text);
    for (const QString& piece : pieces) {
        FUZZ_CHECK(!piece.contains(QStringLiteral("\r\n")));
    }
    FUZZ_CHECK(ContainsLine(pieces, target) == pieces.contains(target));
}

// A list shown from its lines must show what the scan of its page shows.
void CheckPreparedPage(const QByteArray& bytes, const QByteArray& page) {
    const std::optional<PreparedPage> made = PrepareSavedColorsPage(bytes);
    if (!made)
        return;
    const PreparedPage scanned = PreparePage(DecodePageBytes(page));
    FUZZ_CHECK(made->html == scanned.html);
    FUZZ_CHECK(AllLinkedCells(*made) == scanned.linkedCells);
    FUZZ_CHECK(made->plainRows && scanned.plainRows);
    const PlainRows& rows = *made->plainRows;
    FUZZ_CHECK(rows.begin == scanned.plainRows->begin && rows.end == scanned.plainRows->end);
    FUZZ_CHECK(rows.rowBegins == scanned.plainRows->rowBegins);
    FUZZ_CHECK(rows.headRows == scanned.plainRows->headRows);
    FUZZ_CHECK(rows.columns == scanned.plainRows->columns);
    FUZZ_CHECK(rows.cellTexts.size() == rows.rowBegins.size() * rows.columns);
    for (qsizetype row = 0; row < rows.rowBegins.size(); ++row) {
        const QStringList texts = PlainRowCellTexts(QStringView(scanned.html)
                                                        .sliced(rows.rowBegins[row],
                                                                rows.rowEnd(row) - rows.rowBegins[row]));
        for (int column = 0; column < rows.columns; ++column)
            FUZZ_CHECK(texts.value(column) == rows.cellText(made->html, row, column));
    }
}

void CheckPage(const QByteArray& bytes) {
    const QByteArray page = BuildSavedColorsPageText(bytes);
    const QByteArray head = SavedColorsPageHead();
    const QByteArray tail = SavedColorsPageTail() + "\r\n";
    FUZZ_CHECK(page.startsWith(head) && page.endsWith(tail));
    // Each line gives one row that holds it four times.
    qsizetype rows = 0;
    const QByteArray oneRow = BuildSavedColorsPageText("x");
    const qsizetype rowFixed = oneRow.size() - head.size() - tail.size() - 4;
    for (const QByteArray& line : PageLines(bytes)) {
        rows += rowFixed + 4 * line.size();
    }
    FUZZ_CHECK(page.size() == head.size() + rows + tail.size());
    CheckPreparedPage(bytes, page);
}

void CheckDelete(const QByteArray& bytes, const QStringList& pieces, const QString& target) {
    WriteList(bytes);
    const DeleteResult result = DeleteColorLine(target);
    QByteArray expected;
    for (const QString& piece : pieces) {
        if (!piece.isEmpty() && piece != target) {
            expected += piece.toLatin1() + "\r\n";
        }
    }
    const auto after = ReadList();
    if (pieces.size() == 2 && expected.isEmpty()) {
        FUZZ_CHECK(result.status == DeleteResult::ListNowEmpty);
        FUZZ_CHECK(!after);
    } else {
        FUZZ_CHECK(result.status == DeleteResult::Reopen);
        FUZZ_CHECK(after && *after == expected);
    }
}

void CheckSave(const QByteArray& bytes, const QStringList& pieces, RgbColor color) {
    WriteList(bytes);
    const QString line = SavedColorLine(color);
    const SaveResult result = SaveColorLine(line);
    const auto after = ReadList();
    FUZZ_CHECK(after);
    if (pieces.contains(line)) {
        FUZZ_CHECK(result.status == SaveResult::AlreadyListed);
        FUZZ_CHECK(*after == bytes);
        return;
    }
    FUZZ_CHECK(result.status == SaveResult::Saved);
    // Every old line stays whole, and the new one stands on a line of its own.
    QByteArray expected = bytes;
    if (!expected.isEmpty() && !expected.endsWith("\r\n")) {
        expected += "\r\n";
    }
    expected += line.toLatin1() + "\r\n";
    FUZZ_CHECK(*after == expected);
    FUZZ_CHECK(SplitAtCrLf(QString::fromLatin1(*after)).contains(line));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t mode = input.takeByte();
    // The delete target comes from a page address, so it may hold any text.
    const QString target = QString::fromUtf8(input.takeBytes(input.takeByte() % 16));
    const RgbColor color{input.takeByte(), input.takeByte(), input.takeByte()};
    const QByteArray bytes = input.rest();

    const QString text = QString::fromLatin1(bytes);
    const QStringList pieces = SplitAtCrLf(text);
    CheckSplit(text, pieces, target);
    CheckPage(bytes);
    if (mode & 1) {
        CheckDelete(bytes, pieces, target);
    }
    if (mode & 2) {
        CheckSave(bytes, pieces, color);
    }
    return 0;
}
