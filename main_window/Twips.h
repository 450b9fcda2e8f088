#pragma once

#include "core/SettingsStore.h"

#include <QRect>
#include <QSize>

#include <cmath>

class QWidget;

// Places and sizes stay in twips everywhere in the code and are converted to
// pixels only here, at the edge.
inline constexpr int kTwipsPerPixel = 15;

// The window manager owns the decorations; the outer sizes the program works
// with are taken to include a nominal frame of this size.
inline constexpr int kNominalFrameSide = 4;      // left, right and bottom, pixels
inline constexpr int kNominalCaptionHeight = 26; // pixels, includes the top border

inline int TwipsToPixels(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}
inline double PixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

inline QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// The client area a window of this outer size (twips) leaves inside the nominal frame.
inline QSize ClientSizeForOuter(double outerWidth, double outerHeight) {
    return QSize(TwipsToPixels(outerWidth) - 2 * kNominalFrameSide,
                 TwipsToPixels(outerHeight) - kNominalCaptionHeight - kNominalFrameSide);
}
inline double OuterWidthTwips(const QSize& client) {
    return PixelsToTwips(client.width() + 2 * kNominalFrameSide);
}
inline double OuterHeightTwips(const QSize& client) {
    return PixelsToTwips(client.height() + kNominalCaptionHeight + kNominalFrameSide);
}

/// The primary screen's size in twips; nothing (0 x 0) without a screen.
ScreenTwips ScreenSize();

// Sets a control's place and size within its container.
void PlaceTwips(QWidget* control, double left, double top, double width, double height);
void MoveLeftTwips(QWidget* control, double left);
void MoveTopTwips(QWidget* control, double top);
