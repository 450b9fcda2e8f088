#include "main_window/Forms.h"
#include "bench/GuiBenchmarkMain.h"
#include "core/SavedColors.h"
#include "collections/sColor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Opening the saved colours window on a list of 10,000 colours: the page read,
// built, written and shown, up to the first paint.
void BM_SavedColorsWindow10k(benchmark::State& state) {
    QFile list(SavedColorsFile());
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        state.SkipWithError("cannot write the list");
        return;
    }
    for (int i = 0; i < 10000; ++i) {
        const auto value = quint32(i) * 2654435761u;
        list.write(
            SavedColorLine(RgbColor{quint8(value >> 24), quint8(value >> 16), quint8(value >> 8)})
                .toLatin1() +
            "\r\n");
    }
    list.close();
    for (auto _ : state) {
        sColor& window = Forms::Get<sColor>();
        window.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        Forms::Unload(&window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavedColorsWindow10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
