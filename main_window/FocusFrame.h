#pragma once

class QPainter;
class QRect;

/// The frame a control with the keyboard focus shows inside its edge: a white
/// line under a dotted black one, seen on any colour the control may have.
void DrawFocusFrame(QPainter& painter, const QRect& rect);
