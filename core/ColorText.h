#pragma once

#include "core/ColorModel.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// A colour of the named colours page, by the name the page shows.
struct NamedColor {
    QString name;
    RgbColor color;
};

/// The rows of the named colours page (name and "#RRGGBB"), in page order.
std::vector<NamedColor> NamedColorsOfPage(QStringView html);

/// The named colours page's rows, read once from the program's resources;
/// empty where the program was built without them.
const std::vector<NamedColor>& PageNamedColors();

/// The colour a pasted text stands for, or nothing. Reads every notation of
/// the format box, "#RGB", "#RRGGBB" and "#RRGGBBAA", CSS rgb()/rgba() and
/// hsl()/hsla() with commas or blanks, and the names given (case does not
/// matter). Alpha is read and dropped. A plain number is the DEC notation
/// (red + green * 256 + blue * 65536). Blanks around the text do not count.
///
/// "12,34,56" is both the RGB(dec) and the RGB(hex) notation: such a text is
/// read as `digitsOnly` says. A triple with a letter or a zero-led part
/// ("0A,05,10") can only be hexadecimal.
/// Whether a text is one plain number (digits, a sign, one decimal point or
/// comma, blanks around): what a paste into a value box keeps for the box.
bool IsPlainNumber(QStringView text);

enum class TripleReading { Decimal, Hexadecimal };
std::optional<RgbColor> ColorFromText(QStringView text, std::span<const NamedColor> names,
                                      TripleReading digitsOnly = TripleReading::Decimal);
std::optional<RgbColor> ColorFromText(QStringView text,
                                      TripleReading digitsOnly = TripleReading::Decimal);
