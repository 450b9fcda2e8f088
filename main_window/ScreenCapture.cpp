#include "ScreenCapture.h"

#include "Language.h"
#include "PlatformChoice.h"
#include "PortalScreenCapture.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// A screen's rectangle in device pixels: Qt keeps its top-left corner there.
QRect DeviceRect(const QScreen& screen) {
    const QRect logical = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return QRect(logical.topLeft(),
                 QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

// Reads the display server's own pixels, screen by screen, into one picture
// of their bounding box.
class DisplayScreenCapture final : public ScreenCapture {
public:
    void Start() override {
        QTimer::singleShot(0, this, [this] { Capture(); });
    }

private:
    void Capture() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.isEmpty()) {
            emit failed(Text(UiText::CaptureUnreadableImage));
            return;
        }
        // The usual case, one screen, needs no second copy of its pixels.
        if (screens.size() == 1) {
            Deliver(screens.first()->grabWindow(0).toImage());
            return;
        }
        QRect box;
        for (QScreen* screen : screens) {
            box |= DeviceRect(*screen);
        }
        QImage whole(box.size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        QPainter painter(&whole);
        for (QScreen* screen : screens) {
            QImage part = screen->grabWindow(0).toImage();
            part.setDevicePixelRatio(1.0);
            painter.drawImage(DeviceRect(*screen).topLeft() - box.topLeft(), part);
        }
        painter.end();
        Deliver(std::move(whole));
    }

    void Deliver(QImage image) {
        if (image.isNull()) {
            emit failed(Text(UiText::CaptureUnreadableImage));
            return;
        }
        image.setDevicePixelRatio(1.0);
        emit captured(image);
    }
};

std::function<std::unique_ptr<ScreenCapture>()>& Factory() {
    static std::function<std::unique_ptr<ScreenCapture>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<ScreenCapture> ScreenCapture::Create() {
    if (Factory()) {
        return Factory()();
    }
    // Even on XWayland a Wayland compositor shows a program only its own
    // windows; the portal is the one way to the rest of the screen.
    if (IsWaylandSession(CurrentSessionFacts(0, nullptr))) {
        return std::make_unique<PortalScreenCapture>(QDBusConnection::sessionBus());
    }
    return std::make_unique<DisplayScreenCapture>();
}

void ScreenCapture::SetFactory(std::function<std::unique_ptr<ScreenCapture>()> factory) {
    Factory() = std::move(factory);
}
