/*
 * Paints a group frame as a light rectangle shifted one pixel right and down under a dark one,
 * which gives an etched edge. When there is a caption, a strip of the top edge is blanked with the
 * window colour and the caption is written on it.
 */
#include "main_window/FrameBox.h"

#include <QPainter>

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The edge runs through the middle of the caption's line, with or without a caption.
    const int top = metrics.height() / 2;
    // The -1s keep the outline inside the widget, since a one-pixel outline reaches past the right
    // and bottom edges.
    const QRect edge = rect().adjusted(0, top, -1, -1);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(light);
    painter.drawRect(edge.adjusted(1, 1, 0, 0));
    painter.setPen(shadow);
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    if (!m_caption.isEmpty()) {
        const int textLeft = 8;
        // The strip starts 8 pixels in and is 2 pixels wider than the text; the text starts 1
        // pixel into it, leaving clear space on both sides.
        const QRect textRect(textLeft, 0, metrics.horizontalAdvance(m_caption) + 2,
                             metrics.height());
        painter.fillRect(textRect, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_caption);
    }
}
