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

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

skip_without Xvfb xdotool
fail_without openbox xclip xmessage xdpyinfo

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

start_desktop 1280x1024

# The window to pick from: nothing in it but its background colour.
start_logged xmessage xmessage -title 'eyedropper target' -geometry 240x160+800+500 -buttons '' \
  -bg "$target_colour" -fg "$target_colour" -bd "$target_colour" ' '
wait_for 10 xdotool search --onlyvisible --name '^eyedropper target$' ||
  fail "no target window appeared"
target=$(xdotool search --onlyvisible --name '^eyedropper target$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$target" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
target_x=$((X + WIDTH / 2))
target_y=$((Y + HEIGHT / 2))

# Placed away from the screen's left and bottom edges: the magnifier opens below.
write_settings tintelleft=3000 tinteltop=1500 format=0 palette=103

start_main_window "$tintel"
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

expect_swatch_copies "$window" "$expected_code"

xdotool key Escape
expect_exit "$program_pid" Esc

expect_settings "$config/Zelmo.ini" r=30 g=144 b=200
echo "stored: the picked colour"
