#!/usr/bin/env bash
# Start-up time (program start to mapped window, median of N runs) and resident
# memory one second after start, for tintel and for a bare Qt 6 window built
# here, side by side in one run under Xvfb + openbox. A second yardstick, the
# bare window with one line edit, shows what Qt's text stack costs any window
# that shows text. `tintel --pick` is timed the same way, to its picker window
# on the 1280x1024 screen.
# Usage: bench/startup.sh [path/to/tintel] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
tintel=${1:-$root/build/release/tintel}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ! -x $tintel ]]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTEL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" -j2 --target tintel >/dev/null
  tintel=$root/build/release/tintel
fi
g++ -O2 -std=c++20 -o "$work/wait_mapped" "$here/startup/wait_mapped.cpp" -lX11
for yardstick in bare_window bare_text_window; do
  g++ -O2 -std=c++20 -fPIC -o "$work/$yardstick" "$here/startup/$yardstick.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)
done

cat > "$work/measure.sh" <<INNER
#!/usr/bin/env bash
set -u
openbox >/dev/null 2>&1 &
sleep 1
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" USERPROFILE="$work/home"
mkdir -p "\$XDG_CONFIG_HOME" "\$HOME"
for i in \$(seq $runs); do
  echo "tintel \$("$work/wait_mapped" Tintel "$tintel")"
  echo "bare \$("$work/wait_mapped" BareQt "$work/bare_window")"
  echo "text \$("$work/wait_mapped" BareQtText "$work/bare_text_window")"
  echo "pick \$("$work/wait_mapped" "Pick from Screen" env LANG=C.UTF-8 LC_ALL= "$tintel" --pick)"
done
INNER
chmod +x "$work/measure.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" > "$work/results.txt"

python3 - "$work/results.txt" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, ms, kb = line.split()
    rows.setdefault(name, []).append((float(ms), int(kb)))
def med(name, i):
    return statistics.median(r[i] for r in rows[name])
t, b, x = med("tintel", 0), med("bare", 0), med("text", 0)
print(f"{'':24}{'tintel':>10}{'bare Qt':>10}{'ratio':>8}{'bare+text':>11}{'ratio':>8}")
print(f"{'start to mapped (ms)':24}{t:>10.1f}{b:>10.1f}{t / b:>8.2f}{x:>11.1f}{t / x:>8.2f}")
tm, bm, xm = (med(name, 1) / 1024 for name in ("tintel", "bare", "text"))
p = med("pick", 0)
print(f"{'--pick to picker (ms)':24}{p:>10.1f}{b:>10.1f}{p / b:>8.2f}{x:>11.1f}{p / x:>8.2f}")
print(f"{'resident after 1 s (MB)':24}{tm:>10.1f}{bm:>10.1f}{tm / bm:>8.2f}{xm:>11.1f}{tm / xm:>8.2f}")
print(f"(median of {len(rows['tintel'])} runs each)")
PY
