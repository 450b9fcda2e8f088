#pragma once

#include "core/ColorModel.h"

#include <QWidget>

class QMouseEvent;

// A label that shows nothing but its background colour: the sliders, their
// markers, the luminance markers and the swatch's black edge; or, transparent,
// nothing at all over what the window draws beneath it. It tells of the mouse
// on it before its own handling.
class ColorLabel : public QWidget {
    Q_OBJECT
public:
    enum TransparentTag { Transparent };

    explicit ColorLabel(COLORREF backColor, QWidget* parent);
    ColorLabel(TransparentTag, QWidget* parent);

    COLORREF BackColor() const { return m_backColor; }
    void SetBackColor(COLORREF color);

signals:
    void mousePressed(const QMouseEvent& event);
    void mouseMoved(const QMouseEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    COLORREF m_backColor = 0;
    bool m_transparent = false;
};

QColor ToQColor(COLORREF color);
COLORREF ToColorRef(const QColor& color);
