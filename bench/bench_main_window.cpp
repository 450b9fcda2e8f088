#include "main_window/Forms.h"
#include "bench/GuiBenchmarkMain.h"
#include "main_window/PictureBox.h"
#include "main_window/frmDIruro.h"
#include "tests/support/MainWindowControls.h"

#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Counts the main window's paints, to show that each refresh did repaint.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Lets the event loop deliver the repaint the refresh asked for. The update
// request comes by a zero timer here (QT_QPA_UPDATE_IDLE_TIME=0), so the
// figure holds the work, not the platform's idle wait before a repaint.
void Repaint() {
    QCoreApplication::processEvents();
}

// One full refresh of the shown window and the repaint it causes: the
// boxes, sliders, swatch and the 241 lines of the luminance bar.
void BM_DoItAndRepaint(benchmark::State& state) {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.show();
    Repaint();
    PaintCounter counter;
    form.installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        // A new colour each time, so that every box and the bar change.
        CurrentColor = RgbColor{quint8(step), quint8(255 - step), quint8(step * 7)};
        form.doIt();
        Repaint();
        ++step;
    }
    form.removeEventFilter(&counter);
    state.counters["paints_per_refresh"] =
        benchmark::Counter(double(counter.paints) / double(state.iterations()));
}
BENCHMARK(BM_DoItAndRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A drag along the luminance bar: its own refresh and repaint.
void BM_LuminanceDragAndRepaint(benchmark::State& state) {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.show();
    Repaint();
    CurrentColor = RgbColor{18, 52, 86};
    form.doIt();
    int y = 0;
    for (auto _ : state) {
        form.Label2_MouseMove(1, 0, 0, double(y % 2401));
        Repaint();
        y += 15;
    }
}
BENCHMARK(BM_LuminanceDragAndRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One eyedropper sample: the cursor's position, the 20 x 20 screen copy, the
// stretch into the magnifier, the pixel read and the refresh. The cursor walks
// along the palette picture's top row, so every tick picks a new colour, as a
// hand moving over the screen does; moving it is part of the loop.
void EyedropperTicks(benchmark::State& state, bool repaint) {
    frmDIruro& form = Forms::Get<frmDIruro>();
    form.show();
    Repaint();
    const QPoint palette = Controls(form).PicClr[0]->mapToGlobal(QPoint(0, 0));
    int column = 0;
    for (auto _ : state) {
        QCursor::setPos(palette + QPoint(column, 0));
        form.Timer1_Timer();
        if (repaint) {
            Repaint();
        }
        column = (column + 1) % 90;
    }
}

void BM_EyedropperTick(benchmark::State& state) {
    EyedropperTicks(state, false);
}
BENCHMARK(BM_EyedropperTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with the repaint each tick causes.
void BM_EyedropperTickAndRepaint(benchmark::State& state) {
    EyedropperTicks(state, true);
}
BENCHMARK(BM_EyedropperTickAndRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
