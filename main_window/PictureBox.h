#pragma once

#include "ColorModel.h"

#include <QFrame>
#include <QPixmap>

// A picture box: a background colour, an optional picture drawn at its
// top-left corner, and either no border or the sunken 3D one.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, Sunken3D };
    PictureBox(QColor backColor, Border border, QWidget* parent);

    QColor BackColorValue() const { return m_backColor; }
    COLORREF BackColor() const;
    void SetBackColor(COLORREF color);
    void SetBackColor(const QColor& color);

    const QPixmap& Picture() const { return m_picture; }
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backColor;
    QPixmap m_picture;
};
