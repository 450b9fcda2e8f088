#include "PalettePictures.h"

#include <array>
#include <cmath>

namespace {

// One channel of the usual hue/lightness/saturation conversion, hue in degrees.
double HueToChannel(double m1, double m2, double hue) {
    if (hue < 0.0) {
        hue += 360.0;
    } else if (hue >= 360.0) {
        hue -= 360.0;
    }
    if (hue < 60.0) {
        return m1 + (m2 - m1) * hue / 60.0;
    }
    if (hue < 180.0) {
        return m2;
    }
    if (hue < 240.0) {
        return m1 + (m2 - m1) * (240.0 - hue) / 60.0;
    }
    return m1;
}

int ToByte(double fraction) {
    return int(std::lround(fraction * 255.0));
}

// Hue, lightness and saturation on the 0-240 scale, taken exactly (not through
// the shell's integer conversion, which would band the gradient) and rounded
// only at the end.
QRgb HlsToRgbRounded(double hue, double lightness, double saturation) {
    const double degrees = hue * 360.0 / 240.0;
    const double l = lightness / 240.0;
    const double s = saturation / 240.0;
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return qRgb(ToByte(HueToChannel(m1, m2, degrees + 120.0)),
                ToByte(HueToChannel(m1, m2, degrees)),
                ToByte(HueToChannel(m1, m2, degrees - 120.0)));
}

QRgb* Row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// Hue 4 degrees per column, full saturation at the top fading to nearly grey
// at the bottom, lightness 50 % throughout.
QImage BasePalette() {
    QImage image(90, 74, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const double saturation = 240.0 - 232.0 * y / 73.0;
        QRgb* line = Row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            line[x] = HlsToRgbRounded(8.0 * x / 3.0, 120.0, saturation);
        }
    }
    return image;
}

// 18 x 12 cells of 5 x 6 pixels; each of the 216 web-safe colours fills one.
QImage WebSafePalette() {
    static constexpr std::array<int, 6> kLevels{0, 51, 102, 153, 204, 255};
    constexpr int kCellWidth = 5;
    constexpr int kCellHeight = 6;
    QImage image(90, 72, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const int r = y / kCellHeight;
        QRgb* line = Row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            const int c = x / kCellWidth;
            line[x] = qRgb(kLevels[r % 6], kLevels[c / 6 + 3 * (r / 6)], kLevels[c % 6]);
        }
    }
    return image;
}

// round(n / d) for n >= 0, d > 0, in integers.
constexpr int RoundedQuotient(int n, int d) {
    return (2 * n + d) / (2 * d);
}

// Red falls from 251 to 8 across, green rises from 7 to 250 down, blue is the
// complement of red. The steps 243/89 and 243/71 never land on a half, so the
// rounding has no ties to break.
QImage AdditionalPalette() {
    QImage image(90, 72, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const int green = 7 + RoundedQuotient(243 * y, 71);
        QRgb* line = Row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            const int red = 251 - RoundedQuotient(243 * x, 89);
            line[x] = qRgb(red, green, 255 - red);
        }
    }
    return image;
}

} // namespace

QImage PalettePicture(int number) {
    switch (PalettePictureNumber(number)) {
    case kWebSafePalette:
        return WebSafePalette();
    case kAdditionalPalette:
        return AdditionalPalette();
    default:
        return BasePalette();
    }
}

int PalettePictureNumber(int stored) {
    if (stored == kWebSafePalette || stored == kAdditionalPalette) {
        return stored;
    }
    return kBasePalette;
}
