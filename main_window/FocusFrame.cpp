/*
 * Draws a solid white rectangle and then a dotted black one over it, inside rect, and leaves the
 * painter's state as it was.
 */
#include "main_window/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QRect>

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
    // A one-pixel outline reaches one pixel past the width and height, so the shrunk rectangle
    // keeps the line inside rect.
    const QRect line = rect.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(line);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(line);
    painter.restore();
}
