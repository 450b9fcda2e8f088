#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// A colour packed as red + green * 256 + blue * 65536, top byte 0.
using COLORREF = quint32;

struct RgbColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    bool operator==(const RgbColor&) const = default;
};

// Hue, luminance and saturation on the 0-240 scale.
struct HlsColor {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
    bool operator==(const HlsColor&) const = default;
};

inline constexpr int HLSMAX = 240;
inline constexpr int RGBMAX = 255;
// Hue reported for greys, where hue is undefined.
inline constexpr int HLS_UNDEFINED_HUE = HLSMAX * 2 / 3;

// The one current colour of the program, shared by every window. It is black
// until the main window's load reads the stored colour.
extern RgbColor CurrentColor;

constexpr COLORREF PackRgb(int red, int green, int blue) {
    return COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}
constexpr COLORREF PackRgb(RgbColor c) {
    return PackRgb(c.red, c.green, c.blue);
}

// Unpacks a packed colour given as a signed 32-bit value, with the division
// truncating toward zero. An unreadable pixel (all 32 bits set, -1) therefore
// gives red 255, green 0, blue 0, as the eyedropper expects.
constexpr RgbColor UnpackColorRef(std::int32_t value) {
    return RgbColor{quint8(value & 255), quint8((value / 256) & 255),
                    quint8((value / 65536) & 255)};
}

// Integer RGB <-> HLS conversion on the 0-240 scale (HLSMAX 240, RGBMAX 255),
// greys get hue 160. Arguments and results in the shell's order: hue, luminance,
// saturation.
void ColorRGBToHLS(COLORREF color, int& hue, int& luminance, int& saturation);
HlsColor ColorRGBToHLS(COLORREF color);
// The arguments are taken as 16-bit values (larger ones are limited to that
// range); each resulting channel is limited to 0-255.
COLORREF ColorHLSToRGB(int hue, int luminance, int saturation);

// ColorHLSToRGB for one hue and saturation and many luminances: the luminance
// bar converts 241 of them on every refresh.
class HlsToRgbRow {
public:
    HlsToRgbRow(int hue, int saturation);
    COLORREF at(int luminance) const;

private:
    int m_saturation;
    int m_hues[3]; // red, green and blue hue, brought into 0..HLSMAX-1
};

// The number a text starts with (blanks, sign, digits, '.' and a fraction), or
// nothing when it does not start with a number.
std::optional<double> LeadingNumber(QStringView text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// The integer value of a text as the luminance bar reads the hue and saturation
// boxes: the leading number rounded, limited to the 16-bit range; 0 when the
// text does not start with a number (the user may be half-way through typing).
int TextIntegerValue(QStringView text);

// The decimal number at the start of the text as upper-case hexadecimal with at
// least two digits ("5" -> "05", "255" -> "FF"). A text that does not start with
// a number counts as 0; a longer result is not shortened.
QString ToHex2(QStringView text);
