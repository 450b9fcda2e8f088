#pragma once

#include "core/ColorModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

class PictureBox;
class QKeyEvent;
class QTimer;
class QWidget;
class ScreenPick;
class ScreenReader;

// The eyedropper of the main window: the live drag from the palette box, each
// tick sampling the pixels round the cursor into the magnifier, and the
// frozen-screen picker. It tells each colour it picks; the window decides what
// a pick changes.
class Eyedropper : public QObject {
    Q_OBJECT
public:
    // window: the one the eyedropper works for, parent of its messages.
    // palette: where the drag starts; its mouse icon is the eyedropper's cursor.
    // sample, magnifier: the unscaled copy round the cursor and its enlargement.
    // timer: its ticks take the samples.
    Eyedropper(QWidget* window, PictureBox* palette, PictureBox* sample, PictureBox* magnifier,
               QTimer* timer);
    ~Eyedropper() override;

    /// The display is open from the window's load to its unload.
    void OpenDisplay();
    void CloseDisplay();
    ScreenReader* Display() const { return m_display.get(); }

    bool IsRunning() const;
    /// Starts the live drag; an Esc during it brings `current` back.
    void Start(RgbColor current);
    /// Ends the drag, as the release of its button does; nothing when none runs.
    void End();
    /// Esc and the arrows while the drag runs; true when the key was its.
    bool HandleKey(const QKeyEvent& event);
    /// One sample: the pixels round the cursor into the magnifier, the one
    /// under it picked.
    void Sample();

    /// The frozen-screen picker over every screen, showing codes in this format.
    void PickFromScreen(int formatIndex);
    void EndScreenPick();
    /// Whether pressing the palette picture opens the frozen-screen picker
    /// instead of the live drag; so on a Wayland session, where no program
    /// may read the screen live.
    bool FrozenPickerOnPress() const { return m_frozenPickerOnPress; }
    void SetFrozenPickerOnPress(bool on) { m_frozenPickerOnPress = on; }

signals:
    void picked(RgbColor color);
    /// The drag is about to end: the magnifier closes.
    void ending();

private:
    void Cancel();
    // The eyedropper's cursor over every window while a pick runs.
    void ShowEverywhere(bool show);
    void ShowCaptureFailure(const QString& message);

    QWidget* m_window;
    PictureBox* m_palette;
    PictureBox* m_sample;
    PictureBox* m_magnifier;
    QTimer* m_timer;
    std::unique_ptr<ScreenReader> m_display;
    std::unique_ptr<ScreenPick> m_screenPick;
    bool m_everywhere = false;
    bool m_frozenPickerOnPress = false;
    // What an Esc during the drag brings back.
    RgbColor m_colorBefore;
};
