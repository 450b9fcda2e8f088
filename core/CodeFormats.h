#pragma once

#include "MainView.h"

#include <QString>

#include <array>
#include <optional>

// The entries of the format box, in list order; the same in both languages.
inline constexpr std::array<const char*, 7> kCodeFormatNames = {
    "HTML", "VB", "C++", "Delphi", "RGB(dec)", "RGB(hex)", "DEC"};

// The code text of the colour in the notation at listIndex, built from the
// view's boxes as they stand; nothing for a position outside 0-6.
std::optional<QString> FormatCode(int listIndex, const MainView& view, RgbColor color);

// Writes the code text into view.dTex[7]; a position outside 0-6 keeps the
// previous text.
void ShowFormattedCode(MainView& view, RgbColor color);
