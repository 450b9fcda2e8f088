#pragma once

// The frozen-screen picker's test, one class whose cases live in three files:
// the layout arithmetic, the keys and the mouse, and what the windows draw.

#include "main_window/PickerWindow.h"
#include "main_window/ScreenPicker.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QTest>

#include <memory>
#include <vector>

// Every pixel a colour of its own, so a picked colour tells which pixel was
// picked: red and green the low bits of x and y, blue their high bits.
QImage PatternCapture(QSize size);

QRgb RgbOf(RgbColor color);

// Around the pick point's device pixel, where its marker is drawn.
QRect MarkerArea(const PickerWindow& window, QPoint pickPoint);

// A picker over the session's screens with a pattern capture, shown, and
// what it answered.
class ShownPicker {
public:
    ShownPicker();
    // Shows a window on every screen and waits for them all.
    bool Show();

    ScreenPicker& Picker() { return *m_picker; }
    const QImage& Capture() const { return m_capture; }
    QRect ScreenRect(int index) const { return m_layout.imageRects[std::size_t(index)]; }
    QRect FirstScreen() const { return m_layout.imageRects.front(); }
    QRect LastScreen() const { return m_layout.imageRects.back(); }
    int ScreenCount() const { return int(m_screens.size()); }
    PickerWindow* Window(int index) const {
        return qobject_cast<PickerWindow*>(m_picker->Windows().value(index));
    }
    PickerWindow* WindowHoldingPickPoint() const {
        for (QWidget* widget : m_picker->Windows()) {
            auto* window = qobject_cast<PickerWindow*>(widget);
            if (window->HoldsPickPoint()) {
                return window;
            }
        }
        return nullptr;
    }
    QRgb ColorAt(QPoint point) const { return m_capture.pixel(point) & RGB_MASK; }
    const QList<QRgb>& Picks() const { return m_picks; }
    int Cancels() const { return m_cancels; }

private:
    std::vector<ScreenArea> m_screens;
    QImage m_capture;
    CaptureLayout m_layout;
    std::unique_ptr<ScreenPicker> m_picker;
    QList<QRgb> m_picks;
    int m_cancels = 0;
};

class TestScreenPicker : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void mapCaptureToScreens_data();
    void mapCaptureToScreens();
    void panelPlacement_data();
    void panelPlacement();

    void startsUnderTheCursorWithTheKeyboard_data();
    void startsUnderTheCursorWithTheKeyboard();
    void arrowsMoveThePickPoint_data();
    void arrowsMoveThePickPoint();
    void pickPointStaysOnTheScreens_data();
    void pickPointStaysOnTheScreens();
    void stepsOntoATouchingScreen_data();
    void stepsOntoATouchingScreen();
    void mouseAimsAtTheDevicePixel_data();
    void mouseAimsAtTheDevicePixel();
    void pickOrCancelOnce_data();
    void pickOrCancelOnce();
    void nothingToShowCancels();
    void zoomKeys_data();
    void zoomKeys();
    void zoomWheel_data();
    void zoomWheel();
    void panelStaysOnTheScreen_data();
    void panelStaysOnTheScreen();

    void windowShowsTheCaptureOneToOne();
    void magnifierShowsThePixels_data();
    void magnifierShowsThePixels();
    void arrowStepRepaintsOnlyWhatChanged();

private:
    std::unique_ptr<ShownPicker> m_shown;
};
