#include "main_window/ScreenPicker.h"

#include "core/CodeFormats.h"
#include "main_window/PickerPanel.h"
#include "main_window/PickerWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Scales between the capture and the screens' device pixels that a
// compositor can have; beyond them the ±1 pixel allowance would let a tiny
// or a huge picture pass for the screens.
constexpr qint64 kScaleLimit = 8;

// Whether one factor takes the box to the image: the factor one side gives
// must give the other side within a pixel of rounding.
bool ScalesUniformly(QSize box, QSize image) {
    const qint64 boxWidth = box.width();
    const qint64 boxHeight = box.height();
    const qint64 width = image.width();
    const qint64 height = image.height();
    // |height - boxHeight * width / boxWidth| <= 1, or the same the other way
    // round, without division.
    const qint64 crossDifference = std::abs(boxHeight * width - boxWidth * height);
    const bool uniform = crossDifference <= std::max(boxWidth, boxHeight);
    const bool plausible = width * kScaleLimit >= boxWidth && width <= boxWidth * kScaleLimit &&
                           height * kScaleLimit >= boxHeight && height <= boxHeight * kScaleLimit;
    return uniform && plausible;
}

int ScaleCoordinate(int value, int from, int to) {
    return int(std::llround(double(value) * to / from));
}

// Both edges scaled, so screens that touch in the box touch in the image.
QRect ScaleRect(const QRect& rect, QSize from, QSize to) {
    const int left = ScaleCoordinate(rect.left(), from.width(), to.width());
    const int top = ScaleCoordinate(rect.top(), from.height(), to.height());
    const int right = ScaleCoordinate(rect.left() + rect.width(), from.width(), to.width());
    const int bottom = ScaleCoordinate(rect.top() + rect.height(), from.height(), to.height());
    return QRect(left, top, right - left, bottom - top);
}

RgbColor ToRgbColor(QRgb pixel) {
    return RgbColor{quint8(qRed(pixel)), quint8(qGreen(pixel)), quint8(qBlue(pixel))};
}

qint64 DistanceSquared(QPoint a, QPoint b) {
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QPoint ClampInto(QPoint point, const QRect& rect) {
    return QPoint(std::clamp(point.x(), rect.left(), rect.right()),
                  std::clamp(point.y(), rect.top(), rect.bottom()));
}

// The point itself when a screen holds it. Else a step went past a free
// edge: it stops at the edge of the screen it started on, and does not jump
// sideways onto another. A point from nowhere goes to the nearest screen.
QPoint ClampToScreens(QPoint point, QPoint current, const std::vector<QRect>& screens) {
    const auto holds = [](QPoint p) { return [p](const QRect& rect) { return rect.contains(p); }; };
    if (std::any_of(screens.begin(), screens.end(), holds(point))) {
        return point;
    }
    const auto start = std::find_if(screens.begin(), screens.end(), holds(current));
    if (start != screens.end()) {
        return ClampInto(point, *start);
    }
    QPoint nearest = point;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& rect : screens) {
        const QPoint candidate = ClampInto(point, rect);
        const qint64 distance = DistanceSquared(candidate, point);
        if (distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

QRect DeviceRectOf(const ScreenArea& screen) {
    return QRect(screen.geometry.topLeft(),
                 QSize(qRound(screen.geometry.width() * screen.devicePixelRatio),
                       qRound(screen.geometry.height() * screen.devicePixelRatio)));
}

QRect DeviceBoxOf(const std::vector<ScreenArea>& screens) {
    QRect box;
    for (const ScreenArea& screen : screens) {
        box |= DeviceRectOf(screen);
    }
    return box;
}

std::optional<CaptureLayout> MapCaptureToScreens(QSize imageSize,
                                                 const std::vector<ScreenArea>& screens) {
    if (screens.empty() || imageSize.isEmpty()) {
        return std::nullopt;
    }
    std::vector<QRect> deviceRects;
    QRect box;
    for (const ScreenArea& screen : screens) {
        const QRect rect = DeviceRectOf(screen);
        if (rect.isEmpty()) {
            return std::nullopt;
        }
        deviceRects.push_back(rect);
        box |= rect;
    }
    if (!ScalesUniformly(box.size(), imageSize)) {
        return std::nullopt;
    }
    CaptureLayout layout;
    layout.screensSize = box.size();
    for (const QRect& rect : deviceRects) {
        layout.imageRects.push_back(
            ScaleRect(rect.translated(-box.topLeft()), box.size(), imageSize));
    }
    return layout;
}

std::vector<ScreenArea> CurrentScreenAreas() {
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(ScreenArea{screen->geometry(), screen->devicePixelRatio()});
    }
    return areas;
}

struct ScreenPicker::Private {
    QImage capture;
    // Per screen in the layout's order, inside the capture; empty for a
    // screen the capture does not reach.
    std::vector<QRect> layoutRects;
    // The parts of the capture the pick point may be on: those of the shown
    // windows once they are shown.
    std::vector<QRect> screenRects;
    int formatIndex = 0;
    QPoint pickPoint;
    std::size_t zoomIndex = 2;
    bool finished = false;
    QList<QPointer<PickerWindow>> windows;

    RgbColor ColorAt(QPoint point) const {
        return capture.valid(point) ? ToRgbColor(capture.pixel(point)) : RgbColor{};
    }
};

ScreenPicker::ScreenPicker(QImage capture, CaptureLayout layout, int formatIndex, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->capture = std::move(capture);
    d->formatIndex = formatIndex;
    // A layout made for another picture must not lead a window outside this one.
    for (const QRect& rect : layout.imageRects) {
        const QRect inside = rect & d->capture.rect();
        d->layoutRects.push_back(inside);
        if (!inside.isEmpty()) {
            d->screenRects.push_back(inside);
        }
    }
    if (!d->screenRects.empty()) {
        d->pickPoint = d->screenRects.front().center();
    }
}

ScreenPicker::~ScreenPicker() {
    // Later, not now: the picker may go while one of its windows is still
    // handling the key that finished it.
    CloseWindows();
}

void ScreenPicker::Show() {
    if (d->finished || !d->windows.isEmpty()) {
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::size_t count = std::min(std::size_t(screens.size()), d->layoutRects.size());
    d->screenRects.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& rect = d->layoutRects[i];
        if (!rect.isEmpty()) {
            d->windows.append(CreateWindow(screens[qsizetype(i)], rect));
            d->screenRects.push_back(rect);
        }
    }
    if (d->windows.isEmpty()) {
        // Nothing to aim at, and the caller still waits for its answer: after
        // Show() has returned, as a window's answer would come.
        QMetaObject::invokeMethod(this, &ScreenPicker::Cancel, Qt::QueuedConnection);
        return;
    }
    SetPickPoint(PointUnderCursor());
    for (PickerWindow* window : std::as_const(d->windows)) {
        window->ShowFullScreen();
    }
    ActivateWindowUnderCursor();
}

PickerWindow* ScreenPicker::CreateWindow(QScreen* screen, const QRect& imageRect) {
    auto* window = new PickerWindow(d->capture, imageRect, screen);
    connect(window, &PickerWindow::aimed, this, &ScreenPicker::SetPickPoint);
    connect(window, &PickerWindow::stepped, this, &ScreenPicker::StepBy);
    connect(window, &PickerWindow::zoomStepped, this, &ScreenPicker::StepZoom);
    connect(window, &PickerWindow::pickRequested, this, &ScreenPicker::Pick);
    connect(window, &PickerWindow::cancelRequested, this, &ScreenPicker::Cancel);
    return window;
}

QPoint ScreenPicker::PointUnderCursor() const {
    const QPoint cursor = QCursor::pos();
    for (PickerWindow* window : std::as_const(d->windows)) {
        const QRect geometry = window->screen()->geometry();
        if (geometry.contains(cursor)) {
            return window->ImagePointAt(QPointF(cursor - geometry.topLeft()));
        }
    }
    return d->pickPoint;
}

void ScreenPicker::ActivateWindowUnderCursor() {
    for (PickerWindow* window : std::as_const(d->windows)) {
        if (window->HoldsPickPoint()) {
            window->activateWindow();
            window->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

QPoint ScreenPicker::PickPoint() const {
    return d->pickPoint;
}

void ScreenPicker::SetPickPoint(QPoint imagePoint) {
    if (d->screenRects.empty()) {
        return;
    }
    d->pickPoint = ClampToScreens(imagePoint, d->pickPoint, d->screenRects);
    ShowViewInWindows();
}

void ScreenPicker::StepBy(int dx, int dy) {
    SetPickPoint(d->pickPoint + QPoint(dx, dy));
}

int ScreenPicker::Zoom() const {
    return kPickerZoomSteps[d->zoomIndex];
}

void ScreenPicker::StepZoom(int steps) {
    const int last = int(kPickerZoomSteps.size()) - 1;
    d->zoomIndex = std::size_t(std::clamp(int(d->zoomIndex) + steps, 0, last));
    ShowViewInWindows();
}

RgbColor ScreenPicker::ColorAtPickPoint() const {
    return d->ColorAt(d->pickPoint);
}

QList<QWidget*> ScreenPicker::Windows() const {
    QList<QWidget*> windows;
    for (PickerWindow* window : std::as_const(d->windows)) {
        if (window) {
            windows.append(window);
        }
    }
    return windows;
}

void ScreenPicker::ShowViewInWindows() {
    const RgbColor color = ColorAtPickPoint();
    const PickerView view{d->pickPoint, Zoom(), color, CodeTextOf(color, d->formatIndex)};
    for (PickerWindow* window : std::as_const(d->windows)) {
        if (window) {
            window->SetView(view);
        }
    }
}

void ScreenPicker::Pick() {
    if (d->finished) {
        return;
    }
    d->finished = true;
    const RgbColor color = ColorAtPickPoint();
    CloseWindows();
    // Last: a receiver may delete the picker.
    emit picked(color);
}

void ScreenPicker::Cancel() {
    if (d->finished) {
        return;
    }
    d->finished = true;
    CloseWindows();
    emit cancelled();
}

void ScreenPicker::CloseWindows() {
    const QList<QPointer<PickerWindow>> windows = std::exchange(d->windows, {});
    for (PickerWindow* window : windows) {
        if (window) {
            window->disconnect(this);
            window->hide();
            window->deleteLater();
        }
    }
}
