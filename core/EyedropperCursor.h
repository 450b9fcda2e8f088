#pragma once

#include <QBitmap>
#include <QImage>
#include <QPoint>

/// The eyedropper's mouse pointer: 32 x 32 pixels of black and white on
/// transparent (a dotted cross round the hot spot, the pipette's tube and its
/// bulb), drawn by code. The widget side makes its QCursor from either form.
class EyedropperCursor {
public:
    static constexpr int kSize = 32;

    /// The picked pixel is the one under (5, 5), the centre of the cross.
    static QPoint hotSpot() { return {5, 5}; }

    /// Format_ARGB32: every pixel opaque black, opaque white or fully transparent.
    static QImage image();

    /// The monochrome pair QCursor(bitmap, mask, x, y) takes: a set bitmap bit
    /// is black, a set mask bit opaque (set in the bitmap only where the mask
    /// is set too). Like every QPixmap these need a QGuiApplication.
    static QBitmap bitmap();
    static QBitmap mask();
};
