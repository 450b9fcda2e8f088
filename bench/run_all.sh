#!/usr/bin/env bash
# Builds the release tree, runs the Google Benchmarks (median of repetitions)
# and the start-up comparison (bench/startup.sh), and prints one table of each
# figure against its target.
# Usage: bench/run_all.sh [build directory]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-${TINTEL_BENCH_BUILD:-$root/build/release}}
repetitions=${TINTEL_BENCH_REPETITIONS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTEL_BUILD_TESTS=OFF -DTINTEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target tintel bench_core bench_main_window bench_collections \
  bench_saved_page bench_screen_picker >/dev/null

# Each benchmark as JSON; benchmarks that fix their own repetitions keep them,
# and runs_of_this=N before a call sets another number for that one.
run_benchmark() {
  local name=$1 binary=$2 filter=$3
  shift 3
  "$@" "$build/bench/$binary" --benchmark_filter="$filter" \
    --benchmark_repetitions="${runs_of_this:-$repetitions}" --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$work/$name.json" \
    --benchmark_out_format=json >/dev/null 2>"$work/$name.err" ||
    { cat "$work/$name.err" >&2; return 1; }
}
echo "running the benchmarks ..."
run_benchmark core bench_core '^BM_CoreRefresh$'
run_benchmark main_window bench_main_window '^BM_(DoItAndRepaint|EyedropperTick|EyedropperTickAndRepaint)(/|$)'
# Once more on an X server (Xvfb), where the screen copy and the repaint go
# through the X protocol; Xvfb itself runs on the same cores.
run_benchmark x11 bench_main_window '^BM_(DoItAndRepaint|EyedropperTick|EyedropperTickAndRepaint)(/|$)' \
  env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
run_benchmark collections bench_collections '^BM_SavedColorsPage10k$'
runs_of_this=15 run_benchmark saved_window bench_saved_page \
  '^BM_(SavedColorsWindowOpen|SavedColorsDeleteOne10k|SaveCurrentWindowOpen10k)(/|$)'
runs_of_this=1 run_benchmark saved_memory bench_saved_page '^BM_SavedColorsWindowMemory/'
run_benchmark picker bench_screen_picker '^BM_(ArrowStepRepaint|WholeScreenRepaint)(/|$)'
# In a process of its own: its figure is the process's peak memory.
runs_of_this=1 run_benchmark picker_memory bench_screen_picker '^BM_LoadTwoEightKCapture(/|$)'
echo "running the start-up comparison ..."
"$here/startup.sh" "$build/tintel" 10 >"$work/startup.txt"

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def median(file, name):
    path = os.path.join(work, file + ".json")
    try:
        benchmarks = json.load(open(path))["benchmarks"]
    except (OSError, ValueError, KeyError):
        return None
    # "BM_X/repeats:5" is BM_X with repetitions fixed in its source.
    runs = [b for b in benchmarks if b.get("run_name", b["name"]).split("/")[0] == name]
    chosen = [b for b in runs if b.get("aggregate_name") == "median"] or runs
    if not chosen:
        return None
    return chosen[0]["real_time"] * units[chosen[0]["time_unit"]]

def time_text(seconds):
    if seconds is None:
        return "not run"
    if seconds < 1e-3:
        return f"{seconds * 1e6:.2f} µs"
    return f"{seconds * 1e3:.2f} ms"

start = {}
for line in open(os.path.join(work, "startup.txt")):
    if line.startswith("start to mapped"):
        t, b, r, x, rx = line.split()[-5:]
        start = {"tintel": float(t), "bare": float(b), "ratio": float(r), "text": float(x),
                 "text_ratio": float(rx)}
    if line.startswith("--pick to picker"):
        start["pick"] = float(line.split()[-5])
    if line.startswith("resident after"):
        start["memory"] = float(line.split()[-5])
        start["bare_memory"] = float(line.split()[-4])

rows = []
def timed(label, file, name, target, target_text):
    value = median(file, name)
    ok = value is not None and value <= target
    rows.append((label, time_text(value), target_text, "met" if ok else "MISSED"))

timed("core refresh", "core", "BM_CoreRefresh", 5e-6, "≤ 5 µs")
timed("doIt with repaint (offscreen)", "main_window", "BM_DoItAndRepaint", 0.5e-3, "≤ 0.5 ms")
timed("doIt with repaint (Xvfb)", "x11", "BM_DoItAndRepaint", 0.5e-3, "≤ 0.5 ms")
timed("eyedropper tick (offscreen)", "main_window", "BM_EyedropperTick", 1e-3, "≤ 1 ms")
timed("eyedropper tick with repaint (offscreen)", "main_window", "BM_EyedropperTickAndRepaint",
      1e-3, "≤ 1 ms")
timed("eyedropper tick (Xvfb)", "x11", "BM_EyedropperTick", 1e-3, "≤ 1 ms")
timed("eyedropper tick with repaint (Xvfb)", "x11", "BM_EyedropperTickAndRepaint", 1e-3, "≤ 1 ms")
timed("saved page of 10,000: build", "collections", "BM_SavedColorsPage10k", 20e-3, "≤ 20 ms")
timed("frozen picker: one arrow step's repaint (4K, offscreen)", "picker",
      "BM_ArrowStepRepaint", 2e-3, "≤ 2 ms")
value = median("picker", "BM_WholeScreenRepaint")
rows.append(("frozen picker: whole 4K window drawn", time_text(value), "no target", "-"))
def counter(file, name, key):
    try:
        benchmarks = json.load(open(os.path.join(work, file + ".json")))["benchmarks"]
    except (OSError, ValueError, KeyError):
        return None
    for b in benchmarks:
        if b.get("run_name", b["name"]).split("/")[0] == name and key in b:
            return b[key]
    return None
per_pixel = counter("picker_memory", "BM_LoadTwoEightKCapture", "peak_extra_bytes_per_pixel")
rows.append(("portal screenshot of two 8K screens read: peak extra memory",
             "not run" if per_pixel is None else f"{per_pixel:.2f} bytes a pixel",
             "about 3 bytes a pixel",
             "met" if per_pixel is not None and per_pixel <= 3.2 else "MISSED"))
def run_named(file, run_name):
    try:
        benchmarks = json.load(open(os.path.join(work, file + ".json")))["benchmarks"]
    except (OSError, ValueError, KeyError):
        return []
    return [b for b in benchmarks if b.get("run_name", b["name"]) == run_name]

def median_named(file, run_name):
    runs = run_named(file, run_name)
    chosen = [b for b in runs if b.get("aggregate_name") == "median"] or runs
    return chosen[0]["real_time"] * units[chosen[0]["time_unit"]] if chosen else None

open10 = median_named("saved_window", "BM_SavedColorsWindowOpen/10")
open10k = median_named("saved_window", "BM_SavedColorsWindowOpen/10000")
rows.append(("saved colours window: open and show, 10 colours", time_text(open10), "-", "-"))
ratio = open10k / open10 if open10 and open10k else None
rows.append(("saved colours window: open and show, 10,000 colours",
             time_text(open10k) + ("" if ratio is None else f" (×{ratio:.2f})"),
             "≤ 1.5 × 10 colours", "met" if ratio is not None and ratio <= 1.5 else "MISSED"))
memory = {n: [b.get("window_MB") for b in run_named("saved_memory", f"BM_SavedColorsWindowMemory/{n}")]
          for n in (10, 10000)}
if memory[10] and memory[10000]:
    extra = memory[10000][0] - memory[10][0]
    rows.append(("saved colours window: memory, 10,000 colours",
                 f"{memory[10000][0]:.1f} MB vs {memory[10][0]:.1f} MB for 10",
                 "≤ 10 colours' + 15 MB", "met" if extra <= 15 else "MISSED"))
timed("saved colours window of 10,000: delete one and show", "saved_window",
      "BM_SavedColorsDeleteOne10k", 50e-3, "≤ 50 ms")
timed("saved colours window of 10,000: Save Current and show", "saved_window",
      "BM_SaveCurrentWindowOpen10k", 50e-3, "≤ 50 ms")
if start:
    ok = start["ratio"] <= 1.3
    rows.append(("start to mapped window",
                 f"{start['tintel']:.1f} ms vs bare Qt {start['bare']:.1f} ms (×{start['ratio']:.2f})",
                 "≤ 1.3 × bare Qt", "met" if ok else "MISSED"))
    rows.append(("  the same, vs bare Qt with one line edit",
                 f"{start['text']:.1f} ms (×{start['text_ratio']:.2f})", "-", "-"))
    if "pick" in start:
        ok = start["pick"] <= 80
        rows.append(("tintel --pick to its picker (1280×1024)",
                     f"{start['pick']:.1f} ms vs bare Qt {start['bare']:.1f} ms",
                     "≤ 80 ms", "met" if ok else "MISSED"))
    ok = start["memory"] <= 32
    rows.append(("resident memory after 1 s",
                 f"{start['memory']:.1f} MB (bare Qt {start['bare_memory']:.1f} MB)",
                 "≤ 32 MB", "met" if ok else "MISSED"))

widths = [max(len(r[i]) for r in rows + [("figure", "measured", "target", "")]) for i in range(4)]
header = ("figure", "measured (median)", "target", "")
widths = [max(w, len(h)) for w, h in zip(widths, header)]
line = "  ".join(h.ljust(w) for h, w in zip(header, widths))
print()
print(line)
print("-" * len(line))
for r in rows:
    print("  ".join(c.ljust(w) for c, w in zip(r, widths)))
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
