# Shared by the packaging test scripts.

fail() {
  echo "FAIL: $*"
  exit 1
}

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
  done
}

# Runs a program without any display, as a package's post-install check or a
# terminal on a server would.
run_headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$@"
}

# The paths, below a prefix, of everything that Tintel installs.
installed_files() {
  local app_id=$1
  echo "bin/tintel"
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  for size in 16 32 48 128; do
    echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  echo "share/icons/hicolor/scalable/apps/$app_id.svg"
  echo "share/man/man1/tintel.1.gz"
  echo "share/doc/tintel/changelog.gz"
  echo "share/doc/tintel/copyright"
}
