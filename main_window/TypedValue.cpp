/*
 * Turns typed text into a byte, after trimming it. Text that does not parse, is infinite or NaN,
 * or rounds to a value outside 0–255 is refused.
 */
#include "main_window/TypedValue.h"

#include "core/ColorModel.h"

#include <cmath>

std::optional<quint8> ByteValue(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    const double whole = RoundHalfEven(number);
    // For example, 255.5 rounds to 256 and is refused.
    if (whole < 0 || whole > 255) {
        return std::nullopt;
    }
    return quint8(whole);
}
