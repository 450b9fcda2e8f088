/*
 * Paints the label's colour, or nothing when it is transparent, plus a focus frame, and emits
 * mouse presses and moves as signals before Qt's own handling.
 */
#include "main_window/ColorLabel.h"

#include "main_window/FocusFrame.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// COLORREF keeps red in the lowest byte and blue in the third, e.g. 0x0000FF gives QColor(255, 0,
// 0).
QColor ToQColor(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& color) {
    return PackRgb(color.red(), color.green(), color.blue());
}

ColorLabel::ColorLabel(COLORREF backColor, QWidget* parent)
    : QWidget(parent), m_backColor(backColor) {
    // Set only for the opaque label, whose paintEvent fills every exposed rectangle; the
    // transparent one keeps what lies beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ColorLabel::ColorLabel(TransparentTag, QWidget* parent) : QWidget(parent), m_transparent(true) {}

void ColorLabel::SetBackColor(COLORREF color) {
    if (color != m_backColor) {
        m_backColor = color;
        update();
    }
}

void ColorLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_transparent) {
        painter.fillRect(event->rect(), ToQColor(m_backColor));
    }
    if (hasFocus()) {
        DrawFocusFrame(painter, rect());
    }
}

void ColorLabel::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(*event);
    QWidget::mousePressEvent(event);
}

void ColorLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(*event);
    QWidget::mouseMoveEvent(event);
}

void ColorLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not a second press: the press handlers see only the first click.
    event->ignore();
}
