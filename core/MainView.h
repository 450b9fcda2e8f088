#pragma once

#include "core/ColorModel.h"

#include <QString>

#include <array>

// Geometry of the luminance bar and the markers, in twips of the main window.
inline constexpr int kLuminanceLines = 241;
inline constexpr int kLuminanceBarLeft = 3120;
inline constexpr int kLuminanceBarRight = 3375;
inline constexpr int kLuminanceBarTop = 110;
inline constexpr int kLuminanceLineStep = 10;

constexpr int LuminanceLineY(int line) {
    return line * kLuminanceLineStep + kLuminanceBarTop;
}
constexpr int SliderMarkerLeft(int channel) {
    return channel * 10 + 120;
}
constexpr int LuminanceMarkerTop(int luminance) {
    return 2510 - luminance * 10;
}

using LuminanceBarColors = std::array<COLORREF, kLuminanceLines>;

// Everything the main window shows of the current colour, one field per control
// property, under the controls' names. The form only copies these onto its
// controls; nothing is computed twice.
struct MainView {
    // Decimal boxes: 0-2 red, green, blue; 3-5 hue, saturation, luminance;
    // 7 the code text. There is no box 6.
    std::array<QString, 8> dTex;
    // Hexadecimal boxes, indexed like dTex(0)-dTex(5).
    std::array<QString, 6> hTex;
    std::array<COLORREF, 3> dvigHLabelBackColor{};
    std::array<int, 3> dvizhHLeft{};
    COLORREF PicClr1BackColor = 0;
    COLORREF Picture3BackColor = 0;
    LuminanceBarColors luminanceBar{};
    std::array<int, 2> Label4Top{};
    // Combo1.ListIndex: a code format's list position, -1 no selection.
    int Combo1ListIndex = -1;

    // The values the window is designed with: those of white, no code text.
    static MainView Designed();
};

// The 241 colours of the luminance bar, top (luminance 240) to bottom, from the
// hue and saturation *texts* as they stand at drawing time.
LuminanceBarColors ComputeLuminanceBar(QStringView hueText, QStringView saturationText);

// The full refresh: fills the whole view from the colour, step by step in the
// program's order, and leaves the last conversion in currentHLS.
void doIt(MainView& view, RgbColor color, HlsColor& currentHLS);
