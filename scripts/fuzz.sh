#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a while over its
# seed corpus, printing the executions per target. Fails when any target
# finds an input that crashes or breaks a check; the input is kept under
# build/fuzz/findings/<target>/.
#
# Usage: scripts/fuzz.sh [seconds per target] [--runs N] [--jobs N] [target...]
#   scripts/fuzz.sh 10 --jobs 2        # the smoke run of the test script
#   scripts/fuzz.sh --runs 1000000     # a long run: at least N executions each
# --jobs runs that many targets at once (default 1: the executions per second
# of a lone target are the figure to compare between runs).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/fuzz

seconds=20
runs=
jobs=1
targets=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    [0-9]*) seconds=$1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [[ ${#targets[@]} -eq 0 ]]; then
  # Every fuzz_*.cpp of the fuzz folder is a target.
  for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" >/dev/null
# The fuzz folder is a subproject of the tree's build.
targets_dir=$build/fuzz

# The targets write their files under TMPDIR: memory is faster than a disk.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
# QSettings decodes serialised values in the settings file itself, and a
# damaged one can make it ask for some 20 GB in one piece. A machine may grant
# that untouched or refuse it; the program copes with both (a bad-input row
# holds the case), but under ASan a granted reservation costs gigabytes of
# shadow memory. So single requests beyond 4 GB are refused here, as a smaller
# machine would, and the memory really used is still held to 2 GB.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=4096}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if [[ -n $runs ]]; then
  limit=(-runs="$runs")
  budget="$runs runs"
else
  limit=(-max_total_time="$seconds")
  budget="$seconds s"
fi

# One target's run; its line of the table goes to build/fuzz/<target>.result.
run_target() {
  local target=$1
  local work=$build/work/$target findings=$build/findings/$target
  mkdir -p "$work" "$findings"
  local log=$build/$target.log
  echo "== $target ($budget)"
  local start status=0
  start=$(date +%s)
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  "$targets_dir/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=65536 \
    -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local elapsed=$(($(date +%s) - start))
  local executions verdict artifact
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ $status -eq 0 ]]; then
    verdict=none
  else
    artifact=$(sed -n 's/.*Test unit written to \(.*\)/\1/p' "$log" | tail -1)
    verdict="FOUND (${artifact:-see $log})"
    grep -E "ERROR|check failed|SUMMARY" "$log" | head -5 || true
  fi
  printf '%-20s %8s %14s %12s  %s\n' "$target" "${elapsed}s" "${executions:-?}" \
    "$([[ -n $executions && $elapsed -gt 0 ]] && echo $((executions / elapsed)) || echo '?')" \
    "$verdict" >"$build/$target.result"
  [[ $status -eq 0 ]]
}

failed=0
running=0
# A stopped run leaves no target running.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
for target in "${targets[@]}"; do
  rm -f "$build/$target.result"
  if [[ $running -ge $jobs ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done

echo
printf '%-20s %8s %14s %12s  %s\n' target time executions "per second" findings
for target in "${targets[@]}"; do
  cat "$build/$target.result" 2>/dev/null || printf '%-20s  did not finish\n' "$target"
done
exit $failed
