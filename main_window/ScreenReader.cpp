/*
 * Reads screen pixels at device-pixel coordinates. Create prefers the reader that
 * CreateX11ScreenReader returns and falls back to DisplayReader, which grabs through Qt.
 * LogicalToDevice and IsOnAScreen use the same mapping as DeviceRectOf: a screen's top-left corner
 * stays put and only the offset inside the screen is scaled by its device pixel ratio.
 */
#include "main_window/ScreenReader.h"

#include "core/ColorModel.h"
#include "main_window/ScreenPicker.h"
#include "main_window/X11ScreenReader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The first screen in screens() order whose device rectangle holds the point; null when none does.
QScreen* ScreenAtDevicePoint(QPoint device) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (DeviceRectOf(ScreenArea{screen->geometry(), screen->devicePixelRatio()})
                .contains(device)) {
            return screen;
        }
    }
    return nullptr;
}

// The part of the image in `area`; what lies outside the image stays black.
QImage CutOut(const QImage& image, const QRect& area) {
    QImage part(area.size(), QImage::Format_RGB32);
    part.fill(Qt::black);
    // Only rows and columns inside both rectangles are copied. The source must hold 32 bits per
    // pixel, which is why Grab converts to RGB32 first.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + inside.left();
        auto* to = reinterpret_cast<QRgb*>(part.scanLine(y - area.top())) +
                   (inside.left() - area.left());
        std::copy(from, from + inside.width(), to);
    }
    return part;
}

// Reads through QScreen::grabWindow, which takes logical coordinates relative
// to the screen and turns them into device pixels by rounding (position x
// scale). A logical block that surely covers the wanted device pixels is
// grabbed, and they are cut out of it at the offset that rounding gives.
class DisplayReader final : public ScreenReader {
public:
    QImage Grab(int x, int y, int width, int height) override {
        if (width <= 0 || height <= 0) {
            return {};
        }
        // A point on no screen is read from the primary screen.
        QScreen* screen = ScreenAtDevicePoint(QPoint(x, y));
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return {};
        }
        const qreal scale = screen->devicePixelRatio();
        const QPoint offset = QPoint(x, y) - screen->geometry().topLeft();
        // Example at scale 1.5, offset x 10, width 4: left = floor(6.67) = 6, right = ceil(9.33) +
        // 1 = 11. The five logical columns start at device 9, so the cut starts 1 in and takes
        // device pixels 10 to 13. The +1 covers rounding at the far edge.
        const int left = int(std::floor(offset.x() / scale));
        const int top = int(std::floor(offset.y() / scale));
        const int right = int(std::ceil((offset.x() + width) / scale)) + 1;
        const int bottom = int(std::ceil((offset.y() + height) / scale)) + 1;
        QImage covering =
            screen->grabWindow(0, left, top, right - left, bottom - top).toImage();
        if (covering.isNull()) {
            return {};
        }
        // Where grabWindow's rounding places the block's corner in device pixels, so the cut lines
        // up with the wanted pixels.
        const QPoint coveringOrigin(qRound(left * scale), qRound(top * scale));
        return CutOut(covering.convertToFormat(QImage::Format_RGB32),
                      QRect(offset - coveringOrigin, QSize(width, height)));
    }

    quint32 Pixel(int x, int y) override {
        // The screen is checked first, so an off-screen point gives kUnreadablePixel instead of a
        // pixel read from the primary screen.
        if (!IsOnAScreen(QPoint(x, y))) {
            return kUnreadablePixel;
        }
        const QImage image = Grab(x, y, 1, 1);
        if (image.isNull()) {
            return kUnreadablePixel;
        }
        const QRgb rgb = image.pixel(0, 0);
        return PackRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
};

} // namespace

QPoint ScreenReader::CursorPosition() {
    return LogicalToDevice(QCursor::pos());
}

std::unique_ptr<ScreenReader> ScreenReader::Create() {
    // The X11 reader is used whenever one can be made.
    if (std::unique_ptr<ScreenReader> direct = CreateX11ScreenReader()) {
        return direct;
    }
    return std::make_unique<DisplayReader>();
}

QPoint LogicalToDevice(QPoint logical) {
    // Example: a screen at (1920,0) with ratio 2 maps logical (2000,10) to (1920+160, 0+20) =
    // (2080,20). With no screen at all, the point comes back unchanged.
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return logical;
    }
    const QPoint origin = screen->geometry().topLeft();
    const QPointF scaled = QPointF(logical - origin) * screen->devicePixelRatio();
    return origin + QPoint(qRound(scaled.x()), qRound(scaled.y()));
}

QRect LogicalToDevice(const QRect& logical) {
    const QScreen* screen = QGuiApplication::screenAt(logical.topLeft());
    // The size is scaled by the ratio of the screen at the top-left corner, or 1.0 when no screen
    // is there.
    const qreal scale = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return QRect(LogicalToDevice(logical.topLeft()),
                 QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
}

bool IsOnAScreen(QPoint device) {
    return ScreenAtDevicePoint(device) != nullptr;
}
