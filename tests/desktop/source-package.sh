#!/usr/bin/env bash
# A release as a Debian sponsor receives it, from a fresh clone of the last
# commit: `make dist` twice gives the same bytes, owned by root and dated at
# the commit, without debian/; `make source-package` gives a source package
# that lintian --pedantic passes (only the tags debian/source/lintian-overrides
# explains); and the binary package that dpkg-buildpackage builds from the
# unpacked source package is bit for bit the one `make package` builds.
#   source-package.sh PACKAGE_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
pkg=$1
src=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "source-package: FAIL: $*"; exit 1; }
checks=0
ok() { checks=$((checks + 1)); }
unset MAKEFLAGS MFLAGS MAKELEVEL

git clone -q --no-hardlinks "$src" "$work/clone"
clone=$work/clone
[ "$(git -C "$clone" rev-parse HEAD)" = "$(git -C "$src" rev-parse HEAD)" ] || fail "the clone is not at the tree's commit"
version=$(cd "$clone" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)

# The release tarball.
make -s -C "$clone" dist BUILD="$work/dist1" >"$work/dist1.log" 2>&1 || fail "make dist: $(cat "$work/dist1.log")"
make -s -C "$clone" dist BUILD="$work/dist2" >"$work/dist2.log" 2>&1 || fail "make dist: $(cat "$work/dist2.log")"
tarball=$work/dist1/galdrix-$upstream.tar.xz
[ -f "$tarball" ] || fail "make dist wrote no $(basename "$tarball")"
cmp -s "$tarball" "$work/dist2/galdrix-$upstream.tar.xz" || fail "two runs of make dist differ"
[ "$(readlink "$work/dist1/galdrix_$upstream.orig.tar.xz")" = "galdrix-$upstream.tar.xz" ] ||
  fail "no galdrix_$upstream.orig.tar.xz link to the tarball"
listing=$(tar -tvf "$tarball")
tracked=$(git -C "$clone" ls-files | grep -v '^debian/' | sed "s|^|galdrix-$upstream/|" | sort)
[ "$(tar -tf "$tarball" | grep -v '/$' | sort)" = "$tracked" ] ||
  fail "the tarball is not the tracked files but debian/:"$'\n'"$(diff <(tar -tf "$tarball" | grep -v '/$' | sort) <(echo "$tracked"))"
commit_time=$(TZ=UTC git -C "$clone" log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M')
others=$(TZ=UTC tar -tvf "$tarball" | awk -v t="$commit_time" '$2 != "root/root" || $4 " " $5 != t' || true)
[ -z "$others" ] || fail "entries not root/root at $commit_time:"$'\n'"$(head -n 5 <<<"$others")"
ok

# The source package, judged by lintian.
make -s -C "$clone" source-package BUILD="$work/out" >"$work/source.log" 2>&1 || fail "make source-package:"$'\n'"$(tail -n 30 "$work/source.log")"
dsc=$work/out/galdrix_$version.dsc
changes=$work/out/galdrix_${version}_source.changes
for f in "$dsc" "$changes" "$work/out/galdrix_$version.debian.tar.xz"; do
  [ -f "$f" ] || fail "make source-package wrote no $(basename "$f")"
done
lintian --pedantic --display-info --display-experimental "$dsc" "$changes" >"$work/lintian.txt" 2>&1 ||
  fail "lintian:"$'\n'"$(cat "$work/lintian.txt")"
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.txt" || true)
[ -z "$tags" ] || fail "lintian tags on the source package:"$'\n'"$tags"
ok

# The binary package rebuilt from the source package, in another folder.
dpkg-source -x "$dsc" "$work/unpacked" >"$work/extract.log" 2>&1 || fail "dpkg-source -x: $(cat "$work/extract.log")"
(cd "$work/unpacked" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/rebuild.log" 2>&1 ||
  fail "dpkg-buildpackage from the source package:"$'\n'"$(tail -n 40 "$work/rebuild.log")"
rebuilt=$work/galdrix_${version}_$arch.deb
# `make package`'s .deb: the packaging test's when the tree is the commit,
# else one built from the clone as `make package` would on a fresh clone.
reference=$pkg/galdrix_${version}_$arch.deb
if [ -n "$(git -C "$src" status --porcelain)" ]; then
  echo "source-package: the tree differs from its last commit; building make package's .deb from the clone"
  make -s -C "$clone" package BUILD="$work/ref" >"$work/ref.log" 2>&1 || fail "make package: $(tail -n 30 "$work/ref.log")"
  reference=$work/ref/galdrix_${version}_$arch.deb
fi
[ -f "$reference" ] || fail "no $reference to compare with"
cmp "$reference" "$rebuilt" || fail "the .deb rebuilt from the source package differs from make package's"
ok

echo "source-package: $checks passed, 0 failed"
