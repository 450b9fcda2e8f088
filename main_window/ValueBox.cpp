#include "main_window/ValueBox.h"

#include <QMouseEvent>

void ValueBox::mouseReleaseEvent(QMouseEvent* event) {
    // The box finishes its own click first, which could drop a selection.
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
}
