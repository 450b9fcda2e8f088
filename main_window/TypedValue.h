#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The byte a typed text stands for: the number read by the locale's rules,
// rounded to the nearest whole number with halves to the even neighbour.
// Nothing when the text is empty or not a number, or the whole number lies
// outside 0-255.
std::optional<quint8> ByteValue(const QString& text, const QLocale& locale = QLocale::system());
