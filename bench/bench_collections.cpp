/*
 * Measures building the saved colours page text from a list of 10,000 colours, each written by
 * SavedColorLine and ended by CRLF as the program writes them.
 */
#include "core/SavedColors.h"
#include "core/SavedColorsPage.h"

#include <benchmark/benchmark.h>

// The saved colours page for a long list: 10,000 colours as the program
// writes them.
static void BM_SavedColorsPage10k(benchmark::State& state) {
    QByteArray list;
    for (int i = 0; i < 10000; ++i) {
        // The product wraps in 32 bits, and its top three bytes become red, green and blue, so i =
        // 0 gives 0, 0, 0.
        const auto value = quint32(i) * 2654435761u;
        list +=
            SavedColorLine(RgbColor{quint8(value >> 24), quint8(value >> 16), quint8(value >> 8)})
                .toLatin1() +
            "\r\n";
    }
    for (auto _ : state) {
        QByteArray page = BuildSavedColorsPageText(list);
        benchmark::DoNotOptimize(page);
    }
    // Throughput is counted as the list's bytes per pass.
    state.SetBytesProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_SavedColorsPage10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
