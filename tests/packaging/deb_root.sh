#!/usr/bin/env bash
# The .deb that deb_check.sh built, on a fresh Debian 12 system instead of the
# machine running the tests: lintian on the package, then apt installs it in a
# root made by mmdebstrap, tintel --version runs there, and the window, started
# from the root on a private Xvfb, maps with every value box's letter apart
# from its value. Needs root (chroot, mounts); skipped otherwise.
#
# The root is cached in cache-dir as a tarball of bookworm with the package's
# dependencies installed, and made anew when the package's Depends change; each
# run unpacks a copy, so every run installs into a root no run has touched.
set -uo pipefail
source "$(dirname "$0")/common.sh"

deb_dir=${1:?usage: deb_root.sh deb-dir cache-dir version-text value_box_gaps screenshot.png}
cache=${2:?}
version=${3:?}
value_box_gaps=${4:?}
shot=${5:?}
suite=bookworm

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: a chroot and its mounts need root"
  exit 77
fi
need_tools mmdebstrap lintian unshare chroot Xvfb openbox xdotool xprop import

# Everything below runs in a mount namespace of its own: the host never sees
# the root's mounts, and they go away with the namespace even when this script
# is killed before its clean-up.
if [[ -z "${TINTEL_PRIVATE_MOUNTS:-}" ]]; then
  exec env TINTEL_PRIVATE_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
fi

shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "no .deb in $deb_dir"
deb=$(realpath "${debs[0]}")
mkdir -p "$cache"
cache=$(realpath "$cache")

run=$(mktemp -d "$cache/run.XXXXXX")
root=$run/root
mounts=()
pids=()
clean_up() {
  local pid i
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  # Never past a mount point, should one have stayed.
  rm -rf --one-file-system "$run"
}
trap clean_up EXIT
trap 'exit 143' TERM INT
mount_at() {
  mount "$@" || fail "mount $*"
  mounts+=("${!#}")
}

# lintian meanwhile: it needs nothing of the root.
lintian --tag-display-limit 0 "$deb" >"$run/lintian.log" 2>&1 &
lintian_pid=$!
pids+=("$lintian_pid")

# The cached root, keyed on what it was made for.
key="$suite --variant=apt; Depends: $(dpkg-deb --field "$deb" Depends)"
tarball=$cache/root.tar
if [[ ! -f $tarball || "$(cat "$cache/root.key" 2>/dev/null)" != "$key" ]]; then
  echo "Making the $suite root (cached in $cache)"
  rm -f "$tarball" "$cache/root.key"
  started=$SECONDS
  # With the packages the Depends field names (the first of alternatives, any
  # version: apt checks the versions when it installs the package).
  depends=$(dpkg-deb --field "$deb" Depends | sed 's/([^)]*)//g; s/|[^,]*//g; s/[[:space:]]//g')
  mmdebstrap --variant=apt --dpkgopt=force-unsafe-io --include="$depends" \
    "$suite" "$cache/root.new.tar" >"$run/mmdebstrap.log" 2>&1 ||
    { cat "$run/mmdebstrap.log"; fail "mmdebstrap failed"; }
  mv "$cache/root.new.tar" "$tarball"
  echo "$key" >"$cache/root.key"
  echo "The root took $((SECONDS - started)) s"
fi
mkdir "$root"
tar -xf "$tarball" -C "$root" || fail "cannot unpack $tarball"
mount_at -t proc proc "$root/proc"

# Installed the way a user would.
cp "$deb" "$root/tmp/"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" >"$run/apt.log" 2>&1 ||
  { cat "$run/apt.log"; fail "apt-get install ./$(basename "$deb") failed in the root"; }
status=$(chroot "$root" dpkg-query -W -f='${Status}' tintel)
[[ "$status" == "install ok installed" ]] || fail "tintel in the root: $status"

# in_root COMMAND...: runs it in the root as a user's session would.
in_root() {
  chroot "$root" env -i PATH=/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/run \
    LANG=C.UTF-8 "$@"
}
mkdir -m 0700 "$root/tmp/home" "$root/tmp/run"
out=$(in_root tintel --version) || fail "tintel --version failed in the root"
echo "tintel --version in the root: $out"
[[ "$out" == "tintel $version" ]] || fail "tintel --version printed '$out', expected 'tintel $version'"

# A private X server: its socket directory is this namespace's own, and the
# root sees it through a bind mount.
mkdir -p -m 1777 /tmp/.X11-unix
mount_at -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
pids+=($!)
for ((i = 0; i < 100; i++)); do
  [[ -s $run/display ]] && break
  sleep 0.1
done
[[ -s $run/display ]] || { cat "$run/xvfb.log"; fail "Xvfb did not start"; }
display=:$(cat "$run/display")
mkdir -p "$root/tmp/.X11-unix"
mount_at --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

# A window manager on the host's side, as the README's screenshot has one.
mkdir -p "$run/wm"
HOME=$run/wm XDG_CONFIG_HOME=$run/wm XDG_CACHE_HOME=$run/wm DISPLAY=$display \
  openbox --sm-disable >"$run/openbox.log" 2>&1 &
pids+=($!)
# The program starts once openbox has taken over (the root window names it): a
# window mapped while openbox is starting may be left unmanaged and unmapped.
for ((i = 0; i < 100; i++)); do
  [[ "$(DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] &&
    break
  sleep 0.1
done

in_root env DISPLAY="$display" QT_QPA_PLATFORM=xcb tintel >"$run/tintel.log" 2>&1 &
pids+=($!)
# A loaded machine can take half a minute to map the window.
window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name '^Tintel$' | head -n 1)
[[ -n "$window" ]] || { cat "$run/tintel.log"; fail "the window did not map"; }
# The first paint follows the mapping; judged again for a while before the
# letters and values count as run together.
for ((attempt = 1; ; attempt++)); do
  sleep 1
  DISPLAY=$display import -window root "$shot" || fail "no screenshot"
  DISPLAY=$display import -window "$window" "$run/window.png" || fail "no screenshot of the window"
  "$value_box_gaps" "$run/window.png" >"$run/gaps.log" && break
  if ((attempt == 10)); then
    cat "$run/gaps.log"
    cp "$run/window.png" "${shot%.png}-window.png"
    fail "letters and values run together (${shot%.png}-window.png)"
  fi
done
cat "$run/gaps.log"
echo "Screenshot: $shot"

wait "$lintian_pid"
cat "$run/lintian.log"
if grep -E '^[EW]: ' "$run/lintian.log"; then
  fail "lintian reports errors or warnings"
fi

echo "PASS"
