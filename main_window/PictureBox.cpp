#include "PictureBox.h"

#include "ColorLabel.h"

#include <QPainter>
#include <QPaintEvent>

PictureBox::PictureBox(QColor backColor, Border border, QWidget* parent)
    : QFrame(parent), m_backColor(backColor) {
    if (border == Border::Sunken3D) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

COLORREF PictureBox::BackColor() const {
    return ToColorRef(m_backColor);
}

void PictureBox::SetBackColor(COLORREF color) {
    SetBackColor(ToQColor(color));
}

void PictureBox::SetBackColor(const QColor& color) {
    if (color != m_backColor) {
        m_backColor = color;
        update();
    }
}

void PictureBox::SetPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_backColor);
        if (!m_picture.isNull()) {
            painter.drawPixmap(contentsRect().topLeft(), m_picture);
        }
    }
    QFrame::paintEvent(event);
}
