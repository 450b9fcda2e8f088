#pragma once

#include <Qt>

class QKeyEvent;

// Keys, shift states and mouse buttons as the handlers count them.
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 112;

inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;
inline constexpr int kButtonMiddle = 4;

// The key's code: 27 Esc, 112 F1 to 135 F24, letters and digits their
// upper-case character, the editing and arrow keys their usual codes, 0 for
// any other key.
int KeyCodeOf(const QKeyEvent& event);
// 1 Shift, 2 Ctrl, 4 Alt, added up.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle, added up: 1 means the left button alone.
int ButtonStateOf(Qt::MouseButtons buttons);
