#include "main_window/ColorLabel.h"

#include <QPaintEvent>
#include <QPainter>

QColor ToQColor(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& color) {
    return PackRgb(color.red(), color.green(), color.blue());
}

ColorLabel::ColorLabel(COLORREF backColor, QWidget* parent)
    : QWidget(parent), m_backColor(backColor) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorLabel::SetBackColor(COLORREF color) {
    if (color != m_backColor) {
        m_backColor = color;
        update();
    }
}

void ColorLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), ToQColor(m_backColor));
}
