#!/usr/bin/env bash
# Picking on a real X server beside a window split into two colours:
# - `tintel --pick`: the pick point starts under the pointer on the last pixel
#   of the left half; one Right arrow and Enter pick the right half's colour,
#   which is printed, left on the clipboard after the command has ended and
#   stored; --format chooses the notation; Esc cancels with exit code 1 and
#   changes nothing.
# - The live drag of the main window: Esc during the drag brings back the
#   colour from before the press, and the program keeps running.
# With TINTEL_E2E_SHOTS set to a directory, a screenshot of the picker goes there.
set -euo pipefail

tintel=${1:?usage: pick_e2e.sh path/to/tintel path/to/split_window}
split_window=${2:?usage: pick_e2e.sh path/to/tintel path/to/split_window}
shots=${TINTEL_E2E_SHOTS:-}

# shellcheck source=e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

skip_without Xvfb xdotool
fail_without openbox xclip xdpyinfo xwininfo

start_desktop 1280x1024

# On the X server whatever platform the caller runs its tests on.
start_logged target env QT_QPA_PLATFORM=xcb "$split_window" '#C81E28' '#123456' 800 500 240 160
wait_for 10 xdotool search --onlyvisible --name '^pick target$' || fail "no target window appeared"
target=$(xdotool search --onlyvisible --name '^pick target$' | head -n1)
# xdotool's geometry can be off by the frame's border; the server's own is exact.
info=$(xwininfo -id "$target")
left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
width=$(sed -n 's/.*Width: *//p' <<<"$info")
height=$(sed -n 's/.*Height: *//p' <<<"$info")
# The last pixel of the left half.
edge_x=$((left + width / 2 - 1))
edge_y=$((top + height / 2))

config="$work/config"
mkdir -p "$config"
mkdir -m 0700 "$work/pick-runtime"
settings="$config/Zelmo.ini"

# run_pick <keys> <arguments...>: runs tintel --pick, waits for its picker,
# types the keys; its output in $work/pick.out, its exit status in $pick_status.
run_pick() {
    local keys=$1
    shift
    # Not --sync: it waits for a motion, and the pointer may already be there.
    xdotool mousemove "$edge_x" "$edge_y"
    wait_for 5 bash -c "xdotool getmouselocation | grep -q 'x:$edge_x y:$edge_y '" ||
        fail "the pointer did not reach the edge"
    env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$config" HOME="$work" \
        USERPROFILE="$work" XDG_RUNTIME_DIR="$work/pick-runtime" LANG=C.UTF-8 LC_ALL= \
        "$tintel" --pick "$@" >"$work/pick.out" 2>>"$work/pick.log" &
    local pid=$!
    e2e_pids+=("$pid")
    wait_for 10 xdotool search --onlyvisible --pid "$pid" || fail "no picker appeared"
    sleep 0.3
    if [[ -n "$shots" ]] && command -v import >/dev/null; then
        mkdir -p "$shots"
        import -window root "$shots/picker.png"
    fi
    local key
    for key in $keys; do
        xdotool key "$key"
        sleep 0.05
    done
    wait_for 10 eval "! kill -0 $pid" || fail "tintel --pick still runs after $keys"
    pick_status=0
    wait "$pid" || pick_status=$?
    forget_pid "$pid"
}

step "--pick: one step right across the edge, then Enter"
write_settings r=1 g=2 b=3 format=0
run_pick "Right Return"
[[ $pick_status -eq 0 ]] || fail "--pick ended with $pick_status"
[[ "$(cat "$work/pick.out")" == "#123456" ]] || fail "--pick printed '$(cat "$work/pick.out")'"
# The command has ended; the clipboard still holds the code.
[[ "$(xclip -o -selection clipboard)" == "#123456" ]] ||
    fail "the clipboard holds '$(xclip -o -selection clipboard)'"
expect_settings "$settings" r=18 g=52 b=86 format=0

step "--pick --format rgb-dec: the pick point stays where the pointer is"
run_pick "Return" --format rgb-dec
[[ $pick_status -eq 0 ]] || fail "--pick --format ended with $pick_status"
[[ "$(cat "$work/pick.out")" == "200,30,40" ]] || fail "--pick --format printed '$(cat "$work/pick.out")'"
[[ "$(xclip -o -selection clipboard)" == "200,30,40" ]] || fail "the clipboard lost the new code"
expect_settings "$settings" r=200 g=30 b=40 format=0

step "--pick cancelled with Esc"
cp "$settings" "$work/settings.before"
run_pick "Right Escape"
[[ $pick_status -eq 1 ]] || fail "a cancelled --pick ended with $pick_status"
[[ ! -s "$work/pick.out" ]] || fail "a cancelled --pick printed '$(cat "$work/pick.out")'"
cmp -s "$settings" "$work/settings.before" || fail "a cancelled --pick changed the settings"

step "Esc during the live drag"
write_settings tintelleft=3000 tinteltop=1500 r=1 g=2 b=3 format=0
start_main_window "$tintel"
xdotool mousemove --window "$window" 181 218
sleep 0.2
xdotool mousedown 1
xdotool mousemove --sync $((edge_x + 1)) "$edge_y"
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool mouseup 1
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || fail "Esc during the drag closed the program"
expect_swatch_copies "$window" "#010203"
xdotool key Escape
expect_exit "$program_pid" "Esc after the drag"
expect_settings "$settings" r=1 g=2 b=3
echo "PASS"
