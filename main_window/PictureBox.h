#pragma once

#include "core/ColorModel.h"

#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QPixmap>

class QMouseEvent;

// A picture box: a background colour, an optional picture drawn at its
// top-left corner, and either no border or the sunken 3D one. What the program
// draws on it at run time lies over both until the background colour is set
// again.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, Sunken3D };
    // Mouse pointers: the default one, or the box's own mouse icon.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kCustomPointer = 99;

    PictureBox(QColor backColor, Border border, QWidget* parent);

    QColor BackColorValue() const { return m_backColor; }
    COLORREF BackColor() const;
    // Setting the background colour also clears what was drawn on the box.
    void SetBackColor(COLORREF color);
    void SetBackColor(const QColor& color);

    const QPixmap& Picture() const { return m_picture; }
    void SetPicture(const QPixmap& picture);

    /// What the box shows inside its border: the drawing when there is one,
    /// otherwise the background with the picture.
    bool HasDrawing() const { return m_drawn; }
    const QImage& Drawing() const { return m_drawing; }
    /// Copies the image unscaled onto the box with its top-left corner at `at`.
    void BitBlt(const QPoint& at, const QImage& source);
    /// Copies `sourceRect` of what the other box shows onto `targetRect` of this
    /// one, scaled with nearest neighbour. The part of `sourceRect` beyond the
    /// other box copies nothing.
    void StretchBlt(const QRect& targetRect, const PictureBox& source, const QRect& sourceRect);

    void SetMouseIcon(const QCursor& icon) { m_mouseIcon = icon; }
    const QCursor& MouseIcon() const { return m_mouseIcon; }
    /// kDefaultPointer or kCustomPointer (the mouse icon).
    void SetMousePointer(int pointer);
    int MousePointer() const { return m_mousePointer; }

signals:
    // The mouse on the box, told before the box's own handling.
    void mousePressed(const QMouseEvent& event);
    void mouseReleased(const QMouseEvent& event);
    void doubleClicked(const QMouseEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The surface to draw on, holding the box's look when drawing starts.
    QImage& Surface();
    void PaintLook(QPainter& painter, const QRect& area) const;

    QColor m_backColor;
    QPixmap m_picture;
    // Kept when cleared, so that drawing again needs no new image.
    QImage m_drawing;
    bool m_drawn = false;
    QCursor m_mouseIcon;
    int m_mousePointer = kDefaultPointer;
};
