# shellcheck shell=bash
# Sourced by the end-to-end scripts: a scratch directory, a private X server
# with a window manager, the program started with its settings kept in there,
# and the helpers to wait, fail and clean up. Works under `set -u` as well as
# under `set -euo pipefail`.

work=$(mktemp -d)
# What the script started, in that order; only these are ever ended.
e2e_pids=()
xvfb_pid=""

# Ends what the script started, the last started first, and removes the scratch directory.
e2e_cleanup() {
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        kill "${e2e_pids[i]}" 2>/dev/null || true
        wait "${e2e_pids[i]}" 2>/dev/null || true
    done
    e2e_pids=()
    rm -rf "$work"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        local status=0
        wait "$xvfb_pid" 2>/dev/null || status=$?
        echo "(the X server has ended, status $status)"
        forget_pid "$xvfb_pid"
        xvfb_pid=""
    fi
    local log
    for log in "$work"/*.log; do
        if [ -s "$log" ]; then
            echo "--- $(basename "$log")"
            tail -n 40 "$log"
        fi
    done
    exit 1
}

step() {
    echo "-- $*"
}

# Exits 77 (skipped) unless every tool named is installed.
skip_without() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Fails unless every tool named is installed: these come with the others.
fail_without() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
    done
}

# wait_for <seconds> <command...>: true as soon as the command succeeds, its
# output dropped.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    while [ "$tenths" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tenths=$((tenths - 1))
    done
    "$@" >/dev/null 2>&1
}

# start_logged <log name> <command...>: runs the command in the background, its
# output appended to $work/<log name>.log, and remembers it for the clean-up.
# Its process id is in $started_pid.
start_logged() {
    local log=$1
    shift
    "$@" >>"$work/$log.log" 2>&1 &
    started_pid=$!
    e2e_pids+=("$started_pid")
}

forget_pid() {
    local kept=() pid
    for pid in "${e2e_pids[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    e2e_pids=("${kept[@]}")
}

# Ends one process the script started and waits for it.
stop_process() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget_pid "$1"
}

# expect_exit <pid> <after what>: the process must end within 10 seconds, with status 0.
expect_exit() {
    wait_for 10 eval "! kill -0 $1" || fail "the program still runs after $2"
    local status=0
    wait "$1" || status=$?
    forget_pid "$1"
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $2"
}

# --- The X server and the window manager ----------------------------------------------------

# start_xvfb <width>x<height>: a display of our own, in $DISPLAY. Another X
# server may hold a display's socket where we cannot see its lock file, so a
# display is used only when our server came up without a clash and answers with
# the screen size it was given (an unusual size makes that check sharp). No
# reset when that first client leaves: a resetting server refuses the next one.
# display_answers <display> <width>x<height>
display_answers() {
    local info
    info=$(xdpyinfo -display "$1" 2>/dev/null) || return 1
    grep -q "dimensions: *$2 pixels" <<<"$info"
}

start_xvfb() {
    local dimensions=$1
    local first=$((100 + $$ % 300)) display
    for display in $(seq "$first" 7 $((first + 140))); do
        : >"$work/ready"
        Xvfb ":$display" -displayfd 3 -screen 0 "${dimensions}x24" -nolisten tcp -noreset \
            3>"$work/ready" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        e2e_pids+=("$xvfb_pid")
        if wait_for 5 test -s "$work/ready" && kill -0 "$xvfb_pid" 2>/dev/null &&
            ! grep -qiE 'already (running|active)|cannot establish' "$work/xvfb.log" &&
            display_answers ":$display" "$dimensions"; then
            export DISPLAY=":$display"
            return 0
        fi
        stop_process "$xvfb_pid"
        xvfb_pid=""
    done
    fail "no free display for Xvfb"
}

start_openbox() {
    start_logged openbox openbox --sm-disable
    # openbox has taken over once the root window names it.
    wait_for 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        sleep 1
}

# start_desktop <width>x<height>: the X server with openbox on it.
start_desktop() {
    start_xvfb "$1"
    start_openbox
}

# --- The program ----------------------------------------------------------------------------

# start_program <program> <config directory>: the program on the X server, its
# settings in that directory, its output in $work/program.log; its process id
# in $program_pid. No session bus: the tray icon goes to the XEmbed tray host,
# not to a StatusNotifier service that may be around.
start_program() {
    mkdir -m 0700 "$work/runtime"
    start_logged program env -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORMTHEME \
        QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$2" HOME="$work" USERPROFILE="$work" \
        XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL= "$1"
    # shellcheck disable=SC2034 # for the script
    program_pid=$started_pid
}

# write_settings <key=value...>: a settings directory in the scratch directory,
# named by $config, whose settings file holds those lines in its window group.
write_settings() {
    config="$work/config"
    mkdir -p "$config"
    printf '%s\n' '[window]' "$@" >"$config/Zelmo.ini"
}

# start_main_window <program>: the program with the settings in $config, its
# main window shown and given time for its first paint; its id in $window.
start_main_window() {
    start_program "$1" "$config"
    wait_for_main_window
    sleep 0.5
}

# start_on_desktop <program> <key=value...>: the start most scripts share: the
# tools they need, a desktop of 1280 x 1024, and the program on it with those
# settings, its main window shown; its id in $window.
start_on_desktop() {
    skip_without Xvfb xdotool
    fail_without openbox xclip xdpyinfo
    start_desktop 1280x1024
    write_settings "${@:2}"
    start_main_window "$1"
}

# Waits for the main window to show; its id in $window.
wait_for_main_window() {
    wait_for 20 xdotool search --onlyvisible --name '^Tintel$' || fail "no Tintel window appeared"
    # shellcheck disable=SC2034 # for the script
    window=$(xdotool search --onlyvisible --name '^Tintel$' | head -n1)
}

# expect_swatch_copies <window> <code>: a double click on the swatch must put
# the code on the clipboard.
expect_swatch_copies() {
    # The swatch's middle, in the client area: frame (8, 168) + swatch (11, 16) + half its size.
    xdotool mousemove --window "$1" 64 218
    xdotool click --repeat 2 --delay 80 1
    local copied="" i
    for ((i = 0; i < 50; i++)); do
        copied=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$copied" = "$2" ] && break
        sleep 0.1
    done
    [ "$copied" = "$2" ] || fail "clipboard holds '$copied', expected '$2'"
    echo "clipboard: $copied"
}

# expect_settings <file> <line...>: the settings file must hold every line.
expect_settings() {
    local settings=$1 line
    shift
    for line in "$@"; do
        grep -qx "$line" "$settings" || {
            cat "$settings"
            fail "settings lack $line"
        }
    done
}
