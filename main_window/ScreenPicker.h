#pragma once

#include "core/ColorModel.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QScreen;
class PickerWindow;

// One screen as Qt reports it: its geometry in Qt's (logical) coordinates and
// its device pixel ratio. Qt keeps a screen's top-left corner in device pixels.
struct ScreenArea {
    QRect geometry;
    qreal devicePixelRatio = 1.0;
};

// A screen's rectangle in device pixels: Qt keeps its top-left corner there
// and scales only its size.
QRect DeviceRectOf(const ScreenArea& screen);
// The bounding box of the screens' device rectangles: what a capture of all
// of them covers.
QRect DeviceBoxOf(const std::vector<ScreenArea>& screens);

// Where each screen's pixels lie in a capture of all of them.
struct CaptureLayout {
    // Per screen, in the order given: its part of the captured image.
    std::vector<QRect> imageRects;
    // The device-pixel size of the screens' bounding box.
    QSize screensSize;
};

// Matches a captured image to the screens: exact device pixels, or the same
// layout uniformly scaled (a compositor capturing at its highest output
// scale). Nothing when the image fits neither.
std::optional<CaptureLayout> MapCaptureToScreens(QSize imageSize,
                                                 const std::vector<ScreenArea>& screens);

// The screens of this session, in QGuiApplication::screens() order.
std::vector<ScreenArea> CurrentScreenAreas();

// The frozen-screen picker: one window per screen showing the captured image
// 1:1 in device pixels, a magnifier on the pick point, keys and mouse to aim,
// pick or cancel. It emits exactly one of picked() or cancelled() and then
// closes its windows.
class ScreenPicker : public QObject {
    Q_OBJECT
public:
    // formatIndex: the code format whose text the magnifier shows.
    ScreenPicker(QImage capture, CaptureLayout layout, int formatIndex,
                 QObject* parent = nullptr);
    ~ScreenPicker() override;

    // Shows the windows on Qt's screens (QGuiApplication::screens() order,
    // matching the layout), the pick point under the mouse cursor.
    void Show();

    // The pick point, in pixels of the captured image.
    QPoint PickPoint() const;
    void SetPickPoint(QPoint imagePoint);
    // Magnification, one of the zoom steps (4x to 32x).
    int Zoom() const;
    RgbColor ColorAtPickPoint() const;

    // The windows, one per screen, for tests and benchmarks.
    QList<QWidget*> Windows() const;

signals:
    void picked(RgbColor color);
    void cancelled();

private:
    PickerWindow* CreateWindow(QScreen* screen, const QRect& imageRect);
    QPoint PointUnderCursor() const;
    void ActivateWindowUnderCursor();
    void StepBy(int dx, int dy);
    void StepZoom(int steps);
    void ShowViewInWindows();
    void Pick();
    void Cancel();
    void CloseWindows();

    struct Private;
    std::unique_ptr<Private> d;
};
