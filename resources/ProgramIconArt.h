#pragma once

#include <QImage>

class QPainter;

// The program icon, drawn by code: a four-colour swatch card with an
// eyedropper lying across it. tintel.svg is the same drawing by hand, on the
// same 128-unit grid.
inline constexpr int kProgramIconGrid = 128;

/// Paints the icon into the square (0, 0, size, size) of the painter.
void PaintProgramIcon(QPainter& painter, qreal size);

/// The icon as a size x size Format_ARGB32_Premultiplied image, transparent
/// outside the card.
QImage ProgramIconImage(int size);
