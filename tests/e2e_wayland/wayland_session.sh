#!/usr/bin/env bash
# One Wayland desktop session for the end-to-end test, run as the unprivileged
# test user inside a private `dbus-run-session`: PipeWire, a headless sway with
# XWayland, and the desktop portal with its wlroots (Screenshot) and GTK
# (Access) backends. Once the portal answers, the session's environment is
# written to <dir>/session.env; the session lasts until sway ends or this
# script is signalled, and then ends everything it started.
#
# wayland_session.sh <dir> <sway config>
#   <dir> belongs to the user: runtime/ is XDG_RUNTIME_DIR, home/ is HOME, and
#   each process started gets a log there; session.pid is this script's.
# wayland_session.sh --announce <file>
#   Run by sway's `exec`: writes sway's displays and socket to <file>.
set -u

if [ "${1:-}" = "--announce" ]; then
    # Written aside and moved: the reader never sees half a file.
    env | grep -E '^(WAYLAND_DISPLAY|DISPLAY|SWAYSOCK)=' >"$2.part" && mv "$2.part" "$2"
    exit
fi

dir=${1:?usage: wayland_session.sh <dir> <sway config>}
config=${2:?usage: wayland_session.sh <dir> <sway config>}

export XDG_RUNTIME_DIR="$dir/runtime"
export HOME="$dir/home"
export XDG_CONFIG_HOME="$dir/home/.config"
export XDG_CACHE_HOME="$dir/home/.cache"
export XDG_DATA_HOME="$dir/home/.local/share"
export XDG_STATE_HOME="$dir/home/.local/state"
# The portal frontend picks the backends whose UseIn names the current desktop.
export XDG_CURRENT_DESKTOP=sway
export XDG_SESSION_DESKTOP=sway
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK I3SOCK
# Nothing of the session may wait for a GTK accessibility bus that is not there.
export NO_AT_BRIDGE=1
export GTK_A11Y=none

pids=()
finish() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        wait "${pids[i]}" 2>/dev/null || true
    done
}
trap finish EXIT
trap 'exit 0' TERM INT HUP

# start <log name> <command...>
start() {
    local log=$1
    shift
    "$@" >>"$dir/$log.log" 2>&1 </dev/null &
    pids+=($!)
    started=$!
}

# wait_until <seconds> <command...>
wait_until() {
    local tenths=$(($1 * 10))
    shift
    until "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        kill -0 "$sway" 2>/dev/null || return 1
        sleep 0.1
    done
}

seat_has_pointer_and_keyboard() {
    swaymsg -t get_seats | grep -q '"capabilities": 3'
}

has_bus_name() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}

echo $$ >"$dir/session.pid"
start pipewire pipewire

WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    start sway sway --config "$config"
sway=$started
wait_until 20 test -s "$dir/sway.env" || {
    echo "sway did not come up" >&2
    exit 1
}
while IFS='=' read -r key value; do
    export "$key=$value"
done <"$dir/sway.env"

# A headless compositor has no input devices, and a seat without a pointer or
# a keyboard sends no client such events, not even those of `swaymsg seat -
# cursor`. A keyboard that comes and goes with each `wtype` would lose its first
# keys while XWayland takes it up; held for the session, both are there before
# any window is.
start pointer python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_probe.py" pointer
# A pause of wtype's, in milliseconds: half an hour outlasts any run.
start keyboard wtype -s 2000000
wait_until 10 seat_has_pointer_and_keyboard || {
    echo "the seat got no pointer and keyboard" >&2
    exit 1
}

# Whatever the bus starts on demand (the permission store, say) gets the
# session's environment too.
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY SWAYSOCK XDG_CURRENT_DESKTOP \
    XDG_SESSION_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_CACHE_HOME \
    XDG_DATA_HOME XDG_STATE_HOME NO_AT_BRIDGE GTK_A11Y

# The backends first: the frontend looks for them when it starts.
start portal-wlr /usr/libexec/xdg-desktop-portal-wlr --loglevel=INFO
start portal-gtk env GDK_BACKEND=wayland /usr/libexec/xdg-desktop-portal-gtk
wait_until 15 has_bus_name org.freedesktop.impl.portal.desktop.wlr || {
    echo "the wlroots portal backend did not come up" >&2
    exit 1
}
wait_until 15 has_bus_name org.freedesktop.impl.portal.desktop.gtk || {
    echo "the GTK portal backend did not come up" >&2
    exit 1
}
start portal /usr/libexec/xdg-desktop-portal --verbose
wait_until 15 has_bus_name org.freedesktop.portal.Desktop || {
    echo "the desktop portal did not come up" >&2
    exit 1
}

{
    cat "$dir/sway.env"
    echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
} >"$dir/session.env.part"
mv "$dir/session.env.part" "$dir/session.env"

# `wait` returns early for a trapped signal, and then the trap runs.
wait "$sway"
echo "sway ended" >&2
