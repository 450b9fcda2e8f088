#include "main_window/ScreenCapture.h"

#include "core/Language.h"
#include "main_window/PortalScreenCapture.h"
#include "main_window/ScreenPicker.h"
#include "main_window/SessionFacts.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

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
        const std::vector<ScreenArea> areas = CurrentScreenAreas();
        const QRect box = DeviceBoxOf(areas);
        QImage whole(box.size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        QPainter painter(&whole);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            QImage part = screens[qsizetype(i)]->grabWindow(0).toImage();
            part.setDevicePixelRatio(1.0);
            painter.drawImage(DeviceRectOf(areas[i]).topLeft() - box.topLeft(), part);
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

} // namespace

std::unique_ptr<ScreenCapture> ScreenCapture::Create() {
    // Even on XWayland a Wayland compositor shows a program only its own
    // windows; the portal is the one way to the rest of the screen.
    if (IsWaylandSession(CurrentSessionFacts(0, nullptr))) {
        return std::make_unique<PortalScreenCapture>(QDBusConnection::sessionBus());
    }
    return std::make_unique<DisplayScreenCapture>();
}
