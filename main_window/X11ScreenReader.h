#pragma once

#include "main_window/ScreenReader.h"

#include <memory>

/// A reader that asks the X server for the pixels itself: one GetImage
/// request per read, where QScreen::grabWindow makes four round trips (the
/// window's geometry, a coordinate translation, its attributes, the image).
/// The eyedropper reads the screen a hundred times a second.
///
/// Null where the program does not run on X11, or where the root window's
/// pixels are not 24-bit true colour in 32-bit words; the caller then reads
/// through QScreen.
std::unique_ptr<ScreenReader> CreateX11ScreenReader();
