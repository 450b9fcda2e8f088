#include "Forms.h"
#include "SavedColors.h"
#include "sColor.h"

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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    // Never the user's own list, settings or page directory.
    QTemporaryDir home;
    qputenv("USERPROFILE", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_RUNTIME_DIR");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (Forms::Count() > 0) {
        Forms::Unload(Forms::Item(Forms::Count() - 1));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
