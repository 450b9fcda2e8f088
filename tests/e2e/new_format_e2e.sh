#!/usr/bin/env bash
# Starts tintel under Xvfb and openbox with stored colour 18, 52, 86 in the
# HTML format, chooses CSS oklch() in the format box with the mouse and the
# keyboard, double-clicks the swatch and reads the clipboard; closes with Esc
# and checks that the new format's list position was stored.
set -euo pipefail

tintel=${1:?usage: new_format_e2e.sh path/to/tintel}

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

start_on_desktop "$tintel" r=18 g=52 b=86 format=0

expect_swatch_copies "$window" '#123456'

step "choose CSS oklch(), nine entries below HTML"
# The format box's middle, in the client area: (110, 1080) twips + half its 1380 x 315.
xdotool mousemove --window "$window" 53 82 click 1
sleep 0.5
xdotool key --delay 50 Down Down Down Down Down Down Down Down Down Return
sleep 0.3

expect_swatch_copies "$window" 'oklch(31.9% 0.072 251.2)'

xdotool key Escape
expect_exit "$program_pid" Esc
expect_settings "$config/Zelmo.ini" format=9
echo "stored: format=9"
