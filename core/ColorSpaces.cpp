/*
 * Converts an RgbColor into double-precision HSL and OKLCH values. ToHsl works directly on the
 * channels scaled to 0-1. ToOklch undoes the sRGB transfer and carries the linear channels through
 * XYZ to cone responses. It then takes their cube roots, maps them to OKLab, and turns a and b
 * into chroma and hue.
 */
#include "core/ColorSpaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// The matrices of CSS Color 4's sample code: linear sRGB to XYZ (D65), XYZ to
// the cone responses of OKLab, and those (cube-rooted) to OKLab.
constexpr Matrix kLinearSrgbToXyz{{
    {0.41239079926595934, 0.357584339383878, 0.1804807884018343},
    {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
    {0.01933081871559182, 0.11919477979462598, 0.9505321522496607},
}};
constexpr Matrix kXyzToLms{{
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
}};
constexpr Matrix kLmsToOklab{{
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
}};

Vector Multiply(const Matrix& m, const Vector& v) {
    Vector result{};
    for (std::size_t row = 0; row < 3; ++row) {
        result[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    }
    return result;
}

double DegreesInTurn(double degrees) {
    // std::fmod keeps the sign of its argument, so -30 becomes 330.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

} // namespace

double SrgbToLinear(quint8 channel) {
    const double value = channel / 255.0;
    // 0.04045 is the threshold of the sRGB standard that WCAG 2.2 now quotes.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

HslValues ToHsl(RgbColor color) {
    const double red = color.red / 255.0;
    const double green = color.green / 255.0;
    const double blue = color.blue / 255.0;
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double delta = max - min;
    HslValues hsl;
    hsl.lightness = (min + max) / 2 * 100;
    // A grey, black and white included, stops here with hue and saturation 0. For any other colour
    // l lies strictly between 0 and 1, so the division by min(l, 1 - l) below is never by zero.
    if (delta == 0) {
        return hsl;
    }
    const double l = (min + max) / 2;
    hsl.saturation = (max - l) / std::min(l, 1 - l) * 100;
    double hue = 0;
    if (max == red) {
        // Adding 6 keeps the red-maximum hue positive: (255, 0, 255) gives (0 - 1) / 1 + 6 = 5,
        // which is 300 degrees.
        hue = (green - blue) / delta + (green < blue ? 6 : 0);
    } else if (max == green) {
        hue = (blue - red) / delta + 2;
    } else {
        hue = (red - green) / delta + 4;
    }
    hsl.hue = DegreesInTurn(hue * 60);
    return hsl;
}

OklchValues ToOklch(RgbColor color) {
    const Vector linear{SrgbToLinear(color.red), SrgbToLinear(color.green),
                        SrgbToLinear(color.blue)};
    Vector lms = Multiply(kXyzToLms, Multiply(kLinearSrgbToXyz, linear));
    for (double& cone : lms) {
        cone = std::cbrt(cone);
    }
    const Vector lab = Multiply(kLmsToOklab, lms);
    OklchValues lch;
    lch.lightness = lab[0];
    // Chroma and hue are the polar form of a and b. atan2 returns -180 to 180 degrees, which
    // DegreesInTurn moves into [0, 360).
    lch.chroma = std::hypot(lab[1], lab[2]);
    lch.hue = DegreesInTurn(std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi);
    return lch;
}
