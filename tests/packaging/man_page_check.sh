#!/usr/bin/env bash
# The manual page keeps in step with --help: the same options and the same
# notation names, and it renders without a warning from man.
set -uo pipefail
source "$(dirname "$0")/common.sh"

tintel=${1:?usage: man_page_check.sh path/to/tintel path/to/tintel.1}
page=${2:?}
need_tools man

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

help=$(run_headless "$tintel" --help) || fail "tintel --help failed"

# The options: in --help the indented lines that start with a dash; in the
# page the tagged paragraphs of the OPTIONS section.
grep -oE '^  (-[a-z], )?--[a-z-]+' <<<"$help" | grep -oE -- '-{1,2}[a-z-]+' | sort >"$work/help-options"
sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$page" | sed 's/\\-/-/g' |
  grep -oE -- '-{1,2}[a-z][a-z-]*' | sort >"$work/page-options"
[[ -s "$work/help-options" ]] || fail "no options found in --help: $help"
diff -u "$work/help-options" "$work/page-options" ||
  fail "the manual page's options differ from tintel --help"

# The notation names: in --help after "NAME is one of:", in the page the
# bold words that follow the same words.
sed -n '/NAME is one of:/,/^$/p' <<<"$help" | tail -n +2 | tr ',. ' '\n\n\n' | grep -v '^$' |
  sort >"$work/help-formats"
sed -n '/is one of:/,/^\.SH /{/^\.BR /p}' "$page" | sed 's/\\-/-/g' | awk '{print $2}' |
  sort >"$work/page-formats"
[[ -s "$work/help-formats" ]] || fail "no notation names found in --help"
diff -u "$work/help-formats" "$work/page-formats" ||
  fail "the manual page's notation names differ from tintel --help"

# man's own check, as Debian's package checker runs it.
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
  >/dev/null 2>"$work/warnings" || fail "man cannot render $page"
if [[ -s "$work/warnings" ]]; then
  cat "$work/warnings"
  fail "man warns about $page"
fi

echo "PASS"
