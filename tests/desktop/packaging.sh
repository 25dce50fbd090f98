#!/usr/bin/env bash
# What `cmake --install` puts on a machine and what the Debian package holds:
# the program, a launcher that validates and points at the installed program
# and icon, AppStream data that validates, the icon in every hicolor size, and
# a package whose dependencies cover every library the program loads and the
# fonts that stand in for the stored faces.
#   packaging.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
src=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
checks=0
fail() { echo "packaging: FAIL: $*"; exit 1; }
ok() { checks=$((checks + 1)); }

id=$(basename "$src"/packaging/*.desktop .desktop)
root=$work/root
cmake --install "$build" --prefix "$root/usr" >/dev/null

# Exactly these files, and nothing of the tests or benchmarks.
expected=$(
  echo usr/bin/galdrix
  echo "usr/share/applications/$id.desktop"
  echo "usr/share/metainfo/$id.metainfo.xml"
  echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
  for s in 16 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done
)
installed=$(cd "$root" && find . -type f | sed 's|^\./||')
[ "$(sort <<<"$expected")" = "$(sort <<<"$installed")" ] ||
  fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(sort <<<"$installed"))"
ok
[ -x "$root/usr/bin/galdrix" ] || fail "program not executable"
ok

# The launcher.
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop file does not validate"
ok
key() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$root/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec does not name the installed program"
[ "$(key Icon)" = "$id" ] || fail "Icon is not the installed icon's name"
[ "$(key Type)" = Application ] || fail "not an application"
[[ ";$(key Categories)" == *";Game;"* ]] || fail "not in the Game category"
for k in Name 'Name\[es\]' Comment 'Comment\[es\]' GenericName 'GenericName\[es\]'; do
  [ -n "$(key "$k")" ] || fail "launcher lacks $k"
done
[ "$(key 'Comment\[es\]')" != "$(key Comment)" ] || fail "Spanish comment is the English one"
ok

# AppStream, checked file by file and as an installed tree (which also checks
# that the launcher and icon it refers to are there).
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "metainfo does not validate: $(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml")"
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "installed tree does not validate: $(appstreamcli validate-tree --no-net "$root")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo does not launch the installed desktop file"
ok

# Each fixed-size icon is that size and drawn (not empty), and the SVG is an SVG.
for s in 16 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${s}x$s/apps/$id.png
  [ "$(identify -format '%wx%h' "$png")" = "${s}x$s" ] || fail "$png is not ${s}x$s"
  opaque=$(convert "$png" -alpha extract -format '%[fx:mean]' info:)
  awk -v o="$opaque" 'BEGIN { exit !(o > 0.5) }' || fail "$png is mostly transparent ($opaque)"
done
# ImageMagick names the format its SVG delegate renders to, so the document
# itself is read: well-formed XML whose root is an SVG element.
/usr/bin/python3 - "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" <<'PY' || fail "scalable icon is not an SVG"
import sys, xml.etree.ElementTree as ET
sys.exit(ET.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")
PY
ok

# The Debian package, built from the same install rules.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/galdrix_*.deb)
[[ $(basename "$deb") =~ ^galdrix_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "unexpected package file name $(basename "$deb")"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = galdrix ] || fail "package name"
[ "$(field Section)" = games ] || fail "section"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
ok

# Same files as the plain install, under /usr.
packed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||')
[ "$(sort <<<"$expected")" = "$(sort <<<"$packed")" ] ||
  fail "package files differ:"$'\n'"$(diff <(sort <<<"$expected") <(sort <<<"$packed"))"
ok

# Every library the unpacked program links belongs to a package that the
# package depends on, and so do the fonts the stored faces are mapped to.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//; s/|.*//')
dpkg-deb -x "$deb" "$work/unpacked"
exe=$work/unpacked/usr/bin/galdrix
owner() { { dpkg -S "$1" 2>/dev/null || true; } | head -n1 | cut -d: -f1; }
needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6; do
  grep -qx "$lib" <<<"$needed" || fail "program does not link $lib"
done
while read -r soname; do
  path=$(ldd "$exe" | awk -v n="$soname" '$1 == n { print $3 }')
  [ -n "$path" ] || fail "$soname does not resolve"
  pkg=$(owner "$path")
  [ -n "$pkg" ] || pkg=$(owner "$(readlink -f "$path")")
  [ -n "$pkg" ] || fail "no package owns $path"
  grep -qx "$pkg" <<<"$depends" || fail "$soname comes from $pkg, which the package does not depend on"
done <<<"$needed"
faces=$(grep -oP '\{"[^"]+", "\K[^"]+(?="\})' "$src/platform/Surface.cpp" | sort -u)
[ -n "$faces" ] || fail "no face table found in the platform"
while read -r face; do
  file=$(fc-match -f '%{file}' "$face")
  [ "$(fc-match -f '%{family[0]}' "$face")" = "$face" ] || fail "$face is not installed here"
  pkg=$(owner "$(readlink -f "$file")")
  [ -n "$pkg" ] || pkg=$(owner "$file")
  grep -qx "$pkg" <<<"$depends" || fail "font $face comes from $pkg, which the package does not depend on"
done <<<"$faces"
ok

echo "packaging: $checks passed, 0 failed"
