#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tintel need.
# Only what is missing is installed; sudo is used when not running as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev libxcb1-dev
  libbenchmark-dev
  clang libclang-rt-14-dev llvm
  xvfb xauth openbox xdotool xclip x11-utils trayer
  fonts-dejavu-core fonts-liberation2
  appstream desktop-file-utils dpkg-dev file man-db
  mmdebstrap lintian imagemagick
  sway xwayland xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk grim wtype
  pipewire pipewire-bin dbus-daemon dbus-bin libglib2.0-bin python3 python3-gi procps
  libpng-dev
  python3-pyatspi at-spi2-core
)
if [[ "${1:-}" == "--all" ]]; then
  shift
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
