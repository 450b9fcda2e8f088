#include "Twips.h"

#include <QWidget>

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(TwipsRect(left, top, width, height));
}

void MoveLeftTwips(QWidget* control, double left) {
    control->move(TwipsToPixels(left), control->y());
}

void MoveTopTwips(QWidget* control, double top) {
    control->move(control->x(), TwipsToPixels(top));
}
