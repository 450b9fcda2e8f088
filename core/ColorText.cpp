/*
 * Turns pasted text into an RgbColor and reads the named colours page. ColorFromText trims the
 * text and picks one reader by its shape, in this order: a '#', "&H" or '$' prefix, then "0x",
 * then digits only, then a '(' for a function, then a comma for a triple, and otherwise a name
 * lookup. Function text splits into a lower-cased name and its inside. Color and QColor have their
 * own comma readers; the CSS names go through CssArguments, then through the rgb, hsl or oklch
 * reader. Each reader returns either a whole colour or nothing.
 */
#include "core/ColorText.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double kChannelMax = 255.0;
// The largest packed colour with the top byte 0; packed values above it are refused.
constexpr quint32 kLargestColorRef = 0xFFFFFF;

// --- Pieces of text ---------------------------------------------------------------------

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool AllOf(QStringView text, bool (*test)(QChar)) {
    return std::all_of(text.begin(), text.end(), test);
}

// 1 to maxDigits hexadecimal digits, nothing else.
std::optional<quint32> HexValue(QStringView text, qsizetype maxDigits) {
    // At most eight hex digits fit a quint32, so the conversion cannot overflow.
    if (text.isEmpty() || text.size() > maxDigits || !AllOf(text, IsHexDigit)) {
        return std::nullopt;
    }
    return text.toUInt(nullptr, 16);
}

// Digits, then an optional fraction and exponent: what CSS calls a number,
// without the sign. No "inf" or "nan", no digits of other scripts.
bool IsUnsignedNumberText(QStringView text) {
    // A digit is needed before or after the point, so ".5" and "5." pass and "." fails. An
    // exponent needs its own digits, so "1e" fails and "1e+3" passes.
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && IsAsciiDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    qsizetype count = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        count += digits();
    }
    if (count == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

// A CSS number, read in the C locale whatever the user's is.
std::optional<double> NumberValue(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) {
        // The sign is cut off first because the shape check accepts none, so "--5" and "+-5" fail.
        text = text.sliced(1);
    }
    if (!IsUnsignedNumberText(text)) {
        return std::nullopt;
    }
    // After the shape check the text is ASCII, so this conversion keeps it byte for byte, and
    // std::from_chars ignores the locale.
    const std::string latin = text.toString().toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    // Too large a number comes back as an error; too small a one as 0.
    if (error != std::errc() || end != latin.data() + latin.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A number or a percentage; a percentage reads as the fraction of `whole`.
std::optional<double> AmountValue(QStringView text, double whole) {
    // With whole 255, "50%" gives 127.5; a plain number is taken as it stands.
    if (text.endsWith(u'%')) {
        const auto percent = NumberValue(text.chopped(1));
        return percent ? std::optional(*percent / 100 * whole) : std::nullopt;
    }
    return NumberValue(text);
}

std::optional<double> PercentValue(QStringView text) {
    return AmountValue(text, 100);
}

std::optional<double> DegreesValue(QStringView text) {
    struct Unit {
        const char* name;
        double degrees;
    };
    static constexpr Unit kUnits[] = {
        {"deg", 1}, {"grad", 0.9}, {"rad", 180 / std::numbers::pi}, {"turn", 360}};
    // Suffixes are tried in table order and case-insensitively. "grad" must come before "rad",
    // since "100grad" also ends with "rad"; this way it reads as 90 degrees. A bare number counts
    // as degrees.
    for (const Unit& unit : kUnits) {
        const QLatin1StringView name(unit.name);
        if (text.endsWith(name, Qt::CaseInsensitive)) {
            const auto value = NumberValue(text.chopped(name.size()));
            return value ? std::optional(*value * unit.degrees) : std::nullopt;
        }
    }
    return NumberValue(text);
}

quint8 ChannelOf(double value) {
    // The value is limited first, then rounded with halves away from zero: 127.5 gives 128, -3
    // gives 0 and 300 gives 255.
    return quint8(std::lround(std::clamp(value, 0.0, kChannelMax)));
}

RgbColor ColorOfFractions(double red, double green, double blue) {
    return {ChannelOf(red * kChannelMax), ChannelOf(green * kChannelMax),
            ChannelOf(blue * kChannelMax)};
}

// --- Hexadecimal notations -----------------------------------------------------------------

// "#RGB", "#RRGGBB", "#RRGGBBAA" without the "#".
std::optional<RgbColor> FromHtml(QStringView digits) {
    if (!AllOf(digits, IsHexDigit)) {
        return std::nullopt;
    }
    // In the short form each digit is multiplied by 17, so "f80" gives 255, 136, 0. In the
    // eight-digit form the alpha pair is not read. Lengths other than 3, 6 or 8 fail.
    if (digits.size() == 3) {
        const auto twice = [&](qsizetype i) { return quint8(digits.mid(i, 1).toUInt(nullptr, 16) * 17); };
        return RgbColor{twice(0), twice(1), twice(2)};
    }
    if (digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    const auto byte = [&](qsizetype i) { return quint8(digits.mid(i, 2).toUInt(nullptr, 16)); };
    return RgbColor{byte(0), byte(2), byte(4)};
}

// The BBGGRR of VB, C++ and Delphi: a packed colour. Eight digits only with the
// top byte 00, as Delphi writes it.
std::optional<RgbColor> FromColorRefHex(QStringView digits) {
    const auto value = HexValue(digits, 8);
    // Red is the low byte: "FF8000" gives red 0, green 128, blue 255. "01000000" fails, being
    // above 0xFFFFFF.
    if (!value || *value > kLargestColorRef) {
        return std::nullopt;
    }
    return UnpackColorRef(std::int32_t(*value));
}

// "0x": six digits or fewer are the C++ BBGGRR, eight the ARGB AARRGGBB.
std::optional<RgbColor> FromHexPrefix(QStringView digits) {
    // Eight digits skip the alpha pair and read RRGGBB, so "0xFF3366CC" gives 51, 102, 204. Seven
    // digits fail, and an empty rest fails in HexValue.
    if (digits.size() == 8 && AllOf(digits, IsHexDigit)) {
        return FromHtml(digits.mid(2));
    }
    return digits.size() <= 6 ? FromColorRefHex(digits) : std::nullopt;
}

// The DEC notation: red + green * 256 + blue * 65536.
std::optional<RgbColor> FromDec(QStringView digits) {
    // The caller passes ASCII digits only, and at most eight keep toUInt below 2^32. "65280" is
    // 255 * 256, pure green; "16777216" fails.
    if (digits.size() > 8) {
        return std::nullopt;
    }
    const quint32 value = digits.toUInt();
    return value <= kLargestColorRef ? std::optional(UnpackColorRef(std::int32_t(value)))
                                     : std::nullopt;
}

// --- Three parts between commas ------------------------------------------------------------

bool IsDecimalByteText(QStringView part) {
    if (part.isEmpty() || part.size() > 3 || !AllOf(part, IsAsciiDigit)) {
        return false;
    }
    // A leading zero, as in "007" or "0A", rules out the decimal reading for that part.
    const bool noLeadingZero = part.size() == 1 || part.front() != u'0';
    return noLeadingZero && part.toInt() <= 255;
}

// "r,g,b" of RGB(dec) or "RR,GG,BB" of RGB(hex).
std::optional<RgbColor> FromTriple(const QList<QStringView>& parts, TripleReading digitsOnly) {
    if (parts.size() != 3) {
        return std::nullopt;
    }
    // The decimal reading applies only when all three parts qualify. Otherwise, and always under
    // Hexadecimal, each part must be one or two hex digits. So "12,34,56" gives 12, 34, 56 or 18,
    // 52, 86, and "255,0,0" under Hexadecimal gives nothing.
    if (digitsOnly == TripleReading::Decimal &&
        std::all_of(parts.begin(), parts.end(), IsDecimalByteText)) {
        return RgbColor{quint8(parts[0].toInt()), quint8(parts[1].toInt()),
                        quint8(parts[2].toInt())};
    }
    std::array<quint8, 3> bytes{};
    for (int i = 0; i < 3; ++i) {
        const auto value = HexValue(parts[i], 2);
        if (!value) {
            return std::nullopt;
        }
        bytes[i] = quint8(*value);
    }
    return RgbColor{bytes[0], bytes[1], bytes[2]};
}

QList<QStringView> TrimmedParts(QStringView text, QChar separator) {
    // Empty pieces are kept, so "1,,2" has three parts and fails later.
    QList<QStringView> parts = text.split(separator);
    for (QStringView& part : parts) {
        part = part.trimmed();
    }
    return parts;
}

QList<QStringView> BlankSeparatedParts(QStringView text) {
    QList<QStringView> parts;
    qsizetype start = -1;
    // The loop runs one past the end so that the last part is closed. Runs of blanks, and blanks
    // at either end, give no empty parts.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text[i].isSpace();
        if (blank && start >= 0) {
            parts.append(text.sliced(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return parts;
}

// --- Functions: rgb(), hsl(), oklch(), Color(), QColor() ---------------------------------

// The arguments of a CSS colour function: "a, b, c[, alpha]" or
// "a b c[ / alpha]". Three parts come back; the alpha is checked and dropped.
std::optional<QList<QStringView>> CssArguments(QStringView inside) {
    QList<QStringView> parts;
    std::optional<QStringView> alpha;
    // Any comma chooses the comma syntax, where a fourth part is the alpha and a fifth fails.
    // Without commas, at most one '/' may set off the alpha. The alpha must read as a number or
    // percentage, but its value is not limited.
    if (inside.contains(u',')) {
        parts = TrimmedParts(inside, u',');
        if (parts.size() == 4) {
            alpha = parts.takeLast();
        }
    } else {
        const QList<QStringView> halves = TrimmedParts(inside, u'/');
        if (halves.size() > 2) {
            return std::nullopt;
        }
        if (halves.size() == 2) {
            alpha = halves[1];
        }
        parts = BlankSeparatedParts(halves[0]);
    }
    if (parts.size() != 3 || (alpha && !AmountValue(*alpha, 1))) {
        return std::nullopt;
    }
    return parts;
}

std::optional<RgbColor> FromCssRgb(const QList<QStringView>& parts) {
    std::array<quint8, 3> channels{};
    for (int i = 0; i < 3; ++i) {
        // Each part is a 0-255 number or a percentage of 255, and the two may be mixed: "rgb(100%,
        // 50%, 0)" gives 255, 128, 0.
        const auto value = AmountValue(parts[i], kChannelMax);
        if (!value) {
            return std::nullopt;
        }
        channels[i] = ChannelOf(*value);
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

// CSS Color 4's hsl-to-rgb: hue in degrees, saturation and lightness 0-1.
RgbColor ColorOfHsl(double hue, double saturation, double lightness) {
    hue = std::fmod(hue, 360.0);
    if (hue < 0) {
        hue += 360;
    }
    // n is 0, 8 and 4 for red, green and blue. For hsl(120, 100%, 50%), hue / 30 = 4, so k is 4, 0
    // and 8. The clamped terms are then 1, -1 and 1, and the channels 0, 1 and 0: pure green.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12.0);
        const double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return ColorOfFractions(channel(0), channel(8), channel(4));
}

std::optional<RgbColor> FromCssHsl(const QList<QStringView>& parts) {
    const auto hue = DegreesValue(parts[0]);
    const auto saturation = PercentValue(parts[1]);
    const auto lightness = PercentValue(parts[2]);
    if (!hue || !saturation || !lightness) {
        return std::nullopt;
    }
    // The percent sign is optional: "50" and "50%" both give 0.5.
    return ColorOfHsl(*hue, std::clamp(*saturation / 100, 0.0, 1.0),
                      std::clamp(*lightness / 100, 0.0, 1.0));
}

double LinearToSrgb(double linear) {
    // Negative out-of-gamut values take the linear branch and stay negative; ChannelOf then limits
    // them to 0.
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// OKLab to sRGB with the published inverse matrices; colours outside sRGB are
// clipped channel by channel.
RgbColor ColorOfOklab(double lightness, double a, double b) {
    const double l = std::pow(lightness + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(lightness - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(lightness - 0.0894841775 * a - 1.2914855480 * b, 3);
    return ColorOfFractions(
        LinearToSrgb(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
        LinearToSrgb(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
        LinearToSrgb(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s));
}

std::optional<RgbColor> FromCssOklch(const QList<QStringView>& parts) {
    // 100% is lightness 1 and chroma 0.4, as CSS Color 4 sets them.
    const auto lightness = AmountValue(parts[0], 1);
    // A plain lightness is already on the 0-1 scale, so "oklch(0.5 0.1 30)" and "oklch(50% 25%
    // 30)" give the same colour.
    const auto chroma = AmountValue(parts[1], 0.4);
    // The keyword "none", in any case, stands for hue 0.
    const bool noHue = parts[2].compare(u"none", Qt::CaseInsensitive) == 0;
    const auto hue = noHue ? std::optional(0.0) : DegreesValue(parts[2]);
    if (!lightness || !chroma || !hue) {
        return std::nullopt;
    }
    const double radians = *hue * std::numbers::pi / 180;
    // A negative chroma counts as 0, and lightness is limited to 0-1.
    const double c = std::max(*chroma, 0.0);
    return ColorOfOklab(std::clamp(*lightness, 0.0, 1.0), c * std::cos(radians),
                        c * std::sin(radians));
}

// SwiftUI's "red: 0.227, green: 0.482, blue: 0.835[, opacity: 1]".
std::optional<RgbColor> FromSwiftUi(QStringView inside) {
    static const char* const kLabels[] = {"red", "green", "blue", "opacity"};
    const QList<QStringView> parts = TrimmedParts(inside, u',');
    if (parts.size() != 3 && parts.size() != 4) {
        return std::nullopt;
    }
    std::array<double, 4> values{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The labels must come in the order red, green, blue, opacity, in exactly that case. The
        // opacity is checked as a number and then dropped. "red: 0.227" gives 57.885, which rounds
        // to 58.
        const qsizetype colon = parts[i].indexOf(u':');
        if (colon < 0 ||
            parts[i].left(colon).trimmed().compare(QLatin1StringView(kLabels[i])) != 0) {
            return std::nullopt;
        }
        const auto value = NumberValue(parts[i].mid(colon + 1).trimmed());
        if (!value) {
            return std::nullopt;
        }
        values[std::size_t(i)] = *value;
    }
    return ColorOfFractions(values[0], values[1], values[2]);
}

// "QColor(r, g, b[, a])", whole numbers 0-255 as QColor takes them.
std::optional<RgbColor> FromQColor(QStringView inside) {
    const QList<QStringView> parts = TrimmedParts(inside, u',');
    if (parts.size() != 3 && parts.size() != 4) {
        return std::nullopt;
    }
    std::array<quint8, 4> values{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Unlike the triple reader, this one lets leading zeros pass ("007" is 7). The fourth
        // value is checked and dropped.
        if (parts[i].isEmpty() || parts[i].size() > 3 || !AllOf(parts[i], IsAsciiDigit) ||
            parts[i].toInt() > 255) {
            return std::nullopt;
        }
        values[std::size_t(i)] = quint8(parts[i].toInt());
    }
    return RgbColor{values[0], values[1], values[2]};
}

std::optional<RgbColor> FromFunction(QStringView text) {
    const qsizetype open = text.indexOf(u'(');
    // The '(' must follow a name, and the text must end with ')'. The inside is everything between
    // the first '(' and that last ')'.
    if (open <= 0 || !text.endsWith(u')')) {
        return std::nullopt;
    }
    const QString name = text.left(open).trimmed().toString().toLower();
    const QStringView inside = text.sliced(open + 1, text.size() - open - 2).trimmed();
    // Color and QColor bypass CssArguments, so they accept only the comma form. An unknown name
    // gives nothing.
    if (name == u"color") {
        return FromSwiftUi(inside);
    }
    if (name == u"qcolor") {
        return FromQColor(inside);
    }
    const auto parts = CssArguments(inside);
    if (!parts) {
        return std::nullopt;
    }
    if (name == u"rgb" || name == u"rgba") {
        return FromCssRgb(*parts);
    }
    if (name == u"hsl" || name == u"hsla") {
        return FromCssHsl(*parts);
    }
    if (name == u"oklch") {
        return FromCssOklch(*parts);
    }
    return std::nullopt;
}

std::optional<RgbColor> FromName(QStringView text, std::span<const NamedColor> names) {
    // The first case-insensitive match wins; an empty list matches nothing.
    for (const NamedColor& named : names) {
        if (text.compare(named.name, Qt::CaseInsensitive) == 0) {
            return named.color;
        }
    }
    return std::nullopt;
}

bool StartsWith(QStringView text, const char* prefix) {
    return text.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive);
}

} // namespace

std::vector<NamedColor> NamedColorsOfPage(QStringView html) {
    // The pattern captures exactly six hex digits, so FromHtml always succeeds on them and the
    // dereference below always has a value.
    static const QRegularExpression row(
        QStringLiteral("<tr><td>([A-Za-z]+) *&nbsp;</td><td>#([0-9A-Fa-f]{6})</td>"));
    std::vector<NamedColor> colors;
    for (auto match = row.globalMatch(html.toString()); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        colors.push_back({found.captured(1), *FromHtml(found.capturedView(2))});
    }
    return colors;
}

const std::vector<NamedColor>& PageNamedColors() {
    // The function-local static is filled on the first call only. A missing resource leaves an
    // empty list for the rest of the run.
    static const std::vector<NamedColor> colors = [] {
        QFile page(QStringLiteral(":/pages/A.HTM"));
        if (!page.open(QIODevice::ReadOnly)) {
            return std::vector<NamedColor>();
        }
        return NamedColorsOfPage(QString::fromLatin1(page.readAll()));
    }();
    return colors;
}

bool IsPlainNumber(QStringView text) {
    QStringView number = text.trimmed();
    if (number.startsWith(u'-') || number.startsWith(u'+')) {
        number = number.sliced(1);
    }
    // Allows one sign, at most one '.' or ',', and digits for everything else. "1,5" passes;
    // "1.2.3", "1e3", "1 2" and "-" do not.
    const qsizetype separators = number.count(u'.') + number.count(u',');
    const qsizetype digits = std::count_if(number.begin(), number.end(), IsAsciiDigit);
    return digits > 0 && separators <= 1 && digits + separators == number.size();
}

std::optional<RgbColor> ColorFromText(QStringView text, std::span<const NamedColor> names,
                                      TripleReading digitsOnly) {
    const QStringView code = text.trimmed();
    if (code.isEmpty()) {
        return std::nullopt;
    }
    // The prefix checks come before the digits-only test, which comes before the '(' and ','
    // tests. So a text with a prefix is never read as a function, triple or name.
    if (code.startsWith(u'#')) {
        return FromHtml(code.sliced(1));
    }
    if (StartsWith(code, "&H")) {
        const QStringView digits = code.sliced(2);
        // A trailing '&' is dropped, so "&HFF8000&" and "&HFF8000" read alike.
        return FromColorRefHex(digits.endsWith(u'&') ? digits.chopped(1) : digits);
    }
    if (code.startsWith(u'$')) {
        return FromColorRefHex(code.sliced(1));
    }
    if (StartsWith(code, "0x")) {
        return FromHexPrefix(code.sliced(2));
    }
    if (AllOf(code, IsAsciiDigit)) {
        return FromDec(code);
    }
    if (code.contains(u'(')) {
        return FromFunction(code);
    }
    if (code.contains(u',')) {
        return FromTriple(TrimmedParts(code, u','), digitsOnly);
    }
    // Only text of no other shape reaches the name lookup.
    return FromName(code, names);
}

std::optional<RgbColor> ColorFromText(QStringView text, TripleReading digitsOnly) {
    return ColorFromText(text, PageNamedColors(), digitsOnly);
}
