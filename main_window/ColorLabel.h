#pragma once

#include "core/ColorModel.h"

#include <QWidget>

// A label that shows nothing but its background colour: the sliders, their
// markers, the luminance markers and the swatch's black edge.
class ColorLabel : public QWidget {
    Q_OBJECT
public:
    explicit ColorLabel(COLORREF backColor, QWidget* parent);

    COLORREF BackColor() const { return m_backColor; }
    void SetBackColor(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_backColor;
};

QColor ToQColor(COLORREF color);
COLORREF ToColorRef(const QColor& color);
