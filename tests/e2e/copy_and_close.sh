#!/usr/bin/env bash
# Starts tintel under Xvfb and openbox with stored colour 18, 52, 86 and the VB
# format, double-clicks the swatch, reads the clipboard, closes the window with
# Esc and checks that the settings file holds the colour and the format, and
# that the copied code can still be pasted with no clipboard manager running.
set -euo pipefail

tintel=${1:?usage: copy_and_close.sh path/to/tintel}

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

start_on_desktop "$tintel" r=18 g=52 b=86 format=1

expect_swatch_copies "$window" '&H563412&'

xdotool key Escape
expect_exit "$program_pid" Esc

# The program has ended; what it copied is still offered.
wait_for 5 bash -c "[ \"\$(xclip -o -selection clipboard)\" = '&H563412&' ]" ||
    fail "after the exit the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null || true)'"
echo "clipboard after the exit: $(xclip -o -selection clipboard)"

settings="$config/Zelmo.ini"
expect_settings "$settings" r=18 g=52 b=86 format=1
grep -q '^tintelleft=' "$settings" || fail "settings lack the window's left"
grep -q '^tinteltop=' "$settings" || fail "settings lack the window's top"
echo "stored: r, g, b, format and the position"
