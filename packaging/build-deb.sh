#!/usr/bin/env bash
# Builds the Debian package the way Debian does (dpkg-buildpackage on debian/),
# from a copy of the source tree so that the tree itself stays clean:
# dpkg-buildpackage writes into the tree (obj-*/, debian/galdrix/) and puts
# its results beside it. The .deb and its companions land in OUT_DIR.
#   build-deb.sh OUT_DIR [JOBS]
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}
src=$(cd "$(dirname "$0")/.." && pwd)

name=$(cd "$src" && dpkg-parsechangelog -S Source)
version=$(cd "$src" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
work=$out/deb-build
tree=$work/$name-$upstream
rm -rf "$work"
mkdir -p "$tree"

# What the developer sees in the tree: tracked files and new ones that are not
# ignored, so uncommitted edits are built too. Outside a git checkout the
# whole tree but the build folders is taken.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude=.git --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$tree"
fi

# The calling make's job server and flags are not this build's.
unset MAKEFLAGS MFLAGS MAKELEVEL

(cd "$tree" && dpkg-buildpackage -us -uc -b -j"$jobs")

# The package, its -dbgsym companion, the .buildinfo and the .changes.
shopt -s nullglob
results=("$work"/*.deb "$work"/*.ddeb "$work"/*.buildinfo "$work"/*.changes)
mv -f "${results[@]}" "$out"/
rm -rf "$work"
echo "$out/${name}_${version}_$(dpkg --print-architecture).deb"
