#!/usr/bin/env bash
# Tintel on Xvfb with its accessibility always on, read over AT-SPI on a
# session bus of the test's own: every focusable control that shows has a
# name, and the value boxes, a slider and the swatch say what they hold.
set -euo pipefail

tintel=${1:?usage: accessibility_e2e.sh path/to/tintel}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=e2e_common.sh
source "$here/e2e_common.sh"

skip_without Xvfb xdotool dbus-run-session
# python3-pyatspi belongs to Debian's own Python, whatever else is on the path.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
fail_without openbox xdpyinfo

start_desktop 1280x1024

write_settings tintelleft=3000 tinteltop=1500 format=0 r=58 g=123 b=213
mkdir -m 0700 "$work/runtime"

# The program and the reader on one bus of their own; the bus, and the
# accessibility bus it starts, end with dbus-run-session.
status=0
env -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  NO_AT_BRIDGE=0 XDG_CONFIG_HOME="$config" HOME="$work" USERPROFILE="$work" \
  XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL= \
  dbus-run-session -- bash -c '
    "$1" >"$2/program.log" 2>&1 &
    program=$!
    "$4" "$3/accessible_names.py" tintel \
      "Hue (hexadecimal)" "Luminance (decimal)" "Red slider, 58" "Current colour, #3A7BD5"
    status=$?
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    exit "$status"
  ' accessibility "$tintel" "$work" "$here" "$python" >"$work/reader.log" 2>&1 || status=$?
cat "$work/reader.log"
[[ $status -eq 0 ]] || fail "the accessibility tree has faults (status $status)"
