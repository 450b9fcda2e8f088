#pragma once

#include "core/MainView.h"

#include <QString>

#include <array>
#include <optional>

// The entries of the format box, in list order; the same in both languages.
// The first seven keep their places: the stored "format" is a list position.
inline constexpr std::array<const char*, 13> kCodeFormatNames = {
    "HTML",        "VB",   "C++",     "Delphi", "RGB(dec)", "RGB(hex)",   "DEC",
    "CSS rgb()",   "CSS hsl()", "CSS oklch()", "ARGB", "SwiftUI", "QColor"};

// The names of the same notations on the command line (--format NAME), in
// list order.
inline constexpr std::array<const char*, 13> kCodeFormatCommandNames = {
    "html",    "vb",      "cpp",       "delphi", "rgb-dec", "rgb-hex", "dec",
    "css-rgb", "css-hsl", "css-oklch", "argb",   "swiftui", "qt"};
static_assert(kCodeFormatCommandNames.size() == kCodeFormatNames.size());

// The last list position; the stored "format" is read back up to it.
inline constexpr int kLastCodeFormat = int(kCodeFormatNames.size()) - 1;

// The list index of a command-line name (case-insensitive), or nothing.
std::optional<int> CodeFormatByCommandName(QStringView name);

// The code text of a colour in the notation at listIndex, as the main window
// would show it after a full refresh; empty for a position outside the list.
QString CodeTextOf(RgbColor color, int listIndex);

// The code text of the colour in the notation at listIndex, built from the
// view's boxes as they stand for 0-6 and from the colour itself for the newer
// notations; nothing for a position outside the list.
std::optional<QString> FormatCode(int listIndex, const MainView& view, RgbColor color);

// Writes the code text into view.dTex[7]; a position outside the list keeps
// the previous text.
void ShowFormattedCode(MainView& view, RgbColor color);
