#include "main_window/CaptureImage.h"
#include "bench/GuiBenchmarkMain.h"
#include "main_window/ScreenPicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The offscreen platform's one screen, as large as a 4K monitor.
constexpr QSize kScreenSize(3840, 2160);

// Every pixel a colour of its own, as a desktop's pixels would differ.
QImage PatternCapture(QSize size) {
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            line[3 * x] = uchar(x);
            line[3 * x + 1] = uchar(y);
            line[3 * x + 2] = uchar(x ^ y);
        }
    }
    return image;
}

// The painted area, to show that a step repaints a little, not the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 paintedPixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                paintedPixels += qint64(rect.width()) * rect.height();
            }
        }
        return false;
    }
};

// The update request comes by a zero timer (QT_QPA_UPDATE_IDLE_TIME=0), so
// the figure holds the work, not the platform's idle wait before a repaint.
void Repaint() {
    QCoreApplication::processEvents();
}

bool ShowAndWait(ScreenPicker& picker) {
    picker.Show();
    QElapsedTimer waited;
    waited.start();
    for (QWidget* window : picker.Windows()) {
        while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
            if (waited.elapsed() > 5000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    Repaint();
    return true;
}

void PressKey(QWidget* window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// A picker over the 4K screen with a capture of it, shown; nothing, and the
// benchmark skipped, where that cannot be.
std::unique_ptr<ScreenPicker> ShowOnTheScreen(benchmark::State& state) {
    const QImage capture = PatternCapture(kScreenSize);
    const std::optional<CaptureLayout> layout =
        MapCaptureToScreens(capture.size(), CurrentScreenAreas());
    if (!layout || layout->screensSize != kScreenSize) {
        state.SkipWithError("the screen is not 3840 x 2160");
        return nullptr;
    }
    auto picker = std::make_unique<ScreenPicker>(capture, *layout, 0);
    if (!ShowAndWait(*picker)) {
        state.SkipWithError("the picker window was never shown");
        return nullptr;
    }
    return picker;
}

// One arrow step on a 4K screen and the repaint it causes: the panel at its
// old and new place and the marker, the rest of the screen left alone. The
// pick point walks right and back so the panel keeps to one side.
void BM_ArrowStepRepaint(benchmark::State& state) {
    const std::unique_ptr<ScreenPicker> shown = ShowOnTheScreen(state);
    if (!shown) {
        return;
    }
    ScreenPicker& picker = *shown;
    QWidget* window = picker.Windows().front();
    picker.SetPickPoint(QPoint(1800, 1000));
    Repaint();
    PaintCounter counter;
    window->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        PressKey(window, (step / 100) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
        Repaint();
        ++step;
    }
    window->removeEventFilter(&counter);
    const double steps = double(state.iterations());
    state.counters["paints_per_step"] = benchmark::Counter(counter.paints / steps);
    state.counters["painted_pixels_per_step"] = benchmark::Counter(counter.paintedPixels / steps);
}
BENCHMARK(BM_ArrowStepRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole 4K window drawn from the 24-bit capture: what showing the picker
// costs once.
void BM_WholeScreenRepaint(benchmark::State& state) {
    const std::unique_ptr<ScreenPicker> picker = ShowOnTheScreen(state);
    if (!picker) {
        return;
    }
    QWidget* window = picker->Windows().front();
    for (auto _ : state) {
        window->repaint();
    }
}
BENCHMARK(BM_WholeScreenRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The memory a capture of two 8K screens takes while the picker shows it and
// steps about: three bytes a pixel for the capture, and nothing more of its
// size. The one offscreen screen shows the first 8K screen's part, scaled.
void BM_TwoEightKScreensMemory(benchmark::State& state) {
    const QSize eightK(7680, 4320);
    const std::vector<ScreenArea> screens{ScreenArea{QRect(QPoint(0, 0), eightK), 1.0},
                                          ScreenArea{QRect(QPoint(7680, 0), eightK), 1.0}};
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        QImage capture = PatternCapture(QSize(2 * eightK.width(), eightK.height()));
        const qint64 withCapture = ResidentBytes();
        const std::optional<CaptureLayout> layout = MapCaptureToScreens(capture.size(), screens);
        ScreenPicker picker(std::move(capture), *layout, 0);
        if (!ShowAndWait(picker)) {
            state.SkipWithError("the picker window was never shown");
            return;
        }
        QWidget* window = picker.Windows().front();
        for (int i = 0; i < 50; ++i) {
            PressKey(window, Qt::Key_Right);
            Repaint();
        }
        picker.ColorAtPickPoint();
        const qint64 shown = ResidentBytes();
        const double pixels = 2.0 * eightK.width() * eightK.height();
        const double mebibyte = 1024.0 * 1024.0;
        state.counters["capture_MiB"] = (withCapture - before) / mebibyte;
        state.counters["capture_bytes_per_pixel"] = (withCapture - before) / pixels;
        state.counters["picker_extra_MiB"] = (shown - withCapture) / mebibyte;
        state.counters["window_buffer_MiB"] =
            double(window->width()) * window->height() * 4 / mebibyte;
    }
}
BENCHMARK(BM_TwoEightKScreensMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

qint64 PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Writes a PNG of two 8K screens in a child process, so that the picture it
// is made from never counts towards this process's peak.
bool WriteTwoEightKPng(const QString& path, QSize size) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(PatternCapture(size).save(path, "PNG", 0) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Reading the portal's screenshot of two 8K screens: the peak memory above
// what the process held before, per captured pixel. Run it in a process of
// its own (--benchmark_filter): the peak counts from the process's start.
void BM_LoadTwoEightKCapture(benchmark::State& state) {
    const QSize size(2 * 7680, 4320);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.png"));
    if (!WriteTwoEightKPng(path, size)) {
        state.SkipWithError("the PNG could not be written");
        return;
    }
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        const QImage capture = LoadCaptureImage(path);
        const qint64 peak = PeakResidentBytes();
        if (capture.size() != size) {
            state.SkipWithError("the PNG did not load");
            return;
        }
        const double pixels = double(size.width()) * size.height();
        state.counters["peak_extra_bytes_per_pixel"] = double(peak - before) / pixels;
        state.counters["peak_extra_MiB"] = double(peak - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_LoadTwoEightKCapture)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir configDir;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // The offscreen platform makes a screen of another size only from a
        // configuration file.
        const QString path = configDir.filePath(QStringLiteral("screens.json"));
        QFile config(path);
        if (!config.open(QIODevice::WriteOnly)) {
            return 1;
        }
        config.write(QStringLiteral(R"({"screens": [{"name": "4K", "x": 0, "y": 0,
            "width": %1, "height": %2, "dpr": 1}]})")
                         .arg(kScreenSize.width())
                         .arg(kScreenSize.height())
                         .toUtf8());
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }
    return RunGuiBenchmarks(argc, argv);
}
