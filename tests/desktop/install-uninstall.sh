#!/usr/bin/env bash
# `make install` and `make uninstall` as an unprivileged user (nobody, when
# this runs as root). The record names the files as written, DESTDIR
# included: after an install in ~/.local and a staged one of the same PREFIX,
# uninstalling removes the staged files and the folders that install created,
# and leaves ~/.local alone. A file changed or gone since the install makes
# uninstall refuse, in one line and with status 1, removing nothing. Folders
# that held something before stay.
#   install-uninstall.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
src=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "install-uninstall: FAIL: $*"; exit 1; }
checks=0
ok() { checks=$((checks + 1)); }
[ -x "$build/window/galdrix" ] || fail "nothing built in $build"

# A build folder the user owns: only what installing reads, with the paths in
# CMake's install scripts pointed at the copy.
copy=$work/build
(cd "$build" && find . -name cmake_install.cmake -o -path ./window/galdrix -o -path './packaging/icons/*' -type f) |
  (cd "$build" && tar -cf - -T -) | (mkdir -p "$copy" && tar -xf - -C "$copy")
find "$copy" -name cmake_install.cmake -exec sed -i "s|$build|$copy|g" {} +
home=$work/home
mkdir -p "$home"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# run EXPECTED_STATUS make-arguments...: make in the source tree as the user,
# whose recipe must end with EXPECTED_STATUS (make itself then exits with 2
# and adds its own line, which is taken off); leaves the recipe's standard
# error in $err.
err=$work/stderr
run() {
  local want=$1 status=0 made
  shift
  "${as_user[@]}" env -i PATH="$PATH" HOME="$home" make -s -C "$src" "$@" BUILD="$copy" \
    >"$work/stdout" 2>"$work/make-stderr" || status=$?
  made=$(grep '^make: \*\*\* ' "$work/make-stderr" || true)
  grep -v '^make: \*\*\* ' "$work/make-stderr" >"$err" || true
  if [ "$want" = 0 ]; then
    [ $status = 0 ] || fail "make $* exited with $status:"$'\n'"$(cat "$work/stdout" "$work/make-stderr")"
  else
    [ $status = 2 ] && [[ $made == *"] Error $want" ]] ||
      fail "make $* did not fail with status $want (make: $status, $made):"$'\n'"$(cat "$work/stdout" "$work/make-stderr")"
  fi
}
installed() { # the twelve files under a root
  local r=$1
  echo "$r/bin/galdrix" "$r/share/man/man6/galdrix.6" "$r/share/applications/org.galdrix.Galdrix.desktop" \
    "$r/share/metainfo/org.galdrix.Galdrix.metainfo.xml" "$r/share/icons/hicolor/scalable/apps/org.galdrix.Galdrix.svg"
  for s in 16 24 32 48 64 128 256; do echo "$r/share/icons/hicolor/${s}x$s/apps/org.galdrix.Galdrix.png"; done
}
all_there() { local f; for f in $(installed "$1"); do [ -f "$f" ] || return 1; done; }
none_there() { local f; for f in $(installed "$1"); do [ ! -e "$f" ] || return 1; done; }
[ "$(installed x | wc -w)" = 12 ] || fail "the list of installed files is not twelve"
local_root=$home/.local
fingerprint() { (cd "$home" && find . -mindepth 1 -path ./stage2 -prune -o -print0 | sort -z | xargs -0 ls -ld --time-style=+%s | md5sum); }

# An install in ~/.local, then a staged install of the same PREFIX.
run 0 install PREFIX="$local_root"
all_there "$local_root" || fail "make install PREFIX=~/.local did not install the twelve files"
local_state=$(fingerprint)
run 0 install PREFIX="$local_root" DESTDIR="$home/stage2"
all_there "$home/stage2$local_root" || fail "the staged install did not install the twelve files under DESTDIR"
grep -q "  $home/stage2$local_root/bin/galdrix$" "$copy/installed-files.txt" ||
  fail "the record does not name the staged paths:"$'\n'"$(cat "$copy/installed-files.txt")"
ok

# Uninstall removes the staged install, the folders it made (DESTDIR itself
# included), and nothing of ~/.local.
run 0 uninstall
[ ! -e "$home/stage2" ] || fail "uninstall left $(cd "$home" && find stage2 | head -n 5)"
all_there "$local_root" || fail "uninstalling the staged install removed files from ~/.local"
[ "$(fingerprint)" = "$local_state" ] || fail "uninstalling the staged install changed ~/.local"
run 1 uninstall
[ "$(cat "$err")" = "uninstall: nothing installed from $copy" ] || fail "a second uninstall says: $(cat "$err")"
ok

# A prefix where another program already keeps a launcher.
p2=$home/p2
mkdir -p "$p2/share/applications"
echo "[Desktop Entry]" >"$p2/share/applications/other.desktop"
chown -R --reference="$home" "$p2"
# A file changed, a file gone: refused in one line naming it, nothing removed.
for damage in changed missing; do
  run 0 install PREFIX="$p2"
  victim=$p2/share/man/man6/galdrix.6
  if [ $damage = changed ]; then echo "edited" >>"$victim"; else rm "$victim"; fi
  run 1 uninstall
  [ "$(wc -l <"$err")" = 1 ] || fail "refusing ($damage file) took $(wc -l <"$err") lines: $(cat "$err")"
  grep -qF "uninstall: $victim " "$err" || fail "refusing ($damage file) does not name $victim: $(cat "$err")"
  for f in $(installed "$p2"); do
    [ "$f" = "$victim" ] || [ -f "$f" ] || fail "a refused uninstall ($damage file) removed $f"
  done
  [ -f "$copy/installed-files.txt" ] || fail "a refused uninstall ($damage file) threw the record away"
done
ok

# Installed again over itself, then removed: the folders the first install
# made go, the launcher folder that held another file stays with it.
run 0 install PREFIX="$p2"
run 0 uninstall
none_there "$p2" || fail "uninstall left files in $p2"
left=$(cd "$p2" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/applications ./share/applications/other.desktop " ] ||
  fail "after uninstall $p2 holds: $left"
all_there "$local_root" || fail "uninstalling $p2 touched ~/.local"
ok

echo "install-uninstall: $checks passed, 0 failed"
