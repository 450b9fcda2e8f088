#include "main_window/ScreenReader.h"

#include "core/ColorModel.h"
#include "main_window/X11ScreenReader.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

class DisplayReader final : public ScreenReader {
public:
    QImage Grab(int x, int y, int width, int height) override {
        QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return {};
        }
        const QPoint origin = screen->geometry().topLeft();
        return screen->grabWindow(0, x - origin.x(), y - origin.y(), width, height).toImage();
    }

    quint32 Pixel(int x, int y) override {
        if (QGuiApplication::screenAt(QPoint(x, y)) == nullptr) {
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

std::function<std::unique_ptr<ScreenReader>()>& Factory() {
    static std::function<std::unique_ptr<ScreenReader>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<ScreenReader> ScreenReader::Create() {
    if (Factory()) {
        return Factory()();
    }
    if (std::unique_ptr<ScreenReader> direct = CreateX11ScreenReader()) {
        return direct;
    }
    return std::make_unique<DisplayReader>();
}

void ScreenReader::SetFactory(std::function<std::unique_ptr<ScreenReader>()> factory) {
    Factory() = std::move(factory);
}
