/*
 * Paints a one-pixel outline in a fixed colour and lets mouse input pass through.
 */
#include "main_window/ShapeBox.h"

#include <QPainter>

ShapeBox::ShapeBox(QColor borderColor, QWidget* parent)
    : QWidget(parent), m_borderColor(borderColor) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_borderColor);
    // drawRect reaches one pixel past its size, so the shrink keeps the edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
