#!/usr/bin/env bash
# What `cmake --install` puts on a machine and what the Debian package holds.
# The plain install: the program, its manual page, a launcher and AppStream
# data that validate, the icon in every hicolor size. The package, built by
# dpkg-buildpackage exactly as `make package` builds it: the game in
# /usr/games, Section games, a hardened binary, dependencies that cover every
# library the program loads, the fonts and the icon theme, and neither an
# error nor a warning from lintian --pedantic; its build ran the unit tests
# and left the display tests out, and left the source tree as it was.
#   packaging.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
src=$2
# The game's version, as project() writes it (tests/desktop/version.sh ties the
# other files that name it to the same).
game_version=$(sed -n 's/^project(Galdrix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
work=$3
rm -rf "$work"
mkdir -p "$work"
checks=0
fail() { echo "packaging: FAIL: $*"; exit 1; }
ok() { checks=$((checks + 1)); }

id=$(basename "$src"/packaging/*.desktop .desktop)
icon_files() { for s in 16 24 32 48 64 128 256; do echo "$1/share/icons/hicolor/${s}x$s/apps/$id.png"; done
               echo "$1/share/icons/hicolor/scalable/apps/$id.svg"; }
root=$work/root
cmake --install "$build" --prefix "$root/usr" >/dev/null

# Exactly these files, and nothing of the tests or benchmarks.
expected=$(
  echo usr/bin/galdrix
  echo usr/share/man/man6/galdrix.6
  echo "usr/share/applications/$id.desktop"
  echo "usr/share/metainfo/$id.metainfo.xml"
  icon_files usr
)
installed=$(cd "$root" && find . -type f | sed 's|^\./||')
[ "$(sort <<<"$expected")" = "$(sort <<<"$installed")" ] ||
  fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(sort <<<"$installed"))"
[ -x "$root/usr/bin/galdrix" ] || fail "program not executable"
ok

# The launcher.
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop file does not validate"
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

# AppStream, checked pedantically as a file (no error, no warning) and as an
# installed tree (which also checks that the launcher and icon it names are
# there), and carrying what a software centre shows beside the description.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "metainfo does not validate:"$'\n'"$report"
! grep -E '^[EW]:' <<<"$report" || fail "metainfo has errors or warnings"
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "installed tree does not validate: $(appstreamcli validate-tree --no-net "$root")"
/usr/bin/python3 - "$metainfo" "$id" "$game_version" <<'PY' || fail "metainfo lacks what a software centre shows"
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
text = lambda path: (c.findtext(path) or "").strip()
problems = []
if text("project_license") != "MIT": problems.append("project_license is not MIT")
if text("metadata_license") not in ("CC0-1.0", "FSFAP"): problems.append("metadata_license")
if not text("developer_name"): problems.append("no developer name")
if c.find("content_rating[@type='oars-1.1']") is None: problems.append("no OARS 1.1 content rating")
if not [r for r in c.iter("release") if r.get("version") == sys.argv[3] and r.get("date")]: problems.append("no dated release " + sys.argv[3])
if text("launchable[@type='desktop-id']") != sys.argv[2] + ".desktop": problems.append("launchable")
if text("provides/binary") != "galdrix": problems.append("provides no binary")
if not c.findall("keywords/keyword"): problems.append("no keywords")
print("\n".join(problems))
sys.exit(bool(problems))
PY
ok

# Each fixed-size icon is that size and drawn (not empty), and the SVG is an SVG.
for png in $(icon_files "$root/usr" | grep '\.png$'); do
  s=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$s" ] || fail "$png is not $s"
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

# The manual page renders without a complaint from groff (what lintian runs),
# names the options the program takes and the keys it plays with.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
               "$root/usr/share/man/man6/galdrix.6" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "manual page warnings:"$'\n'"$man_warnings"
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man6/galdrix.6" 2>/dev/null)
for word in NAME SYNOPSIS OPTIONS KEYS FILES --help --version -platform -display /usr/games/galdrix MIT; do
  grep -qF -- "$word" <<<"$page" || fail "manual page does not mention $word"
done
ok

# The Debian package, built from a copy of the tree as `make package` does.
tree_state() { git -C "$src" status --porcelain --untracked-files=all 2>/dev/null || true; }
before=$(tree_state)
bash "$src/packaging/build-deb.sh" "$work/pkg" "$(nproc)" >"$work/build.log" 2>&1 ||
  fail "package build failed:"$'\n'"$(tail -n 60 "$work/build.log")"
[ "$(tree_state)" = "$before" ] || fail "the package build changed the source tree:"$'\n'"$(diff <(echo "$before") <(tree_state))"
version=$(cd "$src" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb=$work/pkg/galdrix_${version}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/pkg")"
[[ $version =~ ^${game_version//./\\.}-[0-9]+$ ]] || fail "package version $version is not the game's $game_version with a Debian revision"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = galdrix ] || fail "package name"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version)"
[ "$(field Section)" = games ] || fail "section"
[ "$(field Architecture)" = "$arch" ] || fail "architecture"
ok

# The package's build ran exactly the tests that need no display, and they passed.
unit=$(ctest --test-dir "$build" -N -LE 'display|package' | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
ran=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*Passed.*/\1/p' "$work/build.log" | sort)
[ -n "$unit" ] || fail "no unit tests found in $build"
[ "$unit" = "$ran" ] || fail "tests the package build passed differ from the unit tests:"$'\n'"$(diff <(echo "$unit") <(echo "$ran"))"
ok

# The plain install's files, with the game in /usr/games, the manual page
# compressed, the copyright and changelog Debian requires, and lintian's
# overrides.
packed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||')
expected_deb=$(
  sed 's|^usr/bin/|usr/games/|; s|^usr/share/man/man6/galdrix.6$|&.gz|' <<<"$expected"
  echo usr/share/doc/galdrix/copyright
  echo usr/share/doc/galdrix/changelog.Debian.gz
  echo usr/share/lintian/overrides/galdrix
)
[ "$(sort <<<"$expected_deb")" = "$(sort <<<"$packed")" ] ||
  fail "package files differ:"$'\n'"$(diff <(sort <<<"$expected_deb") <(sort <<<"$packed"))"
dpkg-deb -x "$deb" "$work/unpacked"
exe=$work/unpacked/usr/games/galdrix
[ -x "$exe" ] || fail "packaged program not executable"
# A desktop session's PATH holds /usr/games, so the launcher's Exec finds it there.
exec_name=$(sed -n 's/^Exec=//p' "$work/unpacked/usr/share/applications/$id.desktop" | cut -d' ' -f1)
[ -x "$work/unpacked/usr/games/$exec_name" ] || fail "Exec=$exec_name is not in /usr/games"
cmp -s "$work/unpacked/usr/share/doc/galdrix/copyright" "$src/debian/copyright" || fail "copyright file"
grep -qF "Copyright (c) 2026 the Galdrix developers" "$src/LICENSE" || fail "LICENSE holder"
ok

# Every library the unpacked program links belongs to a package that the
# package depends on, and so do the fonts the stored faces are mapped to and
# the icon theme whose folders hold the icon.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//; s/|.*//')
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
# The faces that stand in on Linux for the kinds of the core's table of
# stored faces (the Qt backend's TInstalledFace constants); the browser
# backend's lists of faces are for the page's browser to choose from, not
# fonts to install.
faces=$( (grep -ohP 'TInstalledFace \w+\{"\K[^"]+' "$src"/platform/qt/*.cpp || true) | sort -u)
[ -n "$faces" ] || fail "no face table found in the platform"
while read -r face; do
  file=$(fc-match -f '%{file}' "$face")
  [ "$(fc-match -f '%{family[0]}' "$face")" = "$face" ] || fail "$face is not installed here"
  pkg=$(owner "$(readlink -f "$file")")
  [ -n "$pkg" ] || pkg=$(owner "$file")
  grep -qx "$pkg" <<<"$depends" || fail "font $face comes from $pkg, which the package does not depend on"
done <<<"$faces"
grep -qx hicolor-icon-theme <<<"$depends" || fail "package does not depend on hicolor-icon-theme"
ok

# The hardening of Debian's build flags, as hardening-check finds it in the
# packaged binary: PIE, stack protector, fortified functions, read-only
# relocations, immediate binding. Its control-flow check cannot pass on
# Debian 12: that needs start files built for it, and Debian 12's are not
# (their notes carry no IBT or shadow-stack feature), so the linker drops the
# mark from every program. A function it lists as unprotected is no fault by
# itself: the compiler calls the plain one where it proves the size at build
# time. Every compile of the game's sources must have run with optimisation
# and the protections.
hardening-check --verbose "$exe" >"$work/hardening.txt" 2>&1 || true
sed 's/^/hardening-check: /' "$work/hardening.txt"
hardening-check --nocfprotection "$exe" >/dev/null ||
  fail "hardening-check: a protection is missing"
compiles=$(grep -E '/c\+\+ .* -c [^ ]*/(platform|platform/qt|engine|controls|window)/[A-Za-z0-9]+\.cpp$' "$work/build.log" || true)
[ -n "$compiles" ] || fail "no compile of the game's sources in the build log"
for flag in -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection; do
  unflagged=$(grep -v -e " $flag " <<<"$compiles" || true)
  [ -z "$unflagged" ] || fail "compiled without $flag:"$'\n'"$unflagged"
done
ok

# lintian judges the upload: the package, its -dbgsym companion and the
# .buildinfo. Any error or warning fails; info and pedantic tags are shown.
changes=$work/pkg/galdrix_${version}_$arch.changes
lintian --pedantic --display-info --fail-on error,warning "$changes" >"$work/lintian.txt" 2>&1 ||
  fail "lintian:"$'\n'"$(cat "$work/lintian.txt")"
! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
sed 's/^/lintian: /' "$work/lintian.txt"
ok

echo "packaging: $checks passed, 0 failed"
