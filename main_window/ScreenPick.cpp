/*
 * Runs one screen pick. Start takes a capture from the platform services and waits for its answer.
 * A captured image is matched to the current screens and shown in a ScreenPicker. Every outcome
 * (capture failure, wrong size, pick, cancel) goes through Finish before the matching signal,
 * which clears the running flag and hands both helpers to deleteLater.
 */
#include "main_window/ScreenPick.h"

#include "core/Language.h"
#include "main_window/PlatformServices.h"
#include "main_window/ScreenCapture.h"
#include "main_window/ScreenPicker.h"

namespace {

QString SizeText(QSize size) {
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

} // namespace

ScreenPick::ScreenPick(QObject* parent) : QObject(parent) {}

ScreenPick::~ScreenPick() = default;

void ScreenPick::Start(int formatIndex) {
    // A second Start during a pick is ignored.
    if (m_running) {
        return;
    }
    m_running = true;
    m_formatIndex = formatIndex;
    m_capture = Services().screenCapture();
    connect(m_capture.get(), &ScreenCapture::captured, this, &ScreenPick::ShowPicker);
    connect(m_capture.get(), &ScreenCapture::failed, this, [this](const QString& message) {
        // Finish runs before the emit, so a receiver may start a new pick at once.
        Finish();
        emit failed(message);
    });
    m_capture->Start();
}

void ScreenPick::ShowPicker(const QImage& image) {
    const std::vector<ScreenArea> screens = CurrentScreenAreas();
    std::optional<CaptureLayout> layout = MapCaptureToScreens(image.size(), screens);
    // The image fits no uniform scale of the screens, for example a 1000×1000 capture against a
    // 1920×1080 box; the message names both sizes.
    if (!layout) {
        Finish();
        emit failed(Text(UiText::CaptureWrongSize)
                        .arg(SizeText(image.size()), SizeText(DeviceBoxOf(screens).size())));
        return;
    }
    m_picker = std::make_unique<ScreenPicker>(image, std::move(*layout), m_formatIndex);
    connect(m_picker.get(), &ScreenPicker::picked, this, [this](RgbColor color) {
        Finish();
        emit picked(color);
    });
    connect(m_picker.get(), &ScreenPicker::cancelled, this, [this] {
        Finish();
        emit cancelled();
    });
    m_picker->Show();
}

void ScreenPick::Finish() {
    m_running = false;
    // Both may be in the middle of emitting: let them go once they are done.
    if (m_capture) {
        // release() drops ownership so the pointer is not deleted while its signal is still on the
        // stack; Qt deletes it later.
        m_capture.release()->deleteLater();
    }
    if (m_picker) {
        m_picker.release()->deleteLater();
    }
}
