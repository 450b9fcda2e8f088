/*
 * Keeps the colour dialog's sixteen custom colours as a 64-byte block, with colour n in bytes 4n
 * to 4n+2 and every fourth byte 0. It converts the block to and from the profile file's text,
 * COLORREF values and QColor. Reading starts from the built-in defaults and lets each readable
 * record overwrite one byte, so a short or damaged file still gives a full block. Writing turns
 * the whole block into text and replaces the file under a UserFileLock.
 */
#include "core/CustomColors.h"

#include "core/Language.h"
#include "core/SavedColors.h"
#include "core/SystemError.h"
#include "core/UserFileLock.h"
#include "core/UserFiles.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>

#include <optional>

namespace {

// Colour n here fills bytes 4n, 4n+1 and 4n+2 of the default block, so the array's length must
// equal kCustomColorCount.
constexpr std::array<RgbColor, kCustomColorCount> kDefaultColors{{
    {139, 155, 184},
    {188, 213, 254},
    {115, 172, 183},
    {200, 249, 198},
    {189, 194, 253},
    {200, 249, 255},
    {108, 213, 210},
    {236, 164, 236},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
    {160, 160, 160},
}};

// Only the file's first 63 records are read; byte 63 keeps its default.
constexpr int kRecordsRead = 63;

// A whole number from 0 to 255, blanks around it allowed.
std::optional<quint8> ByteValue(QByteArrayView text) {
    const QByteArrayView trimmed = text.trimmed();
    // More than three characters cannot be a value from 0 to 255, so "0255" or "1000" fail here
    // and the loop below cannot overflow.
    if (trimmed.isEmpty() || trimmed.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : trimmed) {
        // Signs and inner blanks fail as well: "+5" and "1 2" give no value.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 255) {
        return std::nullopt;
    }
    return quint8(value);
}

} // namespace

CustomColorBlock DefaultCustomColorBlock() {
    CustomColorBlock block{};
    for (int n = 0; n < kCustomColorCount; ++n) {
        block[4 * n] = kDefaultColors[n].red;
        block[4 * n + 1] = kDefaultColors[n].green;
        block[4 * n + 2] = kDefaultColors[n].blue;
    }
    return block;
}

QString CustomColorsFile() {
    return ProfileFile(QStringLiteral("CustomColors.ini"));
}

CustomColorBlock ParseCustomColorBlock(const QByteArray& fileText) {
    // Starting from the defaults means any byte the file does not give keeps its default, and
    // every fourth byte stays 0.
    CustomColorBlock block = DefaultCustomColorBlock();
    int record = 0;
    qsizetype start = 0;
    const qsizetype n = fileText.size();
    while (start < n && record < kRecordsRead) {
        qsizetype end = start;
        while (end < n && fileText[end] != '\r' && fileText[end] != '\n') {
            ++end;
        }
        const QByteArrayView line = QByteArrayView(fileText).sliced(start, end - start);
        // Steps over one terminator only. A CR LF pair leaves an empty line, which the blank test
        // skips without counting, so "0,12\r\n1,34\r\n" gives records 0 and 1.
        start = end + 1;
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // A line without a comma, or with a bad value, still uses up its record number, so the
        // bytes after it keep their places. The value is everything after the first comma, so
        // "5,1,2" fails.
        const qsizetype comma = line.indexOf(',');
        if (comma >= 0) {
            if (const auto value = ByteValue(line.sliced(comma + 1))) {
                block[record] = *value;
            }
        }
        ++record;
    }
    return block;
}

CustomColorBlock ReadCustomColorBlock() {
    const QString path = CustomColorsFile();
    // A path that FileExists rejects or that IsPipeOrDevice accepts gives the defaults without
    // being opened.
    if (!FileExists(path) || IsPipeOrDevice(path)) {
        return DefaultCustomColorBlock();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return DefaultCustomColorBlock();
    }
    // The file is 64 short lines; more than that is not ours to read.
    return ParseCustomColorBlock(file.read(64 * 1024));
}

QByteArray CustomColorBlockText(const CustomColorBlock& block) {
    QByteArray text;
    // Eight bytes is the longest line, "63,255\r\n".
    text.reserve(int(block.size()) * 8);
    for (int k = 0; k < int(block.size()); ++k) {
        text += QByteArray::number(k) + ',' + QByteArray::number(block[k]) + "\r\n";
    }
    return text;
}

bool WriteCustomColorBlock(const CustomColorBlock& block, QString* error) {
    const QString path = CustomColorsFile();
    QString reason;
    if (path.isEmpty()) {
        reason = Text(UiText::NoProfileForCustomColors);
    } else {
        // The lock lives until the end of this branch and covers the whole replace.
        UserFileLock lock(path);
        if (lock.Lock(&reason)) {
            // ReplaceUserFile gives 0 for success, otherwise a code that SystemErrorText turns
            // into the cause; when Lock fails, it has already filled reason.
            const int failure = ReplaceUserFile(path, CustomColorBlockText(block));
            if (failure == 0) {
                return true;
            }
            reason = Text(UiText::CannotWriteFile)
                         .arg(QDir::toNativeSeparators(path), SystemErrorText(failure));
        }
    }
    if (error) {
        *error = reason;
    }
    return false;
}

std::array<COLORREF, kCustomColorCount> CustomColorRefs(const CustomColorBlock& block) {
    std::array<COLORREF, kCustomColorCount> colors{};
    for (int n = 0; n < kCustomColorCount; ++n) {
        colors[n] = PackRgb(block[4 * n], block[4 * n + 1], block[4 * n + 2]);
    }
    return colors;
}

CustomColorBlock CustomColorBlockFromRefs(const std::array<COLORREF, kCustomColorCount>& colors) {
    CustomColorBlock block{};
    for (int n = 0; n < kCustomColorCount; ++n) {
        // Red comes from the lowest byte of the COLORREF, green and blue from the next two; the
        // fourth block byte stays 0.
        block[4 * n] = quint8(colors[n] & 0xFF);
        block[4 * n + 1] = quint8((colors[n] >> 8) & 0xFF);
        block[4 * n + 2] = quint8((colors[n] >> 16) & 0xFF);
    }
    return block;
}

std::array<QColor, kCustomColorCount> CustomColors(const CustomColorBlock& block) {
    std::array<QColor, kCustomColorCount> colors;
    for (int n = 0; n < kCustomColorCount; ++n) {
        colors[n] = QColor(block[4 * n], block[4 * n + 1], block[4 * n + 2]);
    }
    return colors;
}

CustomColorBlock CustomColorBlockFromColors(const std::array<QColor, kCustomColorCount>& colors) {
    // Going through COLORREF values drops alpha and keeps every fourth byte at 0.
    std::array<COLORREF, kCustomColorCount> refs{};
    for (int n = 0; n < kCustomColorCount; ++n) {
        const QColor rgb = colors[n].toRgb();
        refs[n] = PackRgb(rgb.red(), rgb.green(), rgb.blue());
    }
    return CustomColorBlockFromRefs(refs);
}
