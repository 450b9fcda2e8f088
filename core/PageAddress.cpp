#include "core/PageAddress.h"

#include <algorithm>

namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

quint8 ReadHexPair(QStringView digits, qsizetype from) {
    int value = 0;
    for (qsizetype i = from; i < from + 2 && i < digits.size(); ++i) {
        const int digit = HexDigit(digits[i]);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return quint8(value);
}

// The text from `from` up to the next `separator` or the end.
QStringView UpToNext(QStringView text, qsizetype from, QStringView separator) {
    const qsizetype next = text.indexOf(separator, from);
    return next < 0 ? text.sliced(from) : text.sliced(from, next - from);
}

// A view, not a QString: callers may run during static initialisation.
constexpr QStringView kExecutableName = u"Tintel.exe";

} // namespace

RgbColor ReadHexColor(QStringView digits) {
    return RgbColor{ReadHexPair(digits, 0), ReadHexPair(digits, 2), ReadHexPair(digits, 4)};
}

namespace {

bool IsDeleteMark(QStringView path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.sliced(slash + 1) == u"del";
}

} // namespace

SavedPageNavigation ClassifySavedPageAddress(QStringView address) {
    const qsizetype hash = address.indexOf(u'#');
    if (hash < 0) {
        // The delete mark of an empty line links to plain "del"; taking it for
        // the page's own load would lead the view away to a missing file.
        if (IsDeleteMark(address)) {
            return SavedPageDelete{QString()};
        }
        return SavedPageLoad{};
    }
    const QStringView fragment = UpToNext(address, hash + 1, u"#");
    if (IsDeleteMark(address.first(hash))) {
        return SavedPageDelete{u'#' + fragment.toString()};
    }
    return SavedPageSwatch{ReadHexColor(fragment)};
}

QString NamedColorsPageAddress(const QString& programDirectory) {
    QString address = QStringLiteral("res://") + programDirectory;
    if (!address.endsWith(u'/') && !address.endsWith(u'\\')) {
        address += u'/';
    }
    return address + kExecutableName.toString() + QStringLiteral("/A.HTM");
}

std::optional<QString> ResourceOfPageAddress(QStringView address) {
    if (!address.startsWith(u"res://")) {
        return std::nullopt;
    }
    const qsizetype hash = address.indexOf(u'#');
    const QStringView path = hash < 0 ? address : address.first(hash);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        return std::nullopt;
    }
    const QStringView page = path.sliced(slash + 1);
    const QStringView rest = path.first(slash);
    // The executable's name must stand as a whole segment of its own.
    if (page.isEmpty() || !rest.endsWith(kExecutableName)) {
        return std::nullopt;
    }
    const QStringView directory = rest.chopped(kExecutableName.size());
    if (!directory.endsWith(u'/') && !directory.endsWith(u'\\')) {
        return std::nullopt;
    }
    return QStringLiteral(":/pages/") + page.toString();
}

std::optional<RgbColor> NamedColorsPageColor(QStringView address) {
    if (address.endsWith(u".HTM")) {
        return std::nullopt;
    }
    constexpr QStringView kMarker = u".HTM#";
    const qsizetype marker = address.indexOf(kMarker);
    // Neither shape (an error page, say): not a swatch, so leave the colour.
    if (marker < 0) {
        return std::nullopt;
    }
    return ReadHexColor(UpToNext(address, marker + kMarker.size(), kMarker));
}
