#!/usr/bin/env bash
# Installs Sunwarden into a scratch folder (or builds the .deb and unpacks it
# there), then checks the installed tree: the files, the desktop entry and
# AppStream data, a document opened from the installed share folder, and the
# installed program starting offscreen.
# Usage: install_test.sh install|deb BUILD_DIR INSTALLCHECK APP_ID
set -euo pipefail
mode=$1 build=$2 check=$3 appid=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ "$mode" = install ]; then
  cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
  prefix="$scratch/prefix"
else
  (cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
  deb=$(ls "$scratch"/deb/*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libqt6sql6-sqlite libgeonames0; do
    grep -q "$lib" <<<"$depends" || { echo "the package does not depend on $lib"; exit 1; }
  done
  dpkg-deb -x "$deb" "$scratch/root"
  prefix="$scratch/root/usr"
fi

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/sunwarden" ] || fail "no program in bin/"
# Stripped: no symbol table and no debugging sections go out with the program.
if readelf -S -W "$prefix/bin/sunwarden" | grep -qE ' \.(symtab|debug_[a-z]+) '; then
  fail "the installed program is not stripped"
fi
# The network stack, the gazetteer and printing are modules loaded on first
# use, not libraries the program loads at start-up.
needed=$(readelf -d "$prefix/bin/sunwarden" | grep NEEDED || true)
if grep -qiE 'Qt6Network|Qt6PrintSupport|geonames|libgio' <<<"$needed"; then
  fail "the program links at start-up what its modules should load: $needed"
fi
for module in sunwarden_http sunwarden_places sunwarden_print; do
  [ -n "$(find "$prefix/lib" -name "$module.so")" ] || fail "no $module module installed"
done
docs="$prefix/share/sunwarden/documents"
# Every document the build tree holds, the filled-in contact page among them.
built=$(find "$build/bin/documents" -name '*.rtf' | wc -l)
count=$(find "$docs" -name '*.rtf' | wc -l)
[ "$built" -gt 0 ] && [ "$count" -eq "$built" ] || fail "$count documents installed, not $built"
[ -f "$docs/Risk Score  75 recommendation.rtf" ] || fail "a document name lost its spaces"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$appid.svg" ] || fail "no scalable icon"
for size in 16 32 48 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$appid.png" ] || fail "no ${size}px icon"
done
desktop-file-validate "$prefix/share/applications/$appid.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$appid.metainfo.xml" >/dev/null
grep -q "@SUNWARDEN" "$docs/Contact Sunwarden.rtf" && fail "the contact page still holds a placeholder"

# The check program runs from the installed bin folder, as the program does.
cp "$check" "$prefix/bin/"
QT_QPA_PLATFORM=offscreen "$prefix/bin/$(basename "$check")"

# The installed program starts and stays up until it is stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/sunwarden"
rc=$?
set -e
[ "$rc" -eq 124 ] || fail "the installed program ended with status $rc instead of running"
echo "installed tree ($mode) is complete"
