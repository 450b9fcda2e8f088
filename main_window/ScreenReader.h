#pragma once

#include <QImage>

#include <functional>
#include <memory>

// What a pixel that cannot be read gives; it unpacks to red 255, green 0, blue 0.
inline constexpr quint32 kUnreadablePixel = 0xFFFFFFFF;

// Reads the pixels of the whole display. The main window opens one at load
// and closes it at unload.
class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // The width x height block whose top-left corner is at (x, y), in global
    // pixels; parts outside the display come back as the platform gives them.
    virtual QImage Grab(int x, int y, int width, int height) = 0;
    // The colour at (x, y) packed as red + green * 256 + blue * 65536, or
    // kUnreadablePixel.
    virtual quint32 Pixel(int x, int y) = 0;

    static std::unique_ptr<ScreenReader> Create();
    // Makes Create build something else (tests); an empty function brings back
    // the real screen.
    static void SetFactory(std::function<std::unique_ptr<ScreenReader>()> factory);
};
