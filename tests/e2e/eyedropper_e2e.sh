#!/usr/bin/env bash
# Starts tintel under Xvfb and openbox beside a window of one colour, presses on
# the palette picture, drags onto that window and releases there; the window
# must have grown for the magnifier while the button was down and be compact
# again after the release. A double click on the swatch must then copy that
# colour's code, and Esc store it.
# With TINTEL_E2E_SHOTS set to a directory, screenshots of the drag go there.
set -euo pipefail

tintel=${1:?usage: eyedropper_e2e.sh path/to/tintel}
target_colour='#1E90C8'
expected_code='#1E90C8'
shots=${TINTEL_E2E_SHOTS:-}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
for tool in openbox xclip xmessage; do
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

# The client area's size of a window, as "width x height".
client_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

# Waits for the window to have that client size.
wait_for_size() {
  local size=""
  for ((i = 0; i < 30; i++)); do
    size=$(client_size "$1")
    [[ "$size" == "$2" ]] && return 0
    sleep 0.1
  done
  fail "$3: the window is $size, expected $2"
}

screenshot() {
  if [[ -n "$shots" ]] && command -v import >/dev/null; then
    mkdir -p "$shots"
    import -window root "$shots/$1.png"
  fi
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
wait_for 100 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  sleep 1

# The window to pick from: nothing in it but its background colour.
xmessage -title 'eyedropper target' -geometry 240x160+800+500 -buttons '' \
  -bg "$target_colour" -fg "$target_colour" -bd "$target_colour" ' ' \
  >"$work/xmessage.log" 2>&1 &
pids+=($!)
wait_for 100 xdotool search --onlyvisible --name '^eyedropper target$' ||
  fail "no target window appeared"
target=$(xdotool search --onlyvisible --name '^eyedropper target$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$target" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
target_x=$((X + WIDTH / 2))
target_y=$((Y + HEIGHT / 2))

# Placed away from the screen's left and bottom edges: the magnifier opens below.
config="$work/config"
mkdir -p "$config"
cat >"$config/Zelmo.ini" <<'INI'
[window]
tintelleft=3000
tinteltop=1500
format=0
palette=103
INI

XDG_CONFIG_HOME="$config" HOME="$work" QT_QPA_PLATFORM=xcb "$tintel" >"$work/tintel.log" 2>&1 &
tintel_pid=$!
pids+=("$tintel_pid")

wait_for 200 xdotool search --onlyvisible --name '^Tintel$' || fail "no Tintel window appeared"
window=$(xdotool search --onlyvisible --name '^Tintel$' | head -n1)
sleep 0.5
wait_for_size "$window" 239x270 "at start"

# The palette picture's middle, in the client area: frame (128, 168) + picture (8, 13).
xdotool mousemove --window "$window" 181 218
sleep 0.2
xdotool mousedown 1
wait_for_size "$window" 239x403 "with the button down"
# Over to the other window in steps, as a hand would.
eval "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=')"
for step in 1 2 3; do
  xdotool mousemove --sync $((X + (target_x - X) * step / 4)) $((Y + (target_y - Y) * step / 4))
  sleep 0.05
done
xdotool mousemove --sync "$target_x" "$target_y"
sleep 0.5
screenshot eyedropper-drag
xdotool mouseup 1
# The release comes to the palette picture though the cursor is over the other window.
wait_for_size "$window" 239x270 "after the release"
screenshot eyedropper-released
echo "window grown while picking and compact after the release"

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
for line in r=30 g=144 b=200; do
  grep -qx "$line" "$settings" || { cat "$settings"; fail "settings lack $line"; }
done
echo "stored: the picked colour"
