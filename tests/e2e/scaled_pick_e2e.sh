#!/usr/bin/env bash
# Tintel at Qt's scale factor 2 beside a checkerboard of single screen pixels:
# a drag from the palette picture onto a black pixel must pick #000000, and
# onto its white neighbour #FFFFFF. A logical position reaches only every
# second screen pixel there, always of the same colour on such a board.
# With TINTEL_E2E_SHOTS set to a directory, a screenshot of the drag goes there.
set -euo pipefail

tintel=${1:?usage: scaled_pick_e2e.sh path/to/tintel path/to/checker_window}
checker=${2:?usage: scaled_pick_e2e.sh path/to/tintel path/to/checker_window}
shots=${TINTEL_E2E_SHOTS:-}
scale=2

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

skip_without Xvfb xdotool
fail_without openbox xclip xdpyinfo

start_desktop 1280x1024

start_logged checker env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$checker" 1050 850 200 150
wait_for 10 xdotool search --onlyvisible --name '^checkerboard$' || fail "no checkerboard appeared"
board=$(xdotool search --onlyvisible --name '^checkerboard$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$board" | grep -E '^(X|Y)=')"
board_x=$X
board_y=$Y

write_settings tintelleft=1500 tinteltop=1500 format=0 palette=103

export QT_SCALE_FACTOR=$scale
start_program "$tintel" "$config"
unset QT_SCALE_FACTOR
wait_for_main_window
sleep 0.5

# pick_at <column> <row> <expected code>: drag from the palette picture to that
# pixel of the board, release, copy from the swatch.
pick_at() {
  # The palette picture's middle and the swatch's, in device pixels of the
  # client area: the logical (181, 218) and (64, 218) times the scale.
  xdotool mousemove --window "$window" $((181 * scale)) $((218 * scale))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove --sync $((board_x + $1 + 7)) $((board_y + $2 + 5))
  xdotool mousemove --sync $((board_x + $1)) $((board_y + $2))
  sleep 0.5
  if [[ -n "$shots" ]] && command -v import >/dev/null; then
    mkdir -p "$shots"
    import -window root "$shots/scaled-pick-$1-$2.png"
  fi
  xdotool mouseup 1
  sleep 0.3
  printf '' | xclip -selection clipboard
  xdotool mousemove --window "$window" $((64 * scale)) $((218 * scale))
  xdotool click --repeat 2 --delay 80 1
  local copied="" i
  for ((i = 0; i < 50; i++)); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ "$copied" == "$3" ]] && break
    sleep 0.1
  done
  [[ "$copied" == "$3" ]] || fail "pixel ($1, $2) of the board gave '$copied', expected '$3'"
  echo "pixel ($1, $2): $copied"
}

# Odd positions too: a logical pixel covers (2k, 2k+1) and reaches only 2k.
pick_at 41 31 '#000000'
pick_at 42 31 '#FFFFFF'
pick_at 40 30 '#000000'
pick_at 41 30 '#FFFFFF'

xdotool key Escape
expect_exit "$program_pid" Esc
