/*
 * Shows one screen's slice of a shared screen capture in a frameless, always-on-top window, with a
 * marker ring and, where this screen holds the pick point, the magnifier panel. Three coordinate
 * spaces meet here: capture pixels inside m_imageRect, device pixels (logical size times the
 * device pixel ratio) and the window's logical coordinates; the conversion helpers map between
 * them. SetView stores the view and repaints the old and new pick areas. paintEvent copies the
 * capture and draws the marker in device pixels, then draws the panel in logical ones. The input
 * handlers only emit signals.
 */
#include "main_window/PickerWindow.h"

#include "core/Language.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One wheel notch, in eighths of a degree.
constexpr int kWheelNotch = 120;
// With Shift held, an arrow key asks for a step this many times larger than without it.
constexpr int kShiftStep = 10;

// Floors rather than truncates, so negatives round down too: -0.5 gives -1, where int() alone
// gives 0.
int FloorOf(qreal value) {
    return int(std::floor(value));
}

int CeilOf(qreal value) {
    return int(std::ceil(value));
}

} // namespace

PickerWindow::PickerWindow(const QImage& capture, QRect imageRect, QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_capture(capture), m_imageRect(imageRect), m_screenGeometry(screen->geometry()),
      m_panel(font(), Text(UiText::PickerHint)) {
    setScreen(screen);
    setWindowTitle(Text(UiText::PickFromScreen));
    // Every pixel is painted from the capture; a background fill first would
    // only cost time on every update.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves arrive without a pressed button, so the pick point follows the pointer.
    setMouseTracking(true);
    // Takes keyboard focus, so the arrow, zoom and command keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setGeometry(m_screenGeometry);
}

void PickerWindow::ShowFullScreen() {
    setGeometry(m_screenGeometry);
    showFullScreen();
}

void PickerWindow::SetView(const PickerView& view) {
    // Only an unchanged view skips the repaint; the first view always repaints because m_hasView
    // starts false.
    if (m_hasView && view == m_view) {
        return;
    }
    // Marks the old panel and marker dirty before m_view changes, and the call after the
    // assignment marks the new ones, so nothing stale is left on screen.
    UpdatePickAreas();
    m_view = view;
    m_hasView = true;
    UpdatePickAreas();
}

bool PickerWindow::HoldsPickPoint() const {
    return m_hasView && m_imageRect.contains(m_view.pickPoint);
}

QPoint PickerWindow::ImagePointAt(QPointF position) const {
    // Capture pixels per logical pixel: a 3840-pixel-wide slice on a 1920-wide screen gives 2, so
    // x = 100.7 maps to floor(201.4) = 201; the clamp keeps x = 1920 on the last column, 3839.
    const qreal perLogicalX = qreal(m_imageRect.width()) / m_screenGeometry.width();
    const qreal perLogicalY = qreal(m_imageRect.height()) / m_screenGeometry.height();
    const int x = std::clamp(FloorOf(position.x() * perLogicalX), 0, m_imageRect.width() - 1);
    const int y = std::clamp(FloorOf(position.y() * perLogicalY), 0, m_imageRect.height() - 1);
    return m_imageRect.topLeft() + QPoint(x, y);
}

QRect PickerWindow::PanelRect() const {
    if (!HoldsPickPoint()) {
        return {};
    }
    // The anchor is the top-left of the logical rectangle that covers the pick point's device
    // pixel.
    const QPoint anchor =
        LogicalRectOf(QRect(DevicePointOf(m_view.pickPoint), QSize(1, 1))).topLeft();
    // The window covers its screen, so the screen's bounds here are the screen's size with its
    // origin at (0, 0).
    return PickerPanelRect(anchor, m_panel.Size(), QRect(QPoint(), m_screenGeometry.size()));
}

QRect PickerWindow::MagnifierRect() const {
    return m_panel.MagnifierRect().translated(PanelRect().topLeft());
}

QRect PickerWindow::MagnifierCellRect(QPoint offset) const {
    return m_panel.CellRect(m_view.zoom, offset).translated(PanelRect().topLeft());
}

qreal PickerWindow::DeviceRatio() const {
    return devicePixelRatioF();
}

QSize PickerWindow::DeviceSize() const {
    const qreal ratio = DeviceRatio();
    // For example, 1920 by 1080 at ratio 1.5 gives 2880 by 1620.
    return QSize(qRound(m_screenGeometry.width() * ratio),
                 qRound(m_screenGeometry.height() * ratio));
}

QPoint PickerWindow::DevicePointOf(QPoint imagePoint) const {
    const QPoint inside = imagePoint - m_imageRect.topLeft();
    const QSize device = DeviceSize();
    // 64-bit products keep large coordinates times device sizes from overflowing int; division
    // truncates, so 100 capture pixels into a 3840-wide slice on a 2880-wide device gives 75.
    return QPoint(int(qint64(inside.x()) * device.width() / m_imageRect.width()),
                  int(qint64(inside.y()) * device.height() / m_imageRect.height()));
}

QRect PickerWindow::DeviceRectOf(const QRect& logical) const {
    const qreal ratio = DeviceRatio();
    // Covers every device pixel the logical rectangle touches: at ratio 1.5 the columns 1 to 2 run
    // from floor(1.5) = 1 to ceil(3 × 1.5) − 1 = 4.
    return QRect(QPoint(FloorOf(logical.left() * ratio), FloorOf(logical.top() * ratio)),
                 QPoint(CeilOf((logical.right() + 1) * ratio) - 1,
                        CeilOf((logical.bottom() + 1) * ratio) - 1));
}

QRect PickerWindow::LogicalRectOf(const QRect& device) const {
    const qreal ratio = DeviceRatio();
    // The reverse, again rounding outward, so the result covers the whole device rectangle.
    return QRect(QPoint(FloorOf(device.left() / ratio), FloorOf(device.top() / ratio)),
                 QPoint(CeilOf((device.right() + 1) / ratio) - 1,
                        CeilOf((device.bottom() + 1) / ratio) - 1));
}

int PickerWindow::MarkerThickness() const {
    // About one logical pixel, and never less than one device pixel.
    return std::max(1, qRound(DeviceRatio()));
}

// Two rings around the pick point's device pixel, black outside and white
// inside, so one of them stands out on any colour; the pixel itself stays
// visible.
QRect PickerWindow::MarkerDeviceRect() const {
    const int thickness = MarkerThickness();
    const QPoint centre = DevicePointOf(m_view.pickPoint);
    // The reach holds one black and one white ring, so thickness 1 gives a 5 by 5 square and
    // thickness 2 a 9 by 9 one, each leaving the 1 by 1 pick pixel open in the middle.
    const int reach = 2 * thickness;
    return QRect(centre - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

void PickerWindow::UpdatePickAreas() {
    // A window without the pick point has no panel or marker to repaint.
    if (!HoldsPickPoint()) {
        return;
    }
    update(PanelRect());
    // The marker's logical area is widened by one logical pixel on each side.
    update(LogicalRectOf(MarkerDeviceRect()).adjusted(-1, -1, 1, 1));
}

void PickerWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect panel = PanelRect();
    // Device pixels from here on: one image pixel to one device pixel,
    // whatever the screen's scale.
    const qreal ratio = DeviceRatio();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    // Not under the panel, which covers what it stands on: a step repaints
    // the panel twice over, so this halves the pixels copied from the capture.
    PaintCapture(painter, event->region() - panel);
    // Drawn after the capture so that it lies on top, still in device pixels.
    if (HoldsPickPoint()) {
        PaintMarker(painter);
    }
    // The panel is laid out in logical pixels.
    painter.resetTransform();
    // An empty panel means the pick point is on another screen.
    if (!panel.isEmpty() && event->region().intersects(panel)) {
        m_panel.Paint(painter, panel.topLeft(), m_capture, m_view);
    }
}

void PickerWindow::PaintCapture(QPainter& painter, const QRegion& region) const {
    const QRect deviceBounds(QPoint(), DeviceSize());
    // When the slice matches the device size, each capture pixel is copied to exactly one device
    // pixel; otherwise the capture is scaled.
    const bool oneToOne = m_imageRect.size() == deviceBounds.size();
    const qreal imagePerDeviceX = qreal(m_imageRect.width()) / deviceBounds.width();
    const qreal imagePerDeviceY = qreal(m_imageRect.height()) / deviceBounds.height();
    for (const QRect& logical : region) {
        const QRect wanted = DeviceRectOf(logical);
        const QRect device = wanted & deviceBounds;
        if (device != wanted) {
            // A window the window manager made larger than its screen.
            painter.fillRect(wanted, Qt::black);
        }
        if (device.isEmpty()) {
            continue;
        }
        // Straight from the shared capture, only the pixels of this rectangle.
        if (oneToOne) {
            painter.drawImage(device.topLeft(), m_capture,
                              device.translated(m_imageRect.topLeft()));
        } else {
            // A fractional source rectangle in capture pixels: a 3840-wide slice on a 2880-wide
            // device gives 4/3 of a capture pixel per device pixel.
            const QRectF source(m_imageRect.left() + device.left() * imagePerDeviceX,
                                m_imageRect.top() + device.top() * imagePerDeviceY,
                                device.width() * imagePerDeviceX,
                                device.height() * imagePerDeviceY);
            painter.drawImage(QRectF(device), m_capture, source);
        }
    }
}

void PickerWindow::PaintMarker(QPainter& painter) const {
    const int thickness = MarkerThickness();
    const QRect marker = MarkerDeviceRect();
    FillFrame(painter, marker, thickness, Qt::black);
    // The white ring is inset by one thickness, inside the black one.
    FillFrame(painter, marker.adjusted(thickness, thickness, -thickness, -thickness), thickness,
              Qt::white);
}

void PickerWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleStepKey(event) || HandleCommandKey(event)) {
        event->accept();
        return;
    }
    // Keys left unhandled go to QWidget's default handling.
    QWidget::keyPressEvent(event);
}

bool PickerWindow::HandleStepKey(const QKeyEvent* event) {
    const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? kShiftStep : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        emit stepped(-step, 0);
        return true;
    case Qt::Key_Right:
        emit stepped(step, 0);
        return true;
    case Qt::Key_Up:
        emit stepped(0, -step);
        return true;
    case Qt::Key_Down:
        emit stepped(0, step);
        return true;
    default:
        return false;
    }
}

bool PickerWindow::HandleCommandKey(const QKeyEvent* event) {
    switch (event->key()) {
    // Plus and Equal both zoom in, and Minus and Underscore both zoom out, so each key works with
    // or without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        emit zoomStepped(1);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        emit zoomStepped(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit pickRequested();
        return true;
    case Qt::Key_Escape:
        emit cancelRequested();
        return true;
    default:
        return false;
    }
}

void PickerWindow::mouseMoveEvent(QMouseEvent* event) {
    // With mouse tracking on, every move re-aims the pick point.
    emit aimed(ImagePointAt(event->position()));
}

void PickerWindow::mousePressEvent(QMouseEvent* event) {
    // Acting on the release keeps the whole click here: a release left for
    // the window below would reach it without its press.
    m_pressedButton = event->button();
    if (event->button() == Qt::LeftButton) {
        emit aimed(ImagePointAt(event->position()));
    }
}

void PickerWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The exchange clears the stored button, so only the first matching release acts: after a left
    // press then a right press, releasing left does nothing and releasing right cancels.
    const Qt::MouseButton pressed = std::exchange(m_pressedButton, Qt::NoButton);
    if (event->button() != pressed) {
        return;
    }
    if (pressed == Qt::LeftButton) {
        emit aimed(ImagePointAt(event->position()));
        emit pickRequested();
    } else if (pressed == Qt::RightButton) {
        emit cancelRequested();
    }
}

void PickerWindow::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a notch; a step waits for a whole one.
    m_wheelRest += event->angleDelta().y();
    // Division truncates toward zero, so the rest keeps its sign: 200 gives one step and leaves
    // 80, and −200 gives −1 and leaves −80.
    const int steps = m_wheelRest / kWheelNotch;
    m_wheelRest -= steps * kWheelNotch;
    if (steps != 0) {
        emit zoomStepped(steps);
    }
    event->accept();
}

void PickerWindow::closeEvent(QCloseEvent* event) {
    // Closing the window counts as cancelling the pick.
    emit cancelRequested();
    QWidget::closeEvent(event);
}
