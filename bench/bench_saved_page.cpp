#include "bench/GuiBenchmarkMain.h"
#include "collections/SavedColorsCommands.h"
#include "collections/sColor.h"
#include "core/ColorModel.h"
#include "core/SavedColors.h"
#include "main_window/Forms.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

namespace {

QByteArray ListOf(int colours) {
    QByteArray list;
    for (int i = 0; i < colours; ++i) {
        const auto value = quint32(i) * 2654435761u;
        list += SavedColorLine(RgbColor{quint8(value >> 24), quint8(value >> 16), quint8(value >> 8)})
                    .toLatin1() +
                "\r\n";
    }
    return list;
}

bool WriteList(const QByteArray& list) {
    QFile file(SavedColorsFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(list) == list.size();
}

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

sColor& OpenAndShow() {
    sColor& window = Forms::Get<sColor>();
    window.show();
    QCoreApplication::processEvents();
    return window;
}

void Close(sColor& window) {
    Forms::Unload(&window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening the saved colours window on a list of N colours: the page read, built,
// written and shown, up to the first paint. The targets compare N = 10,000 with 10.
void BM_SavedColorsWindowOpen(benchmark::State& state) {
    if (!WriteList(ListOf(int(state.range(0))))) {
        state.SkipWithError("cannot write the list");
        return;
    }
    Close(OpenAndShow()); // fonts and caches, once
    for (auto _ : state) {
        sColor& window = OpenAndShow();
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavedColorsWindowOpen)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the open window of N colours holds in memory: the resident size with it
// open less the size before, after a first opening has loaded fonts and caches.
void BM_SavedColorsWindowMemory(benchmark::State& state) {
    if (!WriteList(ListOf(int(state.range(0))))) {
        state.SkipWithError("cannot write the list");
        return;
    }
    Close(OpenAndShow());
    double grown = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        sColor& window = OpenAndShow();
        grown = ResidentMegabytes() - before;
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
    state.counters["window_MB"] = grown;
}
BENCHMARK(BM_SavedColorsWindowMemory)
    ->Arg(10)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A click on a delete mark in the window of 10,000 colours, up to the reloaded
// window's first paint.
void BM_SavedColorsDeleteOne10k(benchmark::State& state) {
    const QByteArray list = ListOf(10000);
    const QString target = QString::fromLatin1(list.mid(5000 * 9, 7));
    if (!WriteList(list)) {
        state.SkipWithError("cannot write the list");
        return;
    }
    OpenAndShow();
    for (auto _ : state) {
        DeleteSavedColor(target);
        QCoreApplication::processEvents();
        state.PauseTiming();
        WriteList(list);
        state.ResumeTiming();
    }
    Close(Forms::Get<sColor>());
}
BENCHMARK(BM_SavedColorsDeleteOne10k)->Unit(benchmark::kMillisecond);

// Save Current with the window of 10,000 colours open, up to the reloaded
// window's first paint.
void BM_SaveCurrentWindowOpen10k(benchmark::State& state) {
    const QByteArray list = ListOf(10000);
    if (!WriteList(list)) {
        state.SkipWithError("cannot write the list");
        return;
    }
    OpenAndShow();
    for (auto _ : state) {
        CurrentColor = RgbColor{1, 2, 3}; // not in the list
        SaveCurrentColor();
        QCoreApplication::processEvents();
        state.PauseTiming();
        WriteList(list);
        state.ResumeTiming();
    }
    Close(Forms::Get<sColor>());
}
BENCHMARK(BM_SaveCurrentWindowOpen10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The open of 10 colours and of 10,000 are compared: their repetitions take
    // turns, so that both meet the same machine, unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    return RunGuiBenchmarks(count, args.data());
}
