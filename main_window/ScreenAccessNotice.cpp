/*
 * Decides whether an empty or black eyedropper grab means the display refuses to let the program
 * read the screen, and tells the user once per run. Accept passes any grab that has a coloured
 * pixel, and any grab on a platform where refusal cannot happen. Otherwise it probes the program's
 * own window once and keeps that verdict in file-scope state until Reset. The notice goes to a
 * presenter set by tests, or else to a non-modal message box. ReadingMayBeRefused likewise uses a
 * fixed test answer before it asks the platform.
 */
#include "main_window/ScreenAccessNotice.h"

#include "core/Language.h"
#include "main_window/SessionFacts.h"
#include "core/Program.h"
#include "main_window/ScreenReader.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace {

// Unknown until the first probe; after that the result holds for the whole run.
enum class Verdict { Unknown, Readable, Refused };

Verdict g_verdict = Verdict::Unknown;
bool g_noticeShown = false;
ScreenAccessNotice::Presenter g_presenter;
std::optional<bool> g_mayBeRefused;

// Alpha is masked off, so transparent black and opaque black both count as black; the first pixel
// with any nonzero RGB channel ends the scan. A null or zero-sized image counts as empty.
bool IsEmptyOrBlack(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return true;
    }
    // Converting to RGB32 lets every source format be read as one 32-bit QRgb per pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Our own window is drawn in the button face colour with text on it, so a
// display that lets us read gives something other than black there.
Verdict ProbeWindow(ScreenReader& reader, const QWidget* window) {
    // With no window there is nothing to prove that reading works, so the answer is refused.
    if (window == nullptr) {
        return Verdict::Refused;
    }
    // The window's logical rectangle in global coordinates; after clipping, it is turned into
    // device pixels because the reader takes device coordinates.
    QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Parts beyond the display may come back empty even where reading works.
    if (const QScreen* screen = window->screen()) {
        area = area.intersected(screen->geometry());
    }
    // A window wholly off its screen cannot be probed.
    if (area.isEmpty()) {
        return Verdict::Refused;
    }
    const QRect device = LogicalToDevice(area);
    const QImage image = reader.Grab(device.x(), device.y(), device.width(), device.height());
    return IsEmptyOrBlack(image) ? Verdict::Refused : Verdict::Readable;
}

void ShowMessageBox(QWidget* owner, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    // Nobody keeps the pointer, so the box frees itself when the user closes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void ShowOnce(const QWidget* window) {
    if (g_noticeShown) {
        return;
    }
    // Set before presenting, so a presenter that leads back into Accept cannot show a second
    // notice.
    g_noticeShown = true;
    // The presenter takes a non-const owner; the window is only used as the box's parent.
    auto* owner = const_cast<QWidget*>(window);
    const ScreenAccessNotice::Presenter present =
        g_presenter ? g_presenter : ScreenAccessNotice::Presenter(ShowMessageBox);
    present(owner, ScreenAccessNotice::Title(), ScreenAccessNotice::Text(UseEnglish));
}

} // namespace

bool ScreenAccessNotice::Accept(const QImage& grab, ScreenReader& reader, const QWidget* window) {
    // The cheap pixel test runs first, so a grab with colour never triggers a probe or a platform
    // query.
    if (!IsEmptyOrBlack(grab) || !ReadingMayBeRefused()) {
        return true;
    }
    if (g_verdict == Verdict::Unknown) {
        g_verdict = ProbeWindow(reader, window);
    }
    // A readable window means the black grab is real black on screen, and it is accepted.
    if (g_verdict == Verdict::Readable) {
        return true;
    }
    ShowOnce(window);
    return false;
}

bool ScreenAccessNotice::ReadingMayBeRefused() {
    // A test's fixed answer wins over the platform.
    if (g_mayBeRefused) {
        return *g_mayBeRefused;
    }
    const QString platform = QGuiApplication::platformName();
    // startsWith also covers platform names that have a suffix after "wayland".
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
    // xcb inside a Wayland session is XWayland, where grabs may come back black.
    return platform == QLatin1String("xcb") && IsWaylandSession(CurrentSessionFacts(0, nullptr));
}

QString ScreenAccessNotice::Title() {
    return QString::fromLatin1(kProgramTitle);
}

QString ScreenAccessNotice::Text(bool english) {
    if (english) {
        return QStringLiteral(
            "Tintel cannot read the screen.\n\n"
            "The display server refused to give the screen's pixels, so the eyedropper keeps "
            "the current colour instead of picking black.\n\n"
            "On a Wayland session, programs can read the screen only through XWayland, and "
            "only where the compositor allows it. To pick colours anywhere on the screen, log "
            "in to an X11 session.");
    }
    return QStringLiteral(
        "Tintel не может прочитать экран.\n\n"
        "Сервер дисплея не дал прочитать пиксели экрана, поэтому пипетка оставляет текущий "
        "цвет, а не выбирает чёрный.\n\n"
        "В сеансе Wayland программы могут читать экран только через XWayland и только там, "
        "где это разрешает композитор. Чтобы выбирать цвета в любом месте экрана, войдите в "
        "сеанс X11.");
}

void ScreenAccessNotice::SetPresenter(Presenter presenter) {
    g_presenter = std::move(presenter);
}

void ScreenAccessNotice::SetReadingMayBeRefused(std::optional<bool> mayBeRefused) {
    g_mayBeRefused = mayBeRefused;
}

// The presenter and the test answer to ReadingMayBeRefused are not cleared here.
void ScreenAccessNotice::Reset() {
    g_verdict = Verdict::Unknown;
    g_noticeShown = false;
}
