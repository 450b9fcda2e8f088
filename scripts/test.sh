#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test once under
# AddressSanitizer + UndefinedBehaviorSanitizer, the end-to-end tests with the
# sanitized program included; builds the program as it ships in a small tree
# of its own for the package's tests; then builds the fuzz targets with clang
# and runs each for a short while. The builds are the presets of
# CMakePresets.json. Each step's time and processor time are printed at the
# end, and the number of tests passed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p build

times=()
passed=0
step_start=0
step_cpu=0
# The processor time, user and system, of every child the script has waited
# for so far, in hundredths of a second, into $cpu: on a shared machine it says
# more than the wall time. A job in the background counts in the step during
# which it ended. Not in a subshell, $(...), which would count its own
# children, none.
cpu=0
times_file=build/test-times.txt
read_cpu() {
  local shell_times child_times
  times >"$times_file"
  { read -r shell_times; read -r child_times; } <"$times_file"
  local user=${child_times%% *} sys=${child_times##* }
  cpu=$(($(to_centiseconds "$user") + $(to_centiseconds "$sys")))
}
to_centiseconds() {
  local minutes=${1%%m*} seconds=${1#*m}
  seconds=${seconds%s}
  echo $((10#$minutes * 6000 + 10#${seconds%.*} * 100 + 10#$(printf '%.2s' "${seconds#*.}00")))
}
begin_step() {
  echo "== $1 =="
  step_start=$(date +%s)
  read_cpu
  step_cpu=$cpu
}
end_step() {
  read_cpu
  times+=("$(printf '%-28s %4d s   cpu %4d s' "$1" $(($(date +%s) - step_start)) \
    $(((cpu - step_cpu) / 100)))")
}

count_passed() {
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1")
  passed=$((passed + ${count:-0}))
}

build() {
  begin_step "$1: build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  end_step "$1: build"
}

print_times() {
  echo
  printf '%s\n' "${times[@]}"
  read_cpu
  printf '%-28s %4d s   cpu %4d s\n' "total (after install)" $(($(date +%s) - run_started)) \
    $((cpu / 100))
}

background=()
# A failure further on must leave nothing running, and still shows the times so far.
finish() {
  local status=$?
  for pid in "${background[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  [[ $status -eq 0 ]] || print_times
}
trap finish EXIT

run_started=$(date +%s)
# The package's tree first: it is small, and its test in a fresh Debian root
# mostly waits for the package registry and dpkg, so it runs beside the
# sanitizer build instead of after it.
build package
package_log=build/package/ctest.log
package_started=$(date +%s)
ctest --preset package >"$package_log" 2>&1 &
package_pid=$!
background+=("$package_pid")

build asan
# Many of the sanitizer tests wait on X servers and child processes; the fuzz
# targets build meanwhile at the lowest priority, from what the tests leave.
cmake --preset fuzz >/dev/null
nice -n 19 cmake --build --preset fuzz >build/fuzz-build.log 2>&1 &
fuzz_build_pid=$!
background+=("$fuzz_build_pid")
begin_step "asan: tests"
ctest --preset asan | tee build/asan/ctest.log
end_step "asan: tests"
count_passed build/asan/ctest.log

begin_step "fuzz smoke run"
wait "$fuzz_build_pid" || { cat build/fuzz-build.log; exit 1; }
scripts/fuzz.sh 10 --jobs 2 | tee build/fuzz-smoke.log
end_step "fuzz smoke run (+ build)"
fuzz_targets=$(grep -cE '^fuzz_[a-z_]+ .* none$' build/fuzz-smoke.log || true)

echo "== package tests (started beside the sanitizer build) =="
package_status=0
wait "$package_pid" || package_status=$?
cat "$package_log"
times+=("$(printf '%-28s %4d s' "package tests, beside" $(($(date +%s) - package_started)))")
if [[ $package_status -ne 0 ]]; then
  echo "the package's tests failed" >&2
  exit "$package_status"
fi
count_passed "$package_log"

print_times
# Every step above stops the script on a failure, so reaching here means none.
echo "all suites: $((passed + fuzz_targets)) passed, 0 failed"
