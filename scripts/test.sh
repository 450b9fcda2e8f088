#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build and one under AddressSanitizer + UndefinedBehaviorSanitizer; then
# builds the fuzz targets with clang and runs each for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

passed=0
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j2
  ctest --test-dir "$dir" --output-on-failure -j2 | tee "$dir/ctest.log"
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")
  passed=$((passed + ${count:-0}))
}

echo "== normal build =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan) =="
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTINTEL_SANITIZE=ON
echo "== fuzz smoke run (clang, 20 s per target) =="
scripts/fuzz.sh 20 | tee build/fuzz-smoke.log
fuzz_targets=$(grep -cE '^fuzz_[a-z_]+ .* none$' build/fuzz-smoke.log || true)

# Every step above stops the script on a failure, so reaching here means none.
echo "all suites: $((passed + fuzz_targets)) passed, 0 failed"
