#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build and one under AddressSanitizer + UndefinedBehaviorSanitizer; then
# builds the fuzz targets with clang and runs each for a short while. The
# builds are the presets of CMakePresets.json; each step's time is printed at
# the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

times=()
passed=0
step_start=0
begin_step() {
  echo "== $1 =="
  step_start=$(date +%s)
}
end_step() {
  times+=("$(printf '%-24s %4d s' "$1" $(($(date +%s) - step_start)))")
}

count_passed() {
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1")
  passed=$((passed + ${count:-0}))
}

run_suite() {
  local preset=$1
  shift
  begin_step "$preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  end_step "$preset: build"
  begin_step "$preset: tests"
  ctest --preset "$preset" "$@" | tee "build/$preset/ctest.log"
  end_step "$preset: tests"
  count_passed "build/$preset/ctest.log"
}

run_started=$(date +%s)
# The package test in a fresh Debian root mostly waits for the package
# registry and dpkg, so it runs beside the sanitizer build instead of before it.
run_suite test --label-exclude chroot
chroot_log=build/test/ctest-chroot.log
chroot_started=$(date +%s)
ctest --preset test --label-regex chroot >"$chroot_log" 2>&1 &
chroot_pid=$!
# A failure further on must not leave it running.
trap 'kill "$chroot_pid" 2>/dev/null || true' EXIT
run_suite asan
begin_step "fuzz smoke run"
scripts/fuzz.sh 10 | tee build/fuzz-smoke.log
end_step "fuzz smoke run"
fuzz_targets=$(grep -cE '^fuzz_[a-z_]+ .* none$' build/fuzz-smoke.log || true)

echo "== package in a fresh Debian root (started beside the sanitizer build) =="
chroot_status=0
wait "$chroot_pid" || chroot_status=$?
trap - EXIT
cat "$chroot_log"
times+=("$(printf '%-24s %4d s' "package in a fresh root" $(($(date +%s) - chroot_started)))")
if [[ $chroot_status -ne 0 ]]; then
  echo "the package test in a fresh Debian root failed" >&2
  exit "$chroot_status"
fi
count_passed "$chroot_log"

echo
printf '%s\n' "${times[@]}"
printf '%-24s %4d s\n' "total (after install)" $(($(date +%s) - run_started))
# Every step above stops the script on a failure, so reaching here means none.
echo "all suites: $((passed + fuzz_targets)) passed, 0 failed"
