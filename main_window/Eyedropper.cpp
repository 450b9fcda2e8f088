#include "main_window/Eyedropper.h"

#include "core/Language.h"
#include "main_window/PictureBox.h"
#include "main_window/PlatformServices.h"
#include "main_window/ScreenAccessNotice.h"
#include "main_window/ScreenPick.h"
#include "main_window/ScreenReader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

// Each sample copies this square of screen pixels round the cursor, the
// cursor's pixel at (kSampleOffset, kSampleOffset) of it, and stretches the
// top-left kStretchSource square of that copy to kStretchTarget pixels.
constexpr int kSampleSize = 20;
constexpr int kSampleOffset = 9;
constexpr int kStretchSource = 30;
constexpr int kStretchTarget = 200;

} // namespace

Eyedropper::Eyedropper(QWidget* window, PictureBox* palette, PictureBox* sample,
                       PictureBox* magnifier, QTimer* timer)
    : QObject(window), m_window(window), m_palette(palette), m_sample(sample),
      m_magnifier(magnifier), m_timer(timer) {
    setObjectName(QStringLiteral("Eyedropper"));
    connect(m_timer, &QTimer::timeout, this, &Eyedropper::Sample);
}

Eyedropper::~Eyedropper() {
    ShowEverywhere(false);
}

void Eyedropper::OpenDisplay() {
    m_display = Services().screenReader();
}

void Eyedropper::CloseDisplay() {
    m_display.reset();
}

bool Eyedropper::IsRunning() const {
    return m_timer->isActive();
}

void Eyedropper::Start(RgbColor current) {
    m_colorBefore = current;
    m_palette->SetMousePointer(PictureBox::kCustomPointer);
    ShowEverywhere(true);
    // The first sample comes with the first tick.
    m_timer->start();
}

void Eyedropper::End() {
    if (IsRunning()) {
        emit ending();
    }
    m_palette->SetMousePointer(PictureBox::kDefaultPointer);
    ShowEverywhere(false);
    m_timer->stop();
}

void Eyedropper::Cancel() {
    // The button is still down; its release finds the pick already ended.
    End();
    emit picked(m_colorBefore);
}

bool Eyedropper::HandleKey(const QKeyEvent& event) {
    if (!IsRunning()) {
        return false;
    }
    QPoint step;
    switch (event.key()) {
    case Qt::Key_Escape:
        Cancel();
        return true;
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        return false;
    }
    // The next tick samples where the cursor has gone.
    QCursor::setPos(QCursor::pos() + step);
    return true;
}

void Eyedropper::Sample() {
    // A pop-up that opened during the drag takes the release with it: end the
    // pick as the release would have.
    if (IsRunning() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        End();
        return;
    }
    if (m_display == nullptr) {
        return;
    }
    // Device pixels: on a scaled screen each one must be reachable, and the
    // magnifier shows them one by one.
    const QPoint cursor = m_display->CursorPosition();
    const QImage square = m_display->Grab(cursor.x() - kSampleOffset, cursor.y() - kSampleOffset,
                                          kSampleSize, kSampleSize);
    m_sample->BitBlt(QPoint(0, 0), square);
    m_magnifier->StretchBlt(QRect(0, 0, kStretchTarget, kStretchTarget), *m_sample,
                            QRect(0, 0, kStretchSource, kStretchSource));
    // Where the display refuses to be read, say so instead of picking black.
    if (!ScreenAccessNotice::Accept(square, *m_display, m_window)) {
        return;
    }
    // An unreadable pixel, all bits set, gives red.
    emit picked(UnpackColorRef(std::int32_t(m_display->Pixel(cursor.x(), cursor.y()))));
}

void Eyedropper::PickFromScreen(int formatIndex) {
    if (m_screenPick == nullptr) {
        m_screenPick = std::make_unique<ScreenPick>();
        connect(m_screenPick.get(), &ScreenPick::picked, this, [this](RgbColor color) {
            emit picked(color);
            // The picker's windows had the keyboard.
            m_window->activateWindow();
        });
        connect(m_screenPick.get(), &ScreenPick::failed, this, &Eyedropper::ShowCaptureFailure);
    }
    m_screenPick->Start(formatIndex);
}

void Eyedropper::EndScreenPick() {
    m_screenPick.reset();
}

void Eyedropper::ShowCaptureFailure(const QString& message) {
    // Not modal: the window stays usable while the message is read.
    auto* box = new QMessageBox(QMessageBox::Warning, Text(UiText::CaptureTitle), message,
                                QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Eyedropper::ShowEverywhere(bool show) {
    // The pressed control keeps the mouse until the release wherever the
    // cursor goes, but over other windows the pointer would be theirs.
    if (show == m_everywhere) {
        return;
    }
    m_everywhere = show;
    if (show) {
        QGuiApplication::setOverrideCursor(m_palette->MouseIcon());
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}
