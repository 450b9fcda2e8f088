/*
 * Decides which side the main window grows to for the magnifier, and where the window then stands.
 * MagnifierLayoutFor applies the designed rule in coordinates relative to the screen.
 * PlaceMagnifier tries that side, then the other, against the real screen rectangle, and moves the
 * window onto the screen only when neither side fits.
 */
#include "main_window/MagnifierPlacement.h"

#include <QSizeF>

#include <algorithm>

namespace {

// Screen distances the layout choice keeps clear, twips.
constexpr float kMagnifierLeftMargin = 2000;

QSizeF GrownSize(MagnifierLayout layout) {
    return layout == MagnifierLayout::Right ? QSizeF(kMagnifierRightWidth, kMainWindowHeight)
                                            : QSizeF(kMainWindowWidth, kMagnifierBelowHeight);
}

bool GrownFits(MagnifierLayout layout, double left, double top, const QRectF& screen) {
    const QSizeF grown = GrownSize(layout);
    // QRectF's right and bottom are its far edges, so a grown window that ends exactly on them
    // still fits.
    return left + grown.width() <= screen.right() && top + grown.height() <= screen.bottom();
}

} // namespace

MagnifierLayout MagnifierLayoutFor(double left, double top, double screenHeight) {
    // For example, on a screen 11000 twips high the threshold is 11000 - 6500 = 4500, so a top of
    // 5000 picks Right, as does any left below 2000.
    if (float(top) > float(screenHeight - kMagnifierBelowHeight) ||
        float(left) < kMagnifierLeftMargin) {
        return MagnifierLayout::Right;
    }
    return MagnifierLayout::Below;
}

MagnifierPlacement PlaceMagnifier(double left, double top, const QRectF& screen) {
    const MagnifierLayout designed =
        MagnifierLayoutFor(left - screen.left(), top - screen.top(), screen.height());
    const MagnifierLayout other =
        designed == MagnifierLayout::Right ? MagnifierLayout::Below : MagnifierLayout::Right;
    if (GrownFits(designed, left, top, screen)) {
        return {designed, left, top};
    }
    if (GrownFits(other, left, top, screen)) {
        return {other, left, top};
    }
    const QSizeF grown = GrownSize(designed);
    // The min keeps the far edge on the screen and the max then keeps the near edge on it; on a
    // screen smaller than the grown window, the left or top edge wins.
    return {designed, std::max(screen.left(), std::min(left, screen.right() - grown.width())),
            std::max(screen.top(), std::min(top, screen.bottom() - grown.height()))};
}
