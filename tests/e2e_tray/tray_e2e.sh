#!/usr/bin/env bash
# The notification icon of the real program on a real X server: Xvfb, openbox
# as the window manager and trayer as the tray host.
#
#   tray_e2e.sh <program>
#
# Minimising the main window must hide it and put exactly one icon into the
# tray; a left click on the icon brings the window back and removes the icon;
# the icon comes back when the tray host is restarted, and appears when the
# host starts only after the window was minimised; Exit from the icon's menu
# ends the program and, the window being minimised, stores its colour but not
# its position. Exits 77 (skipped) when Xvfb or trayer, or the X tools the
# script drives them with, are missing.
#
# Run on the program itself this passes only once its main window puts the
# icon in when minimised; until then tray_e2e_app, which wires that the same
# way, stands in for it.
set -u

program=${1:?usage: tray_e2e.sh <program>}

for tool in Xvfb trayer openbox xdotool xwininfo xprop xdpyinfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=""
openbox_pid=""
trayer_pid=""
app_pid=""

cleanup() {
    # Only what this script started, by its process id.
    for pid in "$app_pid" "$trayer_pid" "$openbox_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null
        echo "(the X server has ended, status $?)"
        xvfb_pid=""
    fi
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
    exit 1
}

step() {
    echo "-- $*"
}

# wait_for <seconds> <command...>: true as soon as the command succeeds.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    while [ "$tenths" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tenths=$((tenths - 1))
    done
    "$@"
}

# --- The X server, the window manager and the tray host -------------------------------------

# A display of our own. Another X server may hold a display's socket where we
# cannot see its lock file, so a display is used only when our server came up
# without a clash and answers with the unusual screen size it was given. No
# reset when that first client leaves: a resetting server refuses the next one.
xvfb_dimensions=1031x769
our_display_answers() {
    xdpyinfo -display "$1" 2>/dev/null | grep -q "dimensions: *${xvfb_dimensions} pixels"
}

start_xvfb() {
    local first=$((100 + $$ % 300)) display
    for display in $(seq "$first" 7 $((first + 140))); do
        : >"$work/ready"
        Xvfb ":$display" -displayfd 3 -screen 0 "${xvfb_dimensions}x24" -nolisten tcp -noreset \
            3>"$work/ready" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 5 test -s "$work/ready" && kill -0 "$xvfb_pid" 2>/dev/null &&
            ! grep -qiE 'already (running|active)|cannot establish' "$work/xvfb.log" &&
            our_display_answers ":$display"; then
            export DISPLAY=":$display"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
    fail "no free display for Xvfb"
}
start_xvfb

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!

tray_panel() {
    xdotool search --classname '^panel$' 2>/dev/null | head -n 1
}

tray_host_runs() {
    [ -n "$(tray_panel)" ]
}

start_trayer() {
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >>"$work/trayer.log" 2>&1 &
    trayer_pid=$!
    wait_for 10 tray_host_runs || fail "trayer did not start"
}

stop_trayer() {
    kill "$trayer_pid" 2>/dev/null
    wait "$trayer_pid" 2>/dev/null
    trayer_pid=""
    wait_for 10 eval '! tray_host_runs' || fail "trayer did not go away"
}

# --- The program ----------------------------------------------------------------------------

start_program() {
    mkdir -m 0700 "$work/runtime"
    # No session bus: the icon goes to the XEmbed tray host, not to a
    # StatusNotifier service that may be around.
    env -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORMTHEME \
        QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work" HOME="$work" USERPROFILE="$work" \
        XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL= \
        "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
}

main_window() {
    xdotool search --all --pid "$app_pid" --name '^Tintel$' 2>/dev/null | head -n 1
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
    for window in $(xdotool search --pid "$app_pid" 2>/dev/null); do
        window=$(printf '0x%x' "$window")
        if grep -qx "$window" <<<"$docked" && [ "$(map_state "$window")" = IsViewable ]; then
            echo "$window"
        fi
    done
}

icon_count_is() {
    [ "$(tray_icons | wc -l)" -eq "$1" ]
}

click_icon() {
    local icon
    icon=$(tray_icons | head -n 1)
    [ -n "$icon" ] || fail "no icon to click"
    local x y w h
    read -r x y w h < <(xwininfo -id "$icon" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

minimise() {
    xdotool windowminimize "$main"
}

start_trayer
start_program
wait_for 20 main_window_exists || fail "the main window did not appear"
main=$(main_window)
wait_for 10 main_is IsViewable || fail "the main window is not shown"
icon_count_is 0 || fail "an icon shows before the window was minimised"

step "minimising hides the window and shows one icon"
minimise
wait_for 10 icon_count_is 1 || fail "no icon in the tray after minimising (found $(tray_icons | wc -l))"
wait_for 10 main_is IsUnMapped || fail "the main window is still shown: $(map_state "$main")"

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

step "an icon added while no tray host runs appears when one starts"
click_icon 1
wait_for 10 main_is IsViewable || fail "the main window did not come back"
stop_trayer
minimise
wait_for 10 main_is IsUnMapped || fail "the main window is still shown without a tray host"
sleep 1.5
start_trayer
wait_for 5 icon_count_is 1 || fail "the icon did not appear when the tray host started"

step "Exit from the icon's menu ends the program"
click_icon 3
# The menu opens at the pointer; Up from no selection goes to its last item, Exit.
sleep 0.5
xdotool key Up Return
ended=no
for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        ended=yes
        break
    fi
    sleep 0.1
done
[ "$ended" = yes ] || fail "the program did not end after Exit"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '^r=' "$work/Zelmo.ini" || fail "the colour was not stored"
if grep -q '^tintelleft=' "$work/Zelmo.ini"; then
    fail "a minimised window's position was stored"
fi

echo "PASS"
exit 0
