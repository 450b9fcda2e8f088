/*
 * Converts the primary screen's size and the placement of controls between twips and pixels, at 15
 * twips per pixel.
 */
#include "main_window/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

ScreenTwips ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    // A screen 1920 pixels wide gives 28800 twips.
    return ScreenTwips{PixelsToTwips(screen->geometry().width()),
                       PixelsToTwips(screen->geometry().height())};
}

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(TwipsRect(left, top, width, height));
}

void MoveLeftTwips(QWidget* control, double left) {
    // Only the x position changes. TwipsToPixels rounds, so 22 twips gives 1 pixel and 23 gives 2.
    control->move(TwipsToPixels(left), control->y());
}

void MoveTopTwips(QWidget* control, double top) {
    control->move(control->x(), TwipsToPixels(top));
}
