/*
 * Builds MainView, the plain record the main window copies onto its controls. Designed gives the
 * startup values. doIt refills every field from an RGB colour: decimal and hex channel texts, the
 * HLS texts from ColorRGBToHLS, slider and marker positions, swatch colours and the luminance bar,
 * with ShowFormattedCode last.
 */
#include "core/MainView.h"

#include "core/CodeFormats.h"

MainView MainView::Designed() {
    MainView view;
    view.dTex = {"255", "255", "255", "160", "0", "240", QString(), QString()};
    view.hTex = {"FF", "FF", "FF", "A0", "00", "F0"};
    view.dvigHLabelBackColor = {PackRgb(255, 0, 0), PackRgb(0, 255, 0), PackRgb(0, 0, 255)};
    view.dvizhHLeft = {2650, 2650, 2650};
    view.PicClr1BackColor = PackRgb(255, 255, 255);
    view.Picture3BackColor = PackRgb(255, 255, 255);
    view.luminanceBar = ComputeLuminanceBar(view.dTex[3], view.dTex[4]);
    view.Label4Top = {1440, 1440};
    return view;
}

LuminanceBarColors ComputeLuminanceBar(QStringView hueText, QStringView saturationText) {
    const HlsToRgbRow row(TextIntegerValue(hueText), TextIntegerValue(saturationText));
    LuminanceBarColors colors;
    for (int i = 0; i < kLuminanceLines; ++i) {
        colors[i] = row.at(HLSMAX - i);
    }
    return colors;
}

void doIt(MainView& view, RgbColor color, HlsColor& currentHLS) {
    const int channels[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        view.dTex[i] = QString::number(channels[i]);
    }
    for (int i = 0; i < 3; ++i) {
        view.hTex[i] = ToHex2(view.dTex[i]);
    }
    // ColorRGBToHLS fills hue, luminance and saturation in that order, while the boxes run hue,
    // saturation, luminance; note the swap of indices 4 and 5 below.
    ColorRGBToHLS(PackRgb(color), currentHLS.hue, currentHLS.luminance, currentHLS.saturation);
    view.dTex[3] = QString::number(currentHLS.hue);
    view.dTex[4] = QString::number(currentHLS.saturation);
    view.dTex[5] = QString::number(currentHLS.luminance);
    for (int i = 3; i < 6; ++i) {
        view.hTex[i] = ToHex2(view.dTex[i]);
    }
    view.dvigHLabelBackColor = {PackRgb(color.red, 0, 0), PackRgb(0, color.green, 0),
                                PackRgb(0, 0, color.blue)};
    for (int i = 0; i < 3; ++i) {
        view.dvizhHLeft[i] = SliderMarkerLeft(channels[i]);
    }
    view.PicClr1BackColor = PackRgb(color);
    view.Picture3BackColor = PackRgb(color);
    // Must follow the writes to dTex[3] and dTex[4], since the bar is computed from those texts,
    // not from currentHLS.
    view.luminanceBar = ComputeLuminanceBar(view.dTex[3], view.dTex[4]);
    view.Label4Top[0] = LuminanceMarkerTop(currentHLS.luminance);
    view.Label4Top[1] = view.Label4Top[0];
    ShowFormattedCode(view, color);
}
