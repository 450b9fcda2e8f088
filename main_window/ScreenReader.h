#pragma once

#include <QImage>
#include <QPoint>

#include <functional>
#include <memory>

// What a pixel that cannot be read gives; it unpacks to red 255, green 0, blue 0.
inline constexpr quint32 kUnreadablePixel = 0xFFFFFFFF;

// Reads the pixels of the whole display in device pixels, whatever Qt's scale
// factor: on a scaled screen a logical pixel covers several device pixels, and
// the eyedropper must reach each of them. The main window opens one at load
// and closes it at unload.
class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // The width x height block of device pixels whose top-left corner is at
    // (x, y); parts outside the display come back as the platform gives them.
    virtual QImage Grab(int x, int y, int width, int height) = 0;
    // The device pixel at (x, y) packed as red + green * 256 + blue * 65536,
    // or kUnreadablePixel.
    virtual quint32 Pixel(int x, int y) = 0;
    // The cursor's hot spot in device pixels. This default goes through Qt's
    // logical position, which cannot tell apart the device pixels of one
    // logical pixel.
    virtual QPoint CursorPosition();

    /// The real screen: the X server's own pixels where it can, Qt's grab otherwise.
    static std::unique_ptr<ScreenReader> Create();
};

// Where a point or rectangle of Qt's logical coordinates lies in device
// pixels. Qt keeps each screen's top-left corner in device pixels and scales
// from there, so a point maps through the screen it is on.
QPoint LogicalToDevice(QPoint logical);
QRect LogicalToDevice(const QRect& logical);

// Whether a device pixel lies on one of the screens.
bool IsOnAScreen(QPoint device);
