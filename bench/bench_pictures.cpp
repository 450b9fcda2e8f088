/*
 * Times drawing the palette picture for each of the numbers 101, 102 and 103, and building the
 * eyedropper cursor image.
 */
#include "core/EyedropperCursor.h"
#include "core/PalettePictures.h"

#include <benchmark/benchmark.h>

// Start-up draws one palette picture and the eyedropper cursor.
static void BM_PalettePicture(benchmark::State& state) {
    const int number = int(state.range(0));
    for (auto _ : state) {
        QImage picture = PalettePicture(number);
        // Passing the pixel data keeps the drawing from being dropped as unused.
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PalettePicture)->Arg(101)->Arg(102)->Arg(103);

static void BM_EyedropperCursorImage(benchmark::State& state) {
    for (auto _ : state) {
        QImage cursor = EyedropperCursor::image();
        benchmark::DoNotOptimize(cursor.constBits());
    }
}
BENCHMARK(BM_EyedropperCursorImage);

BENCHMARK_MAIN();
