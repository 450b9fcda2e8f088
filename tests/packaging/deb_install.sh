#!/usr/bin/env bash
# Installs the .deb that deb_check.sh built on this machine, runs the installed
# tintel --version, and removes the package again unless it was installed
# before. Needs root; skipped otherwise.
set -uo pipefail
source "$(dirname "$0")/common.sh"

deb_dir=${1:?usage: deb_install.sh deb-dir path/to/Program.h app-id}
header=${2:?}
app_id=${3:?}
version=$(program_constant "$header" kVersionText)

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "no .deb in $deb_dir"

# Other build trees may run this test at the same time.
exec 9>/tmp/tintel-deb-install.lock
flock -w 600 9 || fail "another package test holds the lock"

installed_before=no
if dpkg-query -W -f='${Status}' tintel 2>/dev/null | grep -q "ok installed"; then
  installed_before=yes
fi

dpkg_log=$(mktemp)
# dpkg refuses while apt or dpkg runs elsewhere; wait for it a while.
dpkg_retry() {
  for ((try = 0; try < 60; try++)); do
    if "$@" >"$dpkg_log" 2>&1; then
      return 0
    fi
    grep -q "lock" "$dpkg_log" || { cat "$dpkg_log"; return 1; }
    sleep 2
  done
  cat "$dpkg_log"
  return 1
}

remove_package() {
  if [[ $installed_before == no ]]; then
    dpkg_retry dpkg --purge tintel || echo "WARNING: could not remove the tintel package"
  fi
  rm -f "$dpkg_log"
}
trap remove_package EXIT

dpkg_retry dpkg -i "${debs[0]}" || fail "dpkg -i failed (missing dependencies?)"
dpkg-query -W -f='${Status} ${Version}\n' tintel | grep -q "^install ok installed $version.0$" ||
  fail "tintel is not installed: $(dpkg-query -W -f='${Status} ${Version}' tintel)"

[[ -x /usr/bin/tintel ]] || fail "/usr/bin/tintel is missing after installing"
out=$(run_headless /usr/bin/tintel --version) || fail "tintel --version failed"
echo "tintel --version: $out"
[[ "$out" == "tintel $version" ]] || fail "tintel --version printed '$out', expected 'tintel $version'"
for path in "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
            "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [[ -f "$path" ]] || fail "$path is missing after installing"
done

echo "PASS"
