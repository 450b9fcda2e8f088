#pragma once

#include <QColor>
#include <QWidget>

// A rectangle outline one pixel wide; what lies inside it shows through, and
// it takes no mouse input.
class ShapeBox : public QWidget {
    Q_OBJECT
public:
    ShapeBox(QColor borderColor, QWidget* parent);
    QColor BorderColor() const { return m_borderColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
};
