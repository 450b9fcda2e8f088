#pragma once

#include "core/MainView.h"

// Height of the luminance bar's input area, twips.
inline constexpr double kLuminanceBarHeight = 2400;

// The luminance bar's own refresh for a pointer Y twips below the bar's top
// (0 to 2400): a colour of the hue and saturation the view's texts hold, at the
// luminance of that height. Unlike doIt it leaves the hue and saturation texts
// as they are, so a drag keeps its hue and saturation even through black or
// white, and it puts the luminance markers at the pointer.
void LuminanceBarRefresh(MainView& view, double Y, RgbColor& color, HlsColor& currentHLS);
