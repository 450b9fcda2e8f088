#pragma once

#include <QImage>

// The three pictures of the main window's palette box, identified by the
// numbers the setting "palette" stores. They are drawn from their colour rules
// when asked for, so what the eyedropper can pick is exactly what the rules give.
inline constexpr int kBasePalette = 101;
inline constexpr int kWebSafePalette = 102;
inline constexpr int kAdditionalPalette = 103;

/// The picture of that number as Format_RGB32: 101 Base (90 x 74, hue across,
/// saturation down), 102 WebSafe (90 x 72, the 216 web-safe colours in 5 x 6
/// cells), 103 Additional (90 x 72, red across, green down). Any other number
/// gives the Base picture.
QImage PalettePicture(int number);

/// The picture a stored "palette" value selects: 101, 102 and 103 as they are,
/// any other number 101.
int PalettePictureNumber(int stored);
