#!/usr/bin/env bash
# The Debian source package of the last commit: the release tarball made by
# dist.sh as the upstream tarball, and debian/ of the same commit beside it.
# Leaves the .dsc, the .debian.tar.xz, the _source.changes and the
# _source.buildinfo in OUT_DIR, next to the tarball they name.
#   source-package.sh OUT_DIR
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)

bash "$src/packaging/dist.sh" "$out" >/dev/null
version=$(cd "$src" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
orig=galdrix_$upstream.orig.tar.xz
[ -e "$out/$orig" ] ||
  { echo "source-package: debian/changelog names $upstream, the release tarball is $(ls "$out"/galdrix_*.orig.tar.xz)" >&2; exit 1; }

work=$out/source-build
rm -rf "$work"
mkdir -p "$work"
ln -s "$out/$orig" "$work/$orig"
tar -xf "$out/$orig" -C "$work"
tree=$work/galdrix-$upstream
git -C "$src" archive --format=tar HEAD debian | tar -xf - -C "$tree"

# The calling make's job server and flags are not this build's.
unset MAKEFLAGS MFLAGS MAKELEVEL
# -d: a source package needs none of the build dependencies installed.
(cd "$tree" && dpkg-buildpackage -S -d -us -uc)

rm -f "$work/$orig"
mv -f "$work"/*.dsc "$work"/*.debian.tar.xz "$work"/*_source.changes "$work"/*_source.buildinfo "$out"/
rm -rf "$work"
echo "$out/galdrix_$version.dsc"
