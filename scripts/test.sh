#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build and one under AddressSanitizer + UndefinedBehaviorSanitizer; then
# builds the fuzz targets with clang and runs each for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j2
  ctest --test-dir "$dir" --output-on-failure -j2
}

echo "== normal build =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan) =="
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTINTEL_SANITIZE=ON
echo "== fuzz smoke run (clang, 20 s per target) =="
scripts/fuzz.sh 20
