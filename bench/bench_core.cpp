/*
 * Times the core's full colour refresh through doIt, and the luminance bar computation on its own,
 * each with its result kept from being optimised away.
 */
#include "core/CodeFormats.h"
#include "core/MainView.h"

#include <benchmark/benchmark.h>

// The whole core refresh: twelve boxes, markers, 241 bar colours, code text.
static void BM_CoreRefresh(benchmark::State& state) {
    MainView view;
    view.Combo1ListIndex = 0;
    HlsColor hls;
    quint8 step = 0;
    for (auto _ : state) {
        // step is a quint8, so it wraps after 255 and the colours repeat every 256 iterations;
        // step * 3 is cut to 8 bits.
        doIt(view, RgbColor{step, quint8(255 - step), quint8(step * 3)}, hls);
        benchmark::DoNotOptimize(view);
        ++step;
    }
}
BENCHMARK(BM_CoreRefresh);

static void BM_LuminanceBar(benchmark::State& state) {
    for (auto _ : state) {
        auto bar = ComputeLuminanceBar(u"140", u"157");
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_LuminanceBar);

BENCHMARK_MAIN();
