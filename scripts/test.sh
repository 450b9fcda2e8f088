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

run_suite() {
  local preset=$1
  begin_step "$preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  end_step "$preset: build"
  begin_step "$preset: tests"
  ctest --preset "$preset" | tee "build/$preset/ctest.log"
  end_step "$preset: tests"
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "build/$preset/ctest.log")
  passed=$((passed + ${count:-0}))
}

run_started=$(date +%s)
run_suite test
run_suite asan
begin_step "fuzz smoke run"
scripts/fuzz.sh 10 | tee build/fuzz-smoke.log
end_step "fuzz smoke run"
fuzz_targets=$(grep -cE '^fuzz_[a-z_]+ .* none$' build/fuzz-smoke.log || true)

echo
printf '%s\n' "${times[@]}"
printf '%-24s %4d s\n' "total (after install)" $(($(date +%s) - run_started))
# Every step above stops the script on a failure, so reaching here means none.
echo "all suites: $((passed + fuzz_targets)) passed, 0 failed"
