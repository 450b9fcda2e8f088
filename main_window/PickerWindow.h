#pragma once

#include "main_window/PickerPanel.h"

#include <QImage>
#include <QRect>
#include <QWidget>

class QScreen;

// One screen's window of the frozen-screen picker: the screen's part of the
// capture drawn 1:1 in device pixels, a marker on the pick point and, on the
// screen that holds the pick point, the magnifier panel. It turns keys and
// the mouse into requests; the picker decides what they do.
class PickerWindow : public QWidget {
    Q_OBJECT
public:
    // imageRect: the screen's part of the capture, which is shared, never
    // copied.
    PickerWindow(const QImage& capture, QRect imageRect, QScreen* screen);

    // Full-screen on its screen, as a normal managed window: a window that
    // bypasses the window manager gets no keyboard focus under XWayland.
    void ShowFullScreen();
    void SetView(const PickerView& view);

    QRect ImageRect() const { return m_imageRect; }
    bool HoldsPickPoint() const;
    // The pixel of the capture under a position in this window.
    QPoint ImagePointAt(QPointF position) const;
    // Where the magnifier panel is drawn in this window; empty while the pick
    // point is on another screen.
    QRect PanelRect() const;
    // Where the magnifier shows the image, in this window's coordinates.
    QRect MagnifierRect() const;
    // The magnifier's enlarged pixel at offset from the pick point, in this
    // window's coordinates.
    QRect MagnifierCellRect(QPoint offset) const;

signals:
    void aimed(QPoint imagePoint);
    void stepped(int dx, int dy);
    void zoomStepped(int steps);
    void pickRequested();
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    qreal DeviceRatio() const;
    QSize DeviceSize() const;
    QPoint DevicePointOf(QPoint imagePoint) const;
    QRect DeviceRectOf(const QRect& logical) const;
    QRect LogicalRectOf(const QRect& device) const;
    QRect MarkerDeviceRect() const;
    int MarkerThickness() const;
    void UpdatePickAreas();
    void PaintCapture(QPainter& painter, const QRegion& region) const;
    void PaintMarker(QPainter& painter) const;
    bool HandleStepKey(const QKeyEvent* event);
    bool HandleCommandKey(const QKeyEvent* event);

    QImage m_capture;
    QRect m_imageRect;
    QRect m_screenGeometry;
    PickerPanel m_panel;
    PickerView m_view;
    bool m_hasView = false;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    int m_wheelRest = 0;
};
