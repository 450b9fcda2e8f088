#pragma once

#include "core/ColorModel.h"

#include <QObject>
#include <QString>

#include <memory>

class ScreenCapture;
class ScreenPicker;

// One pick from a still picture of the screen: capture, then the frozen
// picker over every screen. Answers with exactly one of picked(), cancelled()
// or failed(); nothing is changed by the pick itself.
class ScreenPick : public QObject {
    Q_OBJECT
public:
    explicit ScreenPick(QObject* parent = nullptr);
    ~ScreenPick() override;

    // formatIndex: the notation the picker shows beside its magnifier. Does
    // nothing while a pick runs.
    void Start(int formatIndex);
    bool IsRunning() const { return m_running; }

signals:
    void picked(RgbColor color);
    void cancelled();
    // In the user's language, ready to be shown.
    void failed(const QString& message);

private:
    void ShowPicker(const QImage& image);
    void Finish();

    int m_formatIndex = 0;
    bool m_running = false;
    std::unique_ptr<ScreenCapture> m_capture;
    std::unique_ptr<ScreenPicker> m_picker;
};
