#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the expected files, valid
# desktop entry and AppStream metadata in English and Russian, and metadata
# that agrees with the program's own title, version and home page.
set -uo pipefail
source "$(dirname "$0")/common.sh"

build=${1:?usage: install_check.sh build-dir title version-text home-page app-id release}
title=${2:?}
version=${3:?}
home_page=${4:?}
app_id=${5:?}
release=${6:?}
need_tools cmake desktop-file-validate appstreamcli file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# Exactly the expected files, no more.
installed_files "$app_id" | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "installed files differ from the expected list"

[[ -x "$prefix/bin/tintel" ]] || fail "bin/tintel is not executable"
for size in 16 32 48 128; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  # Matched whole, not piped to grep -q: a reader that stops early breaks the
  # pipe behind it, and pipefail would call that a failure.
  [[ "$(file -b "$png")" == "PNG image data, $size x $size,"* ]] || fail "$png: $(file -b "$png")"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
[[ "$(file -b "$svg")" == *SVG* ]] || fail "$svg: $(file -b "$svg")"

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log"; fail "desktop-file-validate rejects $desktop"; }
if grep -Ei "error|warning" "$work/desktop.log"; then
  fail "desktop-file-validate complains about $desktop"
fi

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1 ||
  { cat "$work/metainfo.log"; fail "appstreamcli validate rejects $metainfo"; }

# The desktop entry.
# entry KEY [GROUP]: the key's value in the group (the main one by default).
entry() {
  local group=${2:-Desktop Entry}
  awk -v key="$1" -v group="[$group]" '
    /^\[/ { inside = ($0 == group); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$desktop"
}
[[ "$(entry Name)" == "$title" ]] || fail "Name=$(entry Name)"
[[ "$(entry GenericName)" == "Color Picker" ]] || fail "GenericName=$(entry GenericName)"
# Russian, as the program speaks it: every text key has its [ru] twin, written
# in Cyrillic where it is not the program's name.
for key in Name GenericName Comment Keywords; do
  [[ -n "$(entry "$key[ru]")" ]] || fail "no $key[ru]"
done
[[ "$(entry "Name[ru]")" == "$title" ]] || fail "Name[ru]=$(entry "Name[ru]")"
for key in "GenericName[ru]" "Comment[ru]"; do
  LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$(entry "$key")" || fail "$key is not Russian: $(entry "$key")"
done
[[ -n "$(entry "Name[ru]" "Desktop Action pick")" ]] || fail "the pick action has no Name[ru]"
[[ "$(entry Icon)" == "$app_id" ]] || fail "Icon=$(entry Icon)"
[[ "$(entry Exec)" == "tintel" ]] || fail "Exec=$(entry Exec)"
[[ ";$(entry Actions)" == *";pick;"* ]] || fail "Actions=$(entry Actions)"
[[ "$(entry Name "Desktop Action pick")" == "Pick a Colour" ]] || fail "the pick action's Name"
[[ "$(entry Exec "Desktop Action pick")" == "tintel --pick" ]] || fail "the pick action's Exec"
for category in Graphics Development; do
  [[ ";$(entry Categories)" == *";$category;"* ]] || fail "Categories lack $category"
done

# The AppStream metadata.
has() { grep -qF -- "$1" "$metainfo" || fail "$metainfo lacks $1"; }
has "<id>$app_id</id>"
has "<name>$title</name>"
has "<summary>"
has "<description>"
has "<developer_name>Zelmo</developer_name>"
has "<launchable type=\"desktop-id\">$app_id.desktop</launchable>"
has "<url type=\"homepage\">$home_page</url>"
has "<image>${home_page}screenshot.png</image>"
has "<name xml:lang=\"ru\">$title</name>"
has "<summary xml:lang=\"ru\">"
has "<p xml:lang=\"ru\">"
has "<release version=\"$release\" date="
has "<content_rating type=\"oars-1.1\"/>"

# The installed program tells the same version.
out=$(run_headless "$prefix/bin/tintel" --version) || fail "tintel --version failed"
[[ "$out" == "tintel $version" ]] || fail "tintel --version printed '$out'"

echo "PASS"
