#!/usr/bin/env bash
# The notification icon of the real program on a real X server: Xvfb, openbox
# as the window manager and trayer as the tray host.
#
#   tray_e2e.sh <program>
#
# Minimising the main window must hide it and put exactly one icon into the
# tray; a press on the icon released off it does nothing, a left click on the
# icon brings the window back and removes the icon;
# the icon comes back when the tray host is restarted; a window minimised with
# no tray host stays in the taskbar and no icon turns up when a host starts
# later; Exit from the icon's menu
# ends the program and, the window being minimised, stores its colour but not
# its position. Exits 77 (skipped) when Xvfb or trayer, or the X tools the
# script drives them with, are missing.
set -u

program=${1:?usage: tray_e2e.sh <program>}

# shellcheck source=../e2e/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_common.sh"

skip_without Xvfb trayer openbox xdotool xwininfo xprop xdpyinfo

# --- The X server, the window manager and the tray host -------------------------------------

# An unusual screen size, so that the display is surely ours.
start_desktop 1031x769

tray_panel() {
    xdotool search --classname '^panel$' 2>/dev/null | head -n 1
}

tray_host_runs() {
    [ -n "$(tray_panel)" ]
}

start_trayer() {
    start_logged trayer trayer --edge top --align right --widthtype request --height 24 \
        --SetDockType true --transparent false
    trayer_pid=$started_pid
    wait_for 10 tray_host_runs || fail "trayer did not start"
}

stop_trayer() {
    stop_process "$trayer_pid"
    trayer_pid=""
    wait_for 10 eval '! tray_host_runs' || fail "trayer did not go away"
}

# --- The program ----------------------------------------------------------------------------

main_window() {
    xdotool search --all --pid "$program_pid" --name '^Tintel$' 2>/dev/null | head -n 1
}

main_window_exists() {
    [ -n "$(main_window)" ]
}

map_state() {
    xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }'
}

main_is() {
    [ "$(map_state "$main")" = "$1" ]
}

# The program's windows docked in the tray host.
tray_icons() {
    local panel
    panel=$(tray_panel)
    [ -n "$panel" ] || return 0
    local docked
    docked=$(xwininfo -tree -id "$panel" | grep -o '0x[0-9a-f]\+')
    local window
    for window in $(xdotool search --pid "$program_pid" 2>/dev/null); do
        window=$(printf '0x%x' "$window")
        if grep -qx "$window" <<<"$docked" && [ "$(map_state "$window")" = IsViewable ]; then
            echo "$window"
        fi
    done
}

icon_count_is() {
    [ "$(tray_icons | wc -l)" -eq "$1" ]
}

# The middle of the first icon, in screen coordinates; nothing without an icon.
icon_centre() {
    local icon
    icon=$(tray_icons | head -n 1)
    [ -n "$icon" ] || return 0
    xwininfo -id "$icon" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + int(w / 2), y + int(h / 2) }'
}

click_icon() {
    local x y
    read -r x y < <(icon_centre)
    [ -n "${x:-}" ] || fail "no icon to click"
    xdotool mousemove "$x" "$y" click "$1"
}

minimise() {
    xdotool windowminimize "$main"
}

start_trayer
start_program "$program" "$work"
wait_for 20 main_window_exists || fail "the main window did not appear"
main=$(main_window)
wait_for 10 main_is IsViewable || fail "the main window is not shown"
icon_count_is 0 || fail "an icon shows before the window was minimised"

step "minimising hides the window and shows one icon"
minimise
wait_for 10 icon_count_is 1 || fail "no icon in the tray after minimising (found $(tray_icons | wc -l))"
wait_for 10 main_is IsUnMapped || fail "the main window is still shown: $(map_state "$main")"

step "a press on the icon released off it does nothing"
read -r icon_x icon_y < <(icon_centre)
[ -n "${icon_x:-}" ] || fail "no icon to press"
xdotool mousemove "$icon_x" "$icon_y" mousedown 1
xdotool mousemove 300 400 mouseup 1
# A press that acted would have brought the window back by now.
sleep 1
main_is IsUnMapped || fail "the press restored the window: $(map_state "$main")"
icon_count_is 1 || fail "the icon went: $(tray_icons | wc -l)"

step "a left click on the icon restores the window and removes the icon"
click_icon 1
wait_for 10 main_is IsViewable || fail "the main window did not come back: $(map_state "$main")"
wait_for 10 icon_count_is 0 || fail "the icon is still in the tray"
xprop -id "$main" WM_STATE | grep -q 'window state: Normal' ||
    fail "the main window is not in the normal state: $(xprop -id "$main" WM_STATE)"

step "the icon comes back after the tray host is restarted"
minimise
wait_for 10 icon_count_is 1 || fail "no icon after minimising again"
stop_trayer
# Long enough for the watchdog's once-a-second look to find the host gone.
sleep 2.5
start_trayer
wait_for 5 icon_count_is 1 || fail "the icon did not come back with the tray host"
sleep 1.5
icon_count_is 1 || fail "not exactly one icon after the tray host came back: $(tray_icons | wc -l)"

step "minimised while no tray host runs, the window stays in the taskbar and no icon turns up later"
click_icon 1
wait_for 10 main_is IsViewable || fail "the main window did not come back"
stop_trayer
minimise
wait_for 10 main_is IsUnMapped || fail "the main window is still shown without a tray host"
xprop -id "$main" WM_STATE | grep -q 'window state: Iconic' ||
    fail "the main window is not minimised: $(xprop -id "$main" WM_STATE)"
start_trayer
# Longer than the watchdog's once-a-second look.
sleep 2.5
icon_count_is 0 || fail "an icon turned up when the tray host started"
xdotool windowactivate "$main"
wait_for 10 main_is IsViewable || fail "the main window did not come back from the taskbar"
minimise
wait_for 10 icon_count_is 1 || fail "no icon after minimising with the tray host back"

step "Exit from the icon's menu ends the program"
click_icon 3
# The menu opens at the pointer; Up from no selection goes to its last item, Exit.
sleep 0.5
xdotool key Up Return
expect_exit "$program_pid" Exit
grep -q '^r=' "$work/Zelmo.ini" || fail "the colour was not stored"
if grep -q '^tintelleft=' "$work/Zelmo.ini"; then
    fail "a minimised window's position was stored"
fi

echo "PASS"
exit 0
