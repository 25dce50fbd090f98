#!/usr/bin/env bash
# The package's own tests (debian/tests/), as `make autopkgtest` runs them, on
# the package the packaging test built: all four pass in a throw-away
# Debian 12 root. Then the same package with its program removed: the test
# that plays the installed game must fail on it.
#   autopkgtest.sh PACKAGE_DIR SOURCE_DIR WORK_DIR ROOT_CACHE_DIR
set -euo pipefail
pkg=$1
src=$2
work=$3
cache=$4
mkdir -p "$work"
fail() { echo "autopkgtest: FAIL: $*"; exit 1; }
version=$(cd "$src" && dpkg-parsechangelog -S Version)
deb=$pkg/galdrix_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "the packaging test left no $deb"

status=0
bash "$src/packaging/autopkgtest.sh" "$deb" "$cache" "$work/good" >"$work/good.log" 2>&1 || status=$?
sed -n '/^autopkgtest: summary/,$p' "$work/good.log"
[ $status = 0 ] || fail "the package's tests did not all pass (status $status):"$'\n'"$(tail -n 80 "$work/good.log")"
for t in version-help play no-display desktop-files; do
  grep -qE "^$t +PASS" "$work/good/summary" || fail "$t did not pass: $(cat "$work/good/summary")"
done

# A broken install: the package without its program.
rm -rf "$work/broken"
mkdir -p "$work/broken"
dpkg-deb -R "$deb" "$work/broken/tree"
rm "$work/broken/tree/usr/games/galdrix"
sed -i '/ usr\/games\/galdrix$/d' "$work/broken/tree/DEBIAN/md5sums"
dpkg-deb -b --root-owner-group "$work/broken/tree" "$work/broken/$(basename "$deb")" >/dev/null
status=0
bash "$src/packaging/autopkgtest.sh" "$work/broken/$(basename "$deb")" "$cache" "$work/broken/results" --test-name=play \
  >"$work/broken.log" 2>&1 || status=$?
sed -n '/^autopkgtest: summary/,$p' "$work/broken.log"
grep -qE '^play +FAIL' "$work/broken/results/summary" 2>/dev/null ||
  fail "play did not fail on a package without its program (status $status):"$'\n'"$(tail -n 40 "$work/broken.log")"
echo "autopkgtest: 2 passed, 0 failed"
