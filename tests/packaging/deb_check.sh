#!/usr/bin/env bash
# Builds the .deb with CPack into deb-dir (left for deb_install.sh) and checks
# its control fields and contents.
set -uo pipefail
source "$(dirname "$0")/common.sh"

build=${1:?usage: deb_check.sh build-dir deb-dir path/to/Program.h app-id}
deb_dir=${2:?}
header=${3:?}
app_id=${4:?}
need_tools cpack dpkg-deb dpkg-shlibdeps file

version=$(program_constant "$header" kVersionText)
home_page=$(program_constant "$header" kHomePageUrl)

rm -rf "$deb_dir"
mkdir -p "$deb_dir"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$deb_dir" >"$deb_dir/cpack.log" 2>&1 ||
  { cat "$deb_dir/cpack.log"; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one .deb in $deb_dir, found ${#debs[@]}"
deb=${debs[0]}
[[ "$(basename "$deb")" == "tintel_${version}.0_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected package file name $(basename "$deb")"

dpkg-deb --info "$deb" >"$deb_dir/info.txt" || fail "dpkg-deb --info failed"
cat "$deb_dir/info.txt"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == "tintel" ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version.0" ]] || fail "Version: $(field Version)"
[[ "$(field Homepage)" == "$home_page" ]] || fail "Homepage: $(field Homepage)"
[[ "$(field Section)" == "graphics" ]] || fail "Section: $(field Section)"
depends=$(field Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libc6 libstdc++6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb --contents "$deb" >"$deb_dir/contents.txt" || fail "dpkg-deb --contents failed"
cat "$deb_dir/contents.txt"
installed_files "$app_id" | sed 's|^|./usr/|' | sort >"$deb_dir/expected"
awk '$1 !~ /^d/ { print $6 }' "$deb_dir/contents.txt" | sort >"$deb_dir/actual"
diff -u "$deb_dir/expected" "$deb_dir/actual" || fail "the package's files differ from the expected list"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/tintel$' "$deb_dir/contents.txt" ||
  fail "usr/bin/tintel is not an executable owned by root"

echo "PASS"
