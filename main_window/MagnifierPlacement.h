#pragma once

#include <QRectF>

// Outer size of the compact main window, twips.
inline constexpr double kMainWindowWidth = 3705;
inline constexpr double kMainWindowHeight = 4500;
// The window grown for the magnifier, beside or below the compact one (twips).
inline constexpr double kMagnifierRightWidth = 5700;
inline constexpr double kMagnifierBelowHeight = 6500;
// The magnifier's places in the two grown layouts, twips.
inline constexpr double kMagnifierRightLeft = 3540;
inline constexpr double kMagnifierRightTop = 1080;
inline constexpr double kMagnifierBelowLeft = 840;
inline constexpr double kMagnifierBelowTop = 3960;

// Where the magnifier opens: to the right near the screen's left or bottom
// edge, below otherwise. Twips; compared as single-precision values.
enum class MagnifierLayout { Right, Below };
MagnifierLayout MagnifierLayoutFor(double left, double top, double screenHeight);

// The grown window's side and its top-left corner, twips.
struct MagnifierPlacement {
    MagnifierLayout layout = MagnifierLayout::Below;
    double left = 0;
    double top = 0;
    bool operator==(const MagnifierPlacement&) const = default;
};
// Where the window at left, top grows on the screen it is on (twips, in the
// same coordinates): the designed side as that screen sees it; the other side
// when only that one stays on the screen; when neither does, the designed side
// with the window moved just enough to keep it on the screen.
MagnifierPlacement PlaceMagnifier(double left, double top, const QRectF& screen);
