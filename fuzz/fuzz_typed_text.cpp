// Texts typed into the value boxes and the numbers read from them: the typed
// byte value, the leading number with its integer value, and ToHex2.
#include "fuzz/FuzzSupport.h"

#include "core/ColorModel.h"
#include "main_window/TypedValue.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool IsUpperHex(const QString& text) {
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = c >= u'A' && c <= u'F';
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

void CheckToHex2(const QString& text) {
    const QString hex = ToHex2(text);
    FUZZ_CHECK(hex.size() >= 2 && hex.size() <= 8 && IsUpperHex(hex));
    const auto number = LeadingNumber(text);
    if (number) {
        FUZZ_CHECK(std::isfinite(*number));
        const double rounded = RoundHalfEven(*number);
        if (rounded >= 0 && rounded <= 255) {
            FUZZ_CHECK(hex == QStringLiteral("%1").arg(int(rounded), 2, 16, QChar(u'0')).toUpper());
        }
    } else {
        FUZZ_CHECK(hex == QStringLiteral("00"));
    }
    const int integer = TextIntegerValue(text);
    FUZZ_CHECK(integer >= std::numeric_limits<qint16>::min() &&
               integer <= std::numeric_limits<qint16>::max());
}

void CheckByteValue(const QString& text, const QLocale& locale, quint8 byte) {
    const auto value = ByteValue(text, locale);
    // Plain decimal digits mean what they say in every locale.
    static const QRegularExpression plain(QStringLiteral("^\\s*([0-9]{1,3})\\s*$"));
    const auto match = plain.match(text);
    if (match.hasMatch() && match.captured(1).toInt() <= 255) {
        FUZZ_CHECK(value && *value == match.captured(1).toInt());
    }
    // What the box shows reads back as the same byte.
    const auto shown = ByteValue(locale.toString(int(byte)), locale);
    FUZZ_CHECK(shown && *shown == byte);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QLocale locale = FuzzLocale(input.takeByte());
    const quint8 byte = input.takeByte();
    const QString text = QString::fromUtf8(input.rest());
    CheckToHex2(text);
    CheckByteValue(text, locale, byte);
    return 0;
}
