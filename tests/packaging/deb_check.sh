#!/usr/bin/env bash
# Builds the .deb with CPack into deb-dir (left for deb_root.sh) and inspects
# it with dpkg-deb: control fields, contents, changelog and maintainer scripts.
set -uo pipefail
source "$(dirname "$0")/common.sh"

build=${1:?usage: deb_check.sh build-dir deb-dir version home-page app-id}
deb_dir=${2:?}
version=${3:?}
home_page=${4:?}
app_id=${5:?}
need_tools cpack dpkg-deb dpkg-shlibdeps file

rm -rf "$deb_dir"
mkdir -p "$deb_dir"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$deb_dir" >"$deb_dir/cpack.log" 2>&1 ||
  { cat "$deb_dir/cpack.log"; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one .deb in $deb_dir, found ${#debs[@]}"
deb=${debs[0]}
[[ "$(basename "$deb")" == "tintel_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected package file name $(basename "$deb")"

dpkg-deb --info "$deb" >"$deb_dir/info.txt" || fail "dpkg-deb --info failed"
cat "$deb_dir/info.txt"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == "tintel" ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Homepage)" == "$home_page" ]] || fail "Homepage: $(field Homepage)"
[[ "$(field Section)" == "graphics" ]] || fail "Section: $(field Section)"
depends=$(field Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation2 libc6 \
               libstdc++6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
# The reason for the font, where apt shows it. Matched whole, not piped to
# grep -q, which stops reading at the match and breaks the pipe behind it.
[[ "$(field Description)" == *"Liberation Sans"* ]] || fail "the description does not say why the font"

# No maintainer scripts: nothing runs as root when the package is installed.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort >"$deb_dir/control-files"
printf '%s\n' control md5sums >"$deb_dir/expected-control-files"
diff -u "$deb_dir/expected-control-files" "$deb_dir/control-files" ||
  fail "the package's control files differ from control and md5sums"

dpkg-deb --contents "$deb" >"$deb_dir/contents.txt" || fail "dpkg-deb --contents failed"
cat "$deb_dir/contents.txt"
installed_files "$app_id" | sed 's|^|./usr/|' | sort >"$deb_dir/expected"
awk '$1 !~ /^d/ { print $6 }' "$deb_dir/contents.txt" | sort >"$deb_dir/actual"
diff -u "$deb_dir/expected" "$deb_dir/actual" || fail "the package's files differ from the expected list"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/tintel$' "$deb_dir/contents.txt" ||
  fail "usr/bin/tintel is not an executable owned by root"

# The changelog's latest entry is this version.
package_file() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/$1"; }
# Each file is read whole before its first line is looked at: a reader that
# stops early would break the pipe behind it, and pipefail would call that a
# failure of the check.
changelog=$(package_file share/doc/tintel/changelog.gz | gzip -dc)
latest=${changelog%%$'\n'*}
[[ "$latest" == "tintel ($version) "* ]] || fail "the changelog starts with '$latest'"
copyright=$(package_file share/doc/tintel/copyright)
[[ "${copyright%%$'\n'*}" == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
  fail "the copyright file is not in the machine-readable format"

echo "PASS"
