/*
 * Turns a pointer height on the luminance bar into a colour and writes it into every view field
 * that shows it. These are the RGB and HLS texts and their hex forms, the channel labels and
 * slider markers, the bar itself and the formatted code.
 */
#include "main_window/LuminanceBarRefresh.h"

#include "core/CodeFormats.h"

#include <cmath>

void LuminanceBarRefresh(MainView& view, double Y, RgbColor& color, HlsColor& currentHLS) {
    view.Label4Top[0] = int(std::lround(kLuminanceBarTop + Y));
    view.Label4Top[1] = view.Label4Top[0];
    // Luminance falls as Y grows. Y 0 gives HLSMAX, and every 10 twips lower takes one unit off;
    // the division truncates, so Y 2395 gives HLSMAX - 239.
    const int luminance = HLSMAX - int(RoundHalfEven(Y)) / 10;
    const COLORREF picked =
        ColorHLSToRGB(TextIntegerValue(view.dTex[3]), luminance, TextIntegerValue(view.dTex[4]));
    view.PicClr1BackColor = picked;
    // The hue and saturation texts stay untouched; only the luminance text takes the round-tripped
    // value.
    color = UnpackColorRef(std::int32_t(picked));
    ColorRGBToHLS(PackRgb(color), currentHLS.hue, currentHLS.luminance, currentHLS.saturation);
    // The two conversions need not give back the luminance of the height.
    view.dTex[5] = QString::number(currentHLS.luminance);
    for (int i = 3; i < 6; ++i) {
        view.hTex[i] = ToHex2(view.dTex[i]);
    }
    const int channels[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        view.dTex[i] = QString::number(channels[i]);
        view.hTex[i] = ToHex2(view.dTex[i]);
    }
    view.dvigHLabelBackColor = {PackRgb(color.red, 0, 0), PackRgb(0, color.green, 0),
                                PackRgb(0, 0, color.blue)};
    view.luminanceBar = ComputeLuminanceBar(view.dTex[3], view.dTex[4]);
    for (int i = 0; i < 3; ++i) {
        view.dvizhHLeft[i] = SliderMarkerLeft(channels[i]);
    }
    ShowFormattedCode(view, color);
}
