#pragma once

#include "core/ColorModel.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

class QColor;
class QPainter;

// The magnifications the picker steps through.
inline constexpr std::array<int, 7> kPickerZoomSteps = {4, 6, 8, 12, 16, 24, 32};

// What the picker shows of its pick point.
struct PickerView {
    // In pixels of the captured image.
    QPoint pickPoint;
    int zoom = 8;
    RgbColor color;
    QString codeText;
    bool operator==(const PickerView&) const = default;
};

// A frame of the given thickness along the inside of the rectangle.
void FillFrame(QPainter& painter, const QRect& rect, int thickness, const QColor& color);

// Where the panel goes for a pick point, all in one window's logical
// coordinates: to the lower right of the point, on the other side where that
// would cross the screen's right or bottom edge, and inside the screen
// whatever happens.
QRect PickerPanelRect(QPoint pickPoint, QSize panelSize, QRect screen);

// The magnifier panel: the image around the pick point enlarged with a pixel
// grid and the pick point's pixel outlined, below it the pixel's colour and
// code text, then the key hint. Sizes are logical pixels, so the panel reads
// the same on every screen.
class PickerPanel {
public:
    PickerPanel(const QFont& font, const QString& hint);

    QSize Size() const { return m_size; }

    // Where the image is shown, relative to the panel's top-left corner.
    QRect MagnifierRect() const;
    // The enlarged pixel at offset from the pick point, relative to the
    // panel's top-left corner. Parts of it may lie outside the magnifier.
    QRect CellRect(int zoom, QPoint offset) const;

    void Paint(QPainter& painter, QPoint topLeft, const QImage& capture,
               const PickerView& view) const;

private:
    void PaintMagnifier(QPainter& painter, QPoint topLeft, const QImage& capture,
                        const PickerView& view) const;
    void PaintGrid(QPainter& painter, QRect magnifier, QPoint centreCell, int zoom) const;
    void PaintColorLine(QPainter& painter, QRect line, const PickerView& view) const;
    void PaintHint(QPainter& painter, QPoint topLeft) const;

    QFont m_codeFont;
    QFont m_hintFont;
    QStringList m_hintLines;
    int m_innerWidth = 0;
    int m_colorLineHeight = 0;
    int m_hintLineHeight = 0;
    QSize m_size;
};
