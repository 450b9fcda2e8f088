#!/usr/bin/env bash
# Tintel on Xvfb, starting on #3A7BD5, driven with xdotool:
#  - Tab through the value boxes changes nothing;
#  - "176" typed into L digit by digit ends where pasting "176" there does;
#  - Ctrl+V of "rgb(12 200 120)" makes #0CC878;
#  - with keys alone: the red slider one step up, copied with Enter on the swatch.
set -euo pipefail

tintel=${1:?usage: keyboard_paste_e2e.sh path/to/tintel}

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

start_on_desktop "$tintel" tintelleft=3000 tinteltop=1500 format=0 r=58 g=123 b=213

# Client-area places: the decimal frame at (104, 0), its H, S and L boxes at
# (120, 16 / 32 / 48) inside, 25 x 13; the swatch as expect_swatch_copies has it.
click_box() { # H, S or L
  local row
  case $1 in H) row=22 ;; S) row=38 ;; L) row=54 ;; esac
  xdotool mousemove --window "$window" 132 "$row" click 1
  sleep 0.2
}

set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard
  sleep 0.2
}

# Ctrl+V with the swatch focused: a click on it gives it the focus.
paste_colour() {
  set_clipboard "$1"
  xdotool mousemove --window "$window" 64 218 click 1
  sleep 0.2
  xdotool key ctrl+v
  sleep 0.3
}

copied_code() {
  set_clipboard ""
  xdotool mousemove --window "$window" 64 218
  xdotool click --repeat 2 --delay 80 1
  local copied="" i
  for ((i = 0; i < 30; i++)); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ -n "$copied" ]] && break
    sleep 0.1
  done
  echo "$copied"
}

step "Tab and Shift+Tab through the boxes"
click_box H
xdotool key --delay 80 Tab Tab Tab Tab Tab shift+Tab shift+Tab Tab Tab Tab
code=$(copied_code)
[[ "$code" == "#3A7BD5" ]] || fail "after Tab the colour is $code, not #3A7BD5"
echo "unchanged: $code"

step "176 typed into L, then pasted there"
click_box L
xdotool key ctrl+a
xdotool type --delay 120 176
sleep 0.3
typed=$(copied_code)
paste_colour "#3A7BD5"
set_clipboard 176
click_box L
xdotool key ctrl+a ctrl+v
sleep 0.3
pasted=$(copied_code)
[[ "$typed" == "$pasted" ]] || fail "typed 176 gives $typed, pasted 176 gives $pasted"
[[ "$typed" != "#3A7BD5" ]] || fail "L = 176 left the colour as it was"
echo "typed and pasted: $typed"

step "Ctrl+V of a CSS colour"
paste_colour "rgb(12 200 120)"
code=$(copied_code)
[[ "$code" == "#0CC878" ]] || fail "after pasting rgb(12 200 120) the colour is $code"
echo "pasted: $code"

step "Keys alone: the red slider, then Enter on the swatch"
paste_colour "#3A7BD5"
# From the swatch along the Tab order: the format box, the code box, the red slider.
xdotool key --delay 80 Tab Tab Tab Right
set_clipboard ""
xdotool key --delay 80 shift+Tab shift+Tab shift+Tab Return
copied=""
for ((i = 0; i < 30; i++)); do
  copied=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ -n "$copied" ]] && break
  sleep 0.1
done
[[ "$copied" == "#3B7BD5" ]] || fail "Right on the red slider and Enter on the swatch copied '$copied'"
echo "copied with keys: $copied"

xdotool key Escape
expect_exit "$program_pid" Esc
