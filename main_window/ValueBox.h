#pragma once

#include <QLineEdit>

// A value box of the main window: a line edit that says when the left button
// was released over it, once its own handling of the release is done.
class ValueBox : public QLineEdit {
    Q_OBJECT
public:
    ValueBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
