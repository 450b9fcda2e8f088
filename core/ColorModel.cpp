/*
 * Converts colours between the packed 0-255 RGB form and integer hue, luminance and saturation on
 * the 0-240 scale, and reads numbers from the text of value boxes. ColorHLSToRGB builds a one-use
 * HlsToRgbRow: its constructor limits the saturation and derives the three channel hues once, so
 * each at() call does only the luminance-dependent work. LeadingNumber is the shared reader behind
 * TextIntegerValue and ToHex2, which both round halves to even before limiting the result.
 */
#include "core/ColorModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

RgbColor CurrentColor;

void ColorRGBToHLS(COLORREF color, int& hue, int& luminance, int& saturation) {
    const int r = int(color & 0xFF);
    const int g = int((color >> 8) & 0xFF);
    const int b = int((color >> 16) & 0xFF);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});

    // Adding RGBMAX rounds the division: white gives (510 * 240 + 255) / 510 = 240, black gives 0.
    luminance = ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    if (cMax == cMin) {
        saturation = 0;
        hue = HLS_UNDEFINED_HUE;
        return;
    }

    const int spread = cMax - cMin;
    if (luminance <= HLSMAX / 2) {
        // cMax differs from cMin here, so cMax + cMin is at least 1, and rest is at least 1 in the
        // other branch. Pure red (255, 0, 0) has luminance 120 and saturation (255 * 240 + 127) /
        // 255 = 240.
        saturation = (spread * HLSMAX + (cMax + cMin) / 2) / (cMax + cMin);
    } else {
        const int rest = 2 * RGBMAX - cMax - cMin;
        saturation = (spread * HLSMAX + rest / 2) / rest;
    }

    // Each delta is a channel's distance below the maximum, in sixths of the hue circle (40
    // units), rounded. For pure red, gDelta and bDelta are both 40, so the hue is 0.
    const int rDelta = ((cMax - r) * (HLSMAX / 6) + spread / 2) / spread;
    const int gDelta = ((cMax - g) * (HLSMAX / 6) + spread / 2) / spread;
    const int bDelta = ((cMax - b) * (HLSMAX / 6) + spread / 2) / spread;
    int h;
    if (r == cMax) {
        h = bDelta - gDelta;
    } else if (g == cMax) {
        h = HLSMAX / 3 + rDelta - bDelta;
    } else {
        h = 2 * HLSMAX / 3 + gDelta - rDelta;
    }
    // Only the red branch can come out negative, when blue exceeds green; adding HLSMAX brings it
    // to 200-239.
    if (h < 0) {
        h += HLSMAX;
    }
    if (h > HLSMAX) {
        h -= HLSMAX;
    }
    hue = h;
}

HlsColor ColorRGBToHLS(COLORREF color) {
    HlsColor hls;
    ColorRGBToHLS(color, hls.hue, hls.luminance, hls.saturation);
    return hls;
}

namespace {

// One channel of the HLS -> RGB conversion on the 0-HLSMAX scale, for a hue
// already brought into 0..HLSMAX-1.
int HueToChannel(int n1, int n2, int hue) {
    // Ramps from n1 up to n2 over the first sixth of the circle, stays at n2 until half, ramps
    // back down until two thirds, and is n1 beyond. Adding HLSMAX / 12 rounds the division by 40.
    if (hue < HLSMAX / 6) {
        return n1 + ((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6);
    }
    if (hue < HLSMAX / 2) {
        return n2;
    }
    if (hue < HLSMAX * 2 / 3) {
        return n1 + ((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
    }
    return n1;
}

int NormalizedHue(int hue) {
    // C++ % keeps the sign of the dividend, so -80 stays -80 and is moved to 160.
    hue %= HLSMAX;
    return hue < 0 ? hue + HLSMAX : hue;
}

// The arguments are 16-bit values; limiting them here keeps every product
// below in 32 bits whatever a caller passes.
int To16Bit(int value) {
    return std::clamp(value, -32768, 32767);
}

int ToByte(int value) {
    return std::clamp(value, 0, RGBMAX);
}

} // namespace

HlsToRgbRow::HlsToRgbRow(int hue, int saturation)
    : m_saturation(To16Bit(saturation)), m_hues{NormalizedHue(To16Bit(hue) + HLSMAX / 3),
                                                NormalizedHue(To16Bit(hue)),
                                                NormalizedHue(To16Bit(hue) - HLSMAX / 3)} {}

COLORREF HlsToRgbRow::at(int luminance) const {
    const int lum = To16Bit(luminance);
    const int sat = m_saturation;
    if (sat == 0) {
        const int grey = ToByte(lum * RGBMAX / HLSMAX);
        return PackRgb(grey, grey, grey);
    }
    // With ColorHLSToRGB(0, 120, 240): magic2 = (120 * 480 + 120) / 240 = 240 and magic1 = 0. The
    // hues 80, 0 and 160 then give channels 255, 0 and 0, which is pure red.
    const int magic2 = lum <= HLSMAX / 2 ? (lum * (HLSMAX + sat) + HLSMAX / 2) / HLSMAX
                                         : lum + sat - (lum * sat + HLSMAX / 2) / HLSMAX;
    const int magic1 = 2 * lum - magic2;
    const auto channel = [&](int h) {
        return ToByte((HueToChannel(magic1, magic2, h) * RGBMAX + HLSMAX / 2) / HLSMAX);
    };
    return PackRgb(channel(m_hues[0]), channel(m_hues[1]), channel(m_hues[2]));
}

COLORREF ColorHLSToRGB(int hue, int luminance, int saturation) {
    return HlsToRgbRow(hue, saturation).at(luminance);
}

std::optional<double> LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    bool anyDigit = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i].unicode() - u'0');
        anyDigit = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    // std::nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(value);
}

int TextIntegerValue(QStringView text) {
    const auto number = LeadingNumber(text);
    if (!number) {
        return 0;
    }
    // For example, "99999" gives 32767 and "-2.5" gives -2.
    return int(std::clamp(RoundHalfEven(*number), double(std::numeric_limits<qint16>::min()),
                          double(std::numeric_limits<qint16>::max())));
}

QString ToHex2(QStringView text) {
    const auto number = LeadingNumber(text);
    const double rounded = number ? RoundHalfEven(*number) : 0.0;
    // Like a 32-bit hexadecimal conversion: negatives in two's complement.
    const auto value = std::int64_t(std::clamp(rounded, double(std::numeric_limits<qint32>::min()),
                                               double(std::numeric_limits<quint32>::max())));
    // For example, "-1" gives "FFFFFFFF", "300" gives "12C", and a text without a number gives
    // "00".
    const auto bits = value < 0 ? quint32(qint32(value)) : quint32(value);
    QString hex = QString::number(bits, 16).toUpper();
    if (hex.size() == 1) {
        hex.prepend(u'0');
    }
    return hex;
}
