#!/usr/bin/env bash
# Starts tintel under Xvfb and openbox with stored colour 18, 52, 86 and the VB
# format, double-clicks the swatch, reads the clipboard, closes the window with
# Esc and checks that the settings file holds the colour and the format.
set -euo pipefail

tintel=${1:?usage: copy_and_close.sh path/to/tintel}
expected_code='&H563412&'

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
for tool in openbox xclip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [[ -s "$work/tintel.log" ]]; then
    echo "--- tintel's output:"
    tail -n 40 "$work/tintel.log"
  fi
  exit 1
}

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    if "$@" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A display of our own: Xvfb picks a free number and tells it on fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# openbox has taken over once the root window names it.
wait_for 100 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  sleep 1

config="$work/config"
mkdir -p "$config"
cat >"$config/Zelmo.ini" <<'INI'
[window]
r=18
g=52
b=86
format=1
INI

XDG_CONFIG_HOME="$config" HOME="$work" QT_QPA_PLATFORM=xcb "$tintel" >"$work/tintel.log" 2>&1 &
tintel_pid=$!
pids+=("$tintel_pid")

wait_for 200 xdotool search --onlyvisible --name '^Tintel$' || fail "no Tintel window appeared"
window=$(xdotool search --onlyvisible --name '^Tintel$' | head -n1)
sleep 0.5

# The swatch's middle, in the client area: frame (8, 168) + swatch (11, 16) + half its size.
xdotool mousemove --window "$window" 64 218
xdotool click --repeat 2 --delay 80 1
copied=""
for ((i = 0; i < 50; i++)); do
  copied=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ "$copied" == "$expected_code" ]] && break
  sleep 0.1
done
[[ "$copied" == "$expected_code" ]] || fail "clipboard holds '$copied', expected '$expected_code'"
echo "clipboard: $copied"

xdotool key Escape
for ((i = 0; i < 100; i++)); do
  kill -0 "$tintel_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$tintel_pid" 2>/dev/null; then
  fail "tintel still runs after Esc"
fi
status=0
wait "$tintel_pid" || status=$?
[[ $status -eq 0 ]] || fail "tintel exited with $status"

settings="$config/Zelmo.ini"
for line in r=18 g=52 b=86 format=1; do
  grep -qx "$line" "$settings" || { cat "$settings"; fail "settings lack $line"; }
done
grep -q '^tintelleft=' "$settings" || fail "settings lack the window's left"
grep -q '^tinteltop=' "$settings" || fail "settings lack the window's top"
echo "stored: r, g, b, format and the position"
