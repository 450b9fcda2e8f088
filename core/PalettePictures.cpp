#include "core/PalettePictures.h"

#include "core/ColorModel.h"

#include <algorithm>
#include <array>

namespace {

// Where a channel lies between the conversion's two levels m1 and m2 (0 at m1,
// 1 at m2), by the usual hue/lightness/saturation conversion; hue in degrees.
double ChannelWeight(double hue) {
    if (hue < 0.0) {
        hue += 360.0;
    } else if (hue >= 360.0) {
        hue -= 360.0;
    }
    if (hue < 60.0) {
        return hue / 60.0;
    }
    if (hue < 180.0) {
        return 1.0;
    }
    if (hue < 240.0) {
        return (240.0 - hue) / 60.0;
    }
    return 0.0;
}

// The weights depend on the hue alone, so a column's are worked out once.
struct HueWeights {
    double red;
    double green;
    double blue;
};

HueWeights WeightsOfHue(double hue) {
    const double degrees = hue * 360.0 / HLSMAX;
    return {ChannelWeight(degrees + 120.0), ChannelWeight(degrees), ChannelWeight(degrees - 120.0)};
}

// Lightness and saturation on the 0-240 scale taken exactly (not through the
// shell's integer conversion, which would band the gradient); rounded only
// at the end. No pixel of the picture lands on a half.
QRgb HlsToRgbRounded(const HueWeights& hue, double lightness, double saturation) {
    const double l = lightness / HLSMAX;
    const double s = saturation / HLSMAX;
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    const auto toByte = [m1, m2](double weight) {
        return int((m1 + (m2 - m1) * weight) * RGBMAX + 0.5);
    };
    return qRgb(toByte(hue.red), toByte(hue.green), toByte(hue.blue));
}

QRgb* Row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// Hue 4 degrees per column, full saturation at the top fading to nearly grey
// at the bottom, lightness 50 % throughout.
QImage BasePalette() {
    QImage image(90, 74, QImage::Format_RGB32);
    std::array<HueWeights, 90> columns;
    for (int x = 0; x < image.width(); ++x) {
        columns[x] = WeightsOfHue(8.0 * x / 3.0);
    }
    for (int y = 0; y < image.height(); ++y) {
        const double saturation = 240.0 - 232.0 * y / 73.0;
        QRgb* line = Row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            line[x] = HlsToRgbRounded(columns[x], 120.0, saturation);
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
        for (int c = 0; c < image.width() / kCellWidth; ++c) {
            const QRgb colour = qRgb(kLevels[r % 6], kLevels[c / 6 + 3 * (r / 6)], kLevels[c % 6]);
            std::fill_n(line + c * kCellWidth, kCellWidth, colour);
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
    std::array<int, 90> reds;
    for (int x = 0; x < image.width(); ++x) {
        reds[x] = 251 - RoundedQuotient(243 * x, 89);
    }
    for (int y = 0; y < image.height(); ++y) {
        const int green = 7 + RoundedQuotient(243 * y, 71);
        QRgb* line = Row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgb(reds[x], green, 255 - reds[x]);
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
