#!/usr/bin/env bash
# The release tarball, from the last commit: every tracked file but debian/
# (the packaging is Debian's, not the release's) under galdrix-VERSION/, in
# git's fixed order, owned by root and dated at the commit, compressed on one
# thread, so that the same commit always gives the same bytes. Beside it, the
# name Debian's source package looks for.
#   dist.sh OUT_DIR
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
git rev-parse --verify -q HEAD >/dev/null 2>&1 ||
  { echo "dist: $src is not a git checkout with a commit; a release is made from one" >&2; exit 1; }
version=$(sed -n 's/^project(Galdrix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt's project()" >&2; exit 1; }
# What is not committed is not released; say so rather than leave it out quietly.
changed=$(git status --porcelain --untracked-files=no | wc -l)
[ "$changed" = 0 ] ||
  echo "dist: $changed changed tracked file(s) are not in the release, which is made from commit $(git rev-parse --short HEAD)" >&2

name=galdrix-$version
tarball=$out/$name.tar.xz
# git writes the commit time and root ownership into every entry, and the
# commit's id into the archive's comment; tar.umask keeps the modes the same
# whatever the caller's git configuration says.
git -c tar.umask=0022 archive --format=tar --prefix="$name/" HEAD -- . ':(exclude)debian' |
  xz -6 -T1 -c >"$tarball.tmp"
mv -f "$tarball.tmp" "$tarball"
ln -sfn "$name.tar.xz" "$out/galdrix_$version.orig.tar.xz"
echo "$tarball"
