/*
 * Draws a frame's contents as a background colour with an optional picture until the program draws
 * on it. Drawing goes into m_drawing, an RGB32 image the size of the contents rectangle; Surface()
 * starts it from the current look, and setting the background colour drops it. paintEvent shows
 * the drawing or the look, then the frame's border, then a focus frame over the border. Mouse
 * events go out as signals before the frame's own handling.
 */
#include "main_window/PictureBox.h"

#include "main_window/ColorLabel.h"
#include "main_window/FocusFrame.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QColor backColor, Border border, QWidget* parent)
    : QFrame(parent), m_backColor(backColor) {
    if (border == Border::Sunken3D) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel itself, so Qt skips its background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

COLORREF PictureBox::BackColor() const {
    return ToColorRef(m_backColor);
}

void PictureBox::SetBackColor(COLORREF color) {
    SetBackColor(ToQColor(color));
}

void PictureBox::SetBackColor(const QColor& color) {
    // Even the same colour drops an existing drawing, since setting the colour clears the box.
    if (color != m_backColor || m_drawn) {
        m_backColor = color;
        m_drawn = false;
        update();
    }
}

void PictureBox::SetPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

QImage& PictureBox::Surface() {
    if (!m_drawn) {
        const QSize size = contentsRect().size();
        // The image is reallocated only when the contents size has changed; otherwise the old one
        // is painted over again.
        if (m_drawing.size() != size) {
            m_drawing = QImage(size, QImage::Format_RGB32);
        }
        QPainter painter(&m_drawing);
        // Drawing therefore starts from what the box was showing.
        PaintLook(painter, m_drawing.rect());
        m_drawn = true;
    }
    return m_drawing;
}

void PictureBox::PaintLook(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, m_backColor);
    if (!m_picture.isNull()) {
        painter.drawPixmap(0, 0, m_picture);
    }
}

void PictureBox::BitBlt(const QPoint& at, const QImage& source) {
    QImage& surface = Surface();
    {
        QPainter painter(&surface);
        // Source mode replaces the pixels outright instead of blending by the source's alpha.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, source);
    }
    update(contentsRect());
}

void PictureBox::StretchBlt(const QRect& targetRect, const PictureBox& source,
                            const QRect& sourceRect) {
    QImage look;
    // A box with no drawing is read as its look, rendered into a temporary image of its contents
    // size.
    if (!source.m_drawn) {
        look = QImage(source.contentsRect().size(), QImage::Format_RGB32);
        QPainter painter(&look);
        source.PaintLook(painter, look.rect());
    }
    QImage& surface = Surface();
    {
        QPainter painter(&surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // No smoothing, so the scaling is nearest neighbour.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A source rectangle beyond the image is cut back to it, and the
        // target with it in proportion.
        painter.drawImage(QRectF(targetRect), source.m_drawn ? source.m_drawing : look,
                          QRectF(sourceRect));
    }
    update(contentsRect());
}

void PictureBox::SetMousePointer(int pointer) {
    m_mousePointer = pointer;
    // Any value other than kCustomPointer restores the default cursor.
    if (pointer == kCustomPointer) {
        setCursor(m_mouseIcon);
    } else {
        unsetCursor();
    }
}

void PictureBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        const QPoint inside = contentsRect().topLeft();
        if (m_drawn) {
            // The drawing fills the box inside its border, the border the rest.
            painter.drawImage(inside, m_drawing);
        } else {
            painter.fillRect(event->rect(), m_backColor);
            if (!m_picture.isNull()) {
                painter.drawPixmap(inside, m_picture);
            }
        }
    }
    // The border is drawn after the contents so that it lies over them.
    QFrame::paintEvent(event);
    if (hasFocus()) {
        // Over the border: the picture inside is what the eyedropper reads.
        QPainter painter(this);
        DrawFocusFrame(painter, rect());
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(*event);
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(*event);
    QFrame::mouseReleaseEvent(event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not a second press: the press handlers see only the first click.
    emit doubleClicked(*event);
    // The event is ignored, so Qt may hand it on to the parent widget.
    event->ignore();
}
