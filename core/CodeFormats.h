#pragma once

#include "MainView.h"

#include <QString>

#include <array>
#include <optional>

// The entries of the format box, in list order; the same in both languages.
inline constexpr std::array<const char*, 7> kCodeFormatNames = {
    "HTML", "VB", "C++", "Delphi", "RGB(dec)", "RGB(hex)", "DEC"};

// The names of the same notations on the command line (--format NAME), in
// list order.
inline constexpr std::array<const char*, 7> kCodeFormatCommandNames = {
    "html", "vb", "cpp", "delphi", "rgb-dec", "rgb-hex", "dec"};

// The list index of a command-line name (case-insensitive), or nothing.
std::optional<int> CodeFormatByCommandName(QStringView name);

// The code text of a colour in the notation at listIndex, as the main window
// would show it after a full refresh; empty for a position outside the list.
QString CodeTextOf(RgbColor color, int listIndex);

// The code text of the colour in the notation at listIndex, built from the
// view's boxes as they stand; nothing for a position outside 0-6.
std::optional<QString> FormatCode(int listIndex, const MainView& view, RgbColor color);

// Writes the code text into view.dTex[7]; a position outside 0-6 keeps the
// previous text.
void ShowFormattedCode(MainView& view, RgbColor color);
