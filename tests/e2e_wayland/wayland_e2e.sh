#!/usr/bin/env bash
# The real program in a real Wayland session: a headless sway with XWayland,
# its background one colour, and the desktop portal that gives the screen's
# pixels to programs that ask. The program runs on XWayland, as it does on a
# Wayland desktop, and must get the background's colour through the portal.
#
# wayland_e2e.sh path/to/tintel [portal] [pick] [window]
#   portal  the session alone: the portal's screenshot has the background
#   pick    `tintel --pick`, Enter: the background's code on stdout, and stored
#   window  the main window: a click on the palette picture, Enter in the
#           picker, Esc in the window: the background's colour stored
# With none named, all three run; the portal check always runs first.
# With TINTEL_E2E_SHOTS set to a directory, screenshots of the picker go there.
#
# sway refuses to run as root: run by root, the session runs as the user
# tintel-e2e, made here when missing; run by anyone else, as that one.
set -euo pipefail

tintel=${1:?usage: wayland_e2e.sh path/to/tintel [portal] [pick] [window]}
shift
checks=("$@")
[ ${#checks[@]} -gt 0 ] || checks=(portal pick window)
background='#3A7BD5'
stored_background=(r=58 g=123 b=213)
shots=${TINTEL_E2E_SHOTS:-}
test_user='tintel-e2e'
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=../e2e/e2e_common.sh
source "$here/../e2e/e2e_common.sh"

skip_without sway
fail_without Xwayland swaymsg swaybg wtype grim pipewire dbus-run-session \
    dbus-update-activation-environment gdbus xdpyinfo setsid
for portal in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
    [ -x "/usr/libexec/$portal" ] || fail "$portal is not installed"
done
# Debian's own: a python3 earlier in PATH may lack its GObject bindings.
python=/usr/bin/python3
"$python" -c 'from gi.repository import Gio' 2>/dev/null || fail "python3-gi is not installed"

# --- Who runs the session -------------------------------------------------------------------

as_user=()
session_user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    if ! id "$test_user" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin --comment "Tintel end-to-end tests" "$test_user" ||
            fail "could not make the user $test_user"
    fi
    as_user=(runuser -u "$test_user" --)
    session_user=$test_user
    # The scratch directory is the session's: its logs, its runtime directory, its home.
    chown "$test_user:" "$work"
    # Made by XWayland when missing, it would be the user's and closed to
    # others' X servers, and XWayland refuses one that neither root nor the
    # user owns: the system's own, open to all, as a desktop system has it.
    install -d -m 1777 -o root -g root /tmp/.X11-unix
fi

# What the session runs comes from the system, whatever the caller's PATH holds.
session_path=/usr/sbin:/usr/bin:/sbin:/bin

# user_can <command...>: whether the command succeeds as the session's user,
# with nothing of this script's environment.
user_can() {
    "${as_user[@]}" env -i PATH="$session_path" "$@" >/dev/null 2>&1
}

[ -x "$tintel" ] || fail "no program at $tintel"
tintel=$(realpath "$tintel")
# The session starts in the scratch directory, not in whatever the caller's is.
cd "$work"

# A build tree may sit where the user cannot reach: the program and the files
# its sanitizers read are then copied to the scratch directory.
if ! user_can test -x "$tintel"; then
    cp "$tintel" "$work/tintel"
    chmod 0755 "$work/tintel"
    tintel="$work/tintel"
fi
sanitizer_env=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    value=${!name:-}
    [ -n "$value" ] || continue
    if [[ "$value" =~ (^|:)suppressions=([^:]+) ]] && ! user_can test -r "${BASH_REMATCH[2]}"; then
        cp "${BASH_REMATCH[2]}" "$work/$name.supp"
        chmod 0644 "$work/$name.supp"
        value=${value/suppressions=${BASH_REMATCH[2]}/suppressions=$work/$name.supp}
    fi
    sanitizer_env+=("$name=$value")
done

# --- The session ----------------------------------------------------------------------------

# Where xdg-desktop-portal-wlr 0.7 always writes its screenshots: one left by an
# earlier run that ended midway would stand in the way of the next.
portal_file=/tmp/out.png
if [ -e "$portal_file" ] && [ "$(stat -c %U "$portal_file")" = "$session_user" ]; then
    rm -f "$portal_file"
fi

for file in wayland_session.sh wayland_probe.py; do
    install -m 0644 "$here/$file" "$work/$file"
done
sed -e "s|@BACKGROUND@|$background|" \
    -e "s|@ANNOUNCE@|bash $work/wayland_session.sh --announce $work/sway.env|" \
    "$here/sway.config.in" >"$work/sway.config"
"${as_user[@]}" mkdir -m 0700 "$work/runtime" "$work/home" "$work/app" "$work/app/config"

# Process groups this script started, each ended as a whole at exit.
groups=()

# start_group <stdout> <stderr> <command...>: the command as the session's user,
# in a process group of its own; its process id in $started_pid.
start_group() {
    local out=$1 err=$2
    shift 2
    setsid "${as_user[@]}" "$@" >>"$out" 2>>"$err" </dev/null &
    started_pid=$!
    groups+=("$started_pid")
    e2e_pids+=("$started_pid")
}

# Whether a process of the group still runs: ended ones whose parent has gone
# wait as zombies until init collects them, which may take a while.
group_runs() {
    # shellcheck disable=SC2009 # pgrep does not tell zombies apart
    ps -o stat= -g "$1" 2>/dev/null | grep -qv '^Z'
}

stop_group() {
    kill -TERM -- "-$1" 2>/dev/null || true
    wait_for 5 eval "! group_runs $1" || kill -KILL -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget_pid "$1"
}

stop_session() {
    local i
    # The session ends its own processes when told, the compositor last, and
    # the bus with them; a signal to all at once leaves some to linger.
    if [ -n "${session_pid:-}" ] && [ -s "$work/session.pid" ]; then
        kill -TERM "$(cat "$work/session.pid")" 2>/dev/null || true
        wait_for 5 eval "! kill -0 $session_pid" || true
    fi
    for ((i = ${#groups[@]} - 1; i >= 0; i--)); do
        stop_group "${groups[i]}"
    done
    groups=()
}
# Whatever goes wrong while stopping, the scratch directory still goes.
trap 'stop_session || true; e2e_cleanup' EXIT

session_env=()
# in_session <command...>: as the session's user, in the session, in the foreground.
in_session() {
    "${as_user[@]}" env -i PATH="$session_path" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        "${session_env[@]}" "$@"
}

step "session: sway on a headless output, XWayland, PipeWire, the desktop portal"
started=$SECONDS
start_group "$work/session.log" "$work/session.log" \
    env -i PATH="$session_path" LANG=C.UTF-8 dbus-run-session -- \
    bash "$work/wayland_session.sh" "$work" "$work/sway.config"
session_pid=$started_pid
wait_for 30 eval "test -s '$work/session.env' || ! kill -0 $session_pid" || true
[ -s "$work/session.env" ] || fail "the session did not come up"
while IFS='=' read -r key value; do
    case $key in
    WAYLAND_DISPLAY | DISPLAY | SWAYSOCK | DBUS_SESSION_BUS_ADDRESS) session_env+=("$key=$value") ;;
    esac
done <"$work/session.env"
[ ${#session_env[@]} -eq 4 ] || fail "the session's environment is incomplete: $(cat "$work/session.env")"
swaysock=$(sed -n 's/^SWAYSOCK=//p' "$work/session.env")
# XWayland starts with its first client.
wait_for 20 in_session xdpyinfo || fail "XWayland does not answer"
echo "session up in $((SECONDS - started)) s: ${session_env[*]:0:2}"

# --- Probes and input -----------------------------------------------------------------------

probe() {
    SWAYSOCK=$swaysock "$python" "$work/wayland_probe.py" "$@"
}

# click <x> <y>: button 1 at that point of the layout, with the seat's pointer.
click() {
    in_session swaymsg -q seat - cursor set "$1" "$2"
    in_session swaymsg -q seat - cursor press button1
    sleep 0.1
    in_session swaymsg -q seat - cursor release button1
}

point_at() {
    in_session swaymsg -q seat - cursor set "$1" "$2"
}

press_key() {
    in_session wtype -k "$1"
}

screenshot() {
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        in_session grim - >"$shots/$1.png" || echo "(no screenshot $1)"
    fi
}

# expect_running <after what>: fails with the program's status if it has ended.
expect_running() {
    kill -0 "$program_pid" 2>/dev/null && return 0
    local status=0
    wait "$program_pid" || status=$?
    forget_pid "$program_pid"
    fail "the program ended with status $status $1"
}

# wait_for_picker <when> <screenshot name>: the picker covers the whole output.
wait_for_picker() {
    probe window fullscreen,focused 20 "$program_pid" >/dev/null 2>>"$work/probe.log" || {
        expect_running "before a picker appeared $1"
        fail "no full-screen picker appeared $1"
    }
    sleep 0.3
    screenshot "$2"
}

# start_program <log> <stdout> <arguments...>: the program on XWayland as a
# Wayland desktop starts it, its settings in $work/app/config; its process id
# in $program_pid.
start_program() {
    local log=$1 out=$2
    shift 2
    start_group "$out" "$work/$log.log" env -i PATH="$session_path" LANG=C.UTF-8 \
        HOME="$work/app" USERPROFILE="$work/app" XDG_CONFIG_HOME="$work/app/config" \
        XDG_RUNTIME_DIR="$work/runtime" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway \
        "${session_env[@]}" "${sanitizer_env[@]}" "$tintel" "$@"
    # shellcheck disable=SC2034 # for expect_exit
    program_pid=$started_pid
}

# --- The checks -----------------------------------------------------------------------------

check_portal() {
    step "portal: a non-interactive screenshot through org.freedesktop.portal.Screenshot"
    local file
    file=$(in_session "$python" "$work/wayland_probe.py" screenshot 2>>"$work/probe.log") || {
        [ ! -e "$portal_file" ] ||
            echo "($portal_file, of $(stat -c %U "$portal_file"), may be in the portal's way)"
        fail "the portal gave no screenshot"
    }
    # Read and removed as the session's user: the path is the session's word.
    # The whole output, and its left edge from top to bottom all background.
    local expected="1280x1024 $background $background $background" found
    found=$(in_session "$python" "$work/wayland_probe.py" png "$file" 0,0 5,512 5,1023 \
        2>>"$work/probe.log") || fail "cannot read the portal's screenshot $file"
    [ "$found" = "$expected" ] ||
        fail "the portal's screenshot holds '$found' where '$expected' was expected"
    echo "portal screenshot: $file, the background $background"
    portal_file=$file
    in_session rm -f "$file"
}

check_pick() {
    step "pick: tintel --pick, Enter"
    rm -f "$work/app/config/Zelmo.ini"
    point_at 640 512
    # Until the cursor has hidden, the capture has it under the pick point.
    sleep 0.5
    start_program pick "$work/pick.out" --pick
    wait_for_picker "for --pick" wayland-pick
    press_key Return
    expect_exit "$program_pid" "Enter in the picker"
    local printed
    printed=$(cat "$work/pick.out")
    [ "$printed" = "$background" ] || fail "--pick printed '$printed', expected '$background'"
    echo "printed: $printed"
    expect_settings "$work/app/config/Zelmo.ini" "${stored_background[@]}"
    [ ! -e "$portal_file" ] || fail "the screenshot $portal_file was left behind"
    echo "stored: the picked colour; the screenshot removed"
}

check_window() {
    step "window: the palette picture clicked, Enter in the picker, Esc in the window"
    rm -f "$work/app/config/Zelmo.ini"
    start_program window "$work/window.log"
    local area x y width height
    area=$(probe window title=Tintel,focused 20 "$program_pid" 2>>"$work/probe.log") || {
        expect_running "before its window appeared"
        fail "no Tintel window appeared"
    }
    read -r x y width height <<<"$area"
    sleep 0.5
    [ "${width}x$height" = 239x270 ] ||
        fail "the window's client area is ${width}x$height, expected 239x270"
    # The palette picture's middle, in the client area: frame (128, 168) + picture (8, 13) + half.
    click $((x + 181)) $((y + 218))
    wait_for_picker "after a click on the palette picture" wayland-window-picker
    # Over the background, away from where the window was: as a hand moves to what it picks.
    point_at 100 100
    sleep 0.2
    press_key Return
    probe gone fullscreen 10 "$program_pid" 2>>"$work/probe.log" ||
        fail "the picker stays after Enter"
    expect_running "after Enter in the picker"
    probe window title=Tintel,focused 5 >/dev/null 2>>"$work/probe.log" ||
        fail "the main window does not have the focus back after the pick"
    sleep 0.3
    press_key Escape
    expect_exit "$program_pid" "Esc in the main window"
    expect_settings "$work/app/config/Zelmo.ini" "${stored_background[@]}"
    echo "stored: the picked colour"
}

check_portal
for check in "${checks[@]}"; do
    case $check in
    portal) ;;
    pick) check_pick ;;
    window) check_window ;;
    *) fail "unknown check '$check'" ;;
    esac
done
echo "done in $((SECONDS - started)) s"
