#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks its structure: the exact file list,
# the control fields, the desktop entry, the metainfo, the icons and lintian's verdict (no
# error, and no warning that lintian-accepted.txt does not explain). Installs nothing; the
# tools come from scripts/test.sh.
# Usage: check_package.sh BUILD_DIR VERSION EXPECTED_FILES LINTIAN_ACCEPTED
set -uo pipefail
build=$1 version=$2 expected=$3 accepted=$4
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian file gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/test.sh installs it)"
    exit 1
  fi
done

work=$(mktemp -d "$build/package-check.XXXXXX")
# The package's program folder is read-only, also in the packaging folder.
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/ravozuv_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  cat "$work/cpack.log"
  echo "FAIL: no $(basename "$deb")"
  exit 1
fi
echo "Built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Every file that belongs, and nothing else.
listing=$(dpkg-deb -c "$deb")
diff -u <(sort "$expected") <(awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort) \
  || fail "the package's files differ from the expected list (- missing, + unexpected)"
awk '$2 != "root/root"' <<<"$listing" | grep . && fail "files not owned by root"
grep -q '^dr-xr-xr-x .* \./usr/lib/ravozuv/$' <<<"$listing" || fail "the program folder is writable"
for program in usr/bin/ravozuv usr/lib/ravozuv/ravozuv; do
  grep -q "^-rwxr-xr-x .* \./$program\$" <<<"$listing" || fail "$program is not an executable of mode 0755"
done

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ravozuv ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
depends=$(field Depends)
for dependency in ca-certificates libc6 libcurl4 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 zlib1g; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
# The CJK font and both dictionaries always; the speech plugin and voices when the program was
# built with Listen (it then depends on Qt TextToSpeech).
recommends="fonts-wqy-microhei, dict-freedict-eng-fra, dict-freedict-fra-eng"
if grep -Eq "(^|, )libqt6texttospeech6( |,|$)" <<<"$depends"; then
  recommends+=", qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng"
fi
[ "$(field Recommends)" = "$recommends" ] || fail "Recommends: $(field Recommends), not $recommends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod -R u+w "$root"

desktop="$root/usr/share/applications/ravozuv.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/bin/ravozuv' "$desktop" || fail "the menu entry does not start /usr/bin/ravozuv"

metainfo="$root/usr/share/metainfo/org.example.ravozuv.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
[ "$release" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is not $version: $release"

changelog=$(gzip -dc "$root/usr/share/doc/ravozuv/changelog.gz" | head -n 1)
[[ "$changelog" == "ravozuv ($version) "* ]] || fail "the changelog's newest entry is not $version: $changelog"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$root/usr/share/doc/ravozuv/copyright" || fail "copyright is not in the machine-readable format"

for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/ravozuv.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

# Lintian: no error; a warning only when the accepted list says why it stays.
started=$(date +%s%N)
report=$(lintian --tag-display-limit 0 "$deb" 2>&1)
status=$?
echo "lintian took $((($(date +%s%N) - started) / 1000000)) ms"
[ -n "$report" ] && echo "$report"
grep -q '^E: ' <<<"$report" && fail "lintian reports errors"
[ $status -eq 0 ] || fail "lintian exit status $status"
while read -r kind _ tag _; do
  [ "$kind" = W: ] || continue
  grep -q "^$tag " "$accepted" || fail "lintian warning $tag is not in $(basename "$accepted")"
done <<<"$report"

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "The package passed every check"
