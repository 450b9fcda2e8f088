#pragma once

#include "core/ColorModel.h"

// Conversions of an sRGB colour as CSS Color 4 and WCAG define them, in
// double precision; the 0-240 conversion of ColorModel.h is another scale.

/// The sRGB transfer function undone: 0-255 to linear light, 0-1.
double SrgbToLinear(quint8 channel);

/// Hue in degrees [0, 360), saturation and lightness in percent. A grey has
/// no hue; it reads 0 then.
struct HslValues {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
};
HslValues ToHsl(RgbColor color);

/// Lightness 0-1, chroma from 0, hue in degrees [0, 360).
struct OklchValues {
    double lightness = 0;
    double chroma = 0;
    double hue = 0;
};
OklchValues ToOklch(RgbColor color);
