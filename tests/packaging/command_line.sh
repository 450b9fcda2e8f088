#!/usr/bin/env bash
# The real program's command line: --version and --help print and end without
# needing a display; anything else is a usage error with exit code 2.
set -uo pipefail
source "$(dirname "$0")/common.sh"

tintel=${1:?usage: command_line.sh path/to/tintel version-text home-page}
version=${2:?}
home_page=${3:?}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run ARGS...: sets $code, $out and $err.
run() {
  run_headless "$tintel" "$@" >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for flag in --version -v; do
  run "$flag"
  [[ $code -eq 0 ]] || fail "$flag: exit code $code ($err)"
  [[ "$out" == "tintel $version" ]] || fail "$flag printed '$out'"
  [[ -z "$err" ]] || fail "$flag wrote to standard error: $err"
done

for flag in --help -h; do
  run "$flag"
  [[ $code -eq 0 ]] || fail "$flag: exit code $code ($err)"
  grep -q '^Usage: tintel \[--help\] \[--version\] \[--pick \[--format NAME\]\]$' "$work/out" || fail "$flag: no usage line: $out"
  grep -qF -- "--version" "$work/out" || fail "$flag does not name --version"
  grep -qxF "Home page: $home_page" "$work/out" || fail "$flag does not give the home page"
done

for arguments in "--bogus" "-x" "colours.txt" "-platform" "--pick --format=css"; do
  # shellcheck disable=SC2086
  run $arguments
  [[ $code -eq 2 ]] || fail "'$arguments': exit code $code, expected 2"
  [[ -z "$out" ]] || fail "'$arguments' wrote to standard output: $out"
  grep -qF "Try 'tintel --help' for more information." "$work/err" ||
    fail "'$arguments': no hint at --help: $err"
done

echo "PASS"
