#!/usr/bin/env bash
# Installs what is missing, builds Tintel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTEL_BUILD_TESTS=OFF
cmake --build build/release -j2 --target tintel
exec build/release/tintel "$@"
