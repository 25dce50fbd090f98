#!/usr/bin/env bash
# `make install`: installs what BUILD_DIR built under PREFIX, staged under
# DESTDIR when that is set, and records in BUILD_DIR what it wrote, as the
# full paths on disk (DESTDIR included) with each file's checksum, and the
# folders it had to create, so that `make uninstall` removes exactly this
# install and no other.
#   install.sh BUILD_DIR PREFIX        (DESTDIR from the environment)
set -euo pipefail
build=$1
prefix=$2
destdir=${DESTDIR:-}
say() { echo "install: $*" >&2; exit 1; }
[ -x "$build/window/galdrix" ] || say "nothing built in $build/; run 'make build' first"
[[ $prefix == /* ]] || say "PREFIX must be an absolute path, not '$(printf '%q' "$prefix")'"
# The record holds one path a line: a path that would need escaping there
# is refused rather than recorded wrongly.
for p in "$prefix" "$destdir"; do
  [[ $p != *[$'\n\\']* ]] || say "PREFIX and DESTDIR must not contain a newline or a backslash"
done
[ -z "$destdir" ] || destdir=$(realpath -m -- "$destdir")
files=$build/installed-files.txt
dirs=$build/installed-dirs.txt
root=$destdir$prefix

# Which folders this install will create: those of a trial install into a
# scratch folder that do not exist at the destination yet.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
created=$(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\.||' |
  while IFS= read -r d; do [ -d "$destdir$d" ] || echo "$destdir$d"; done)
paths=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort)
# DESTDIR itself, and the folders above it, when the install makes them.
d=$destdir
while [ -n "$d" ] && [ "$d" != / ] && [ ! -d "$d" ]; do
  created=$(printf '%s\n%s\n' "$created" "$d")
  d=$(dirname "$d")
done

# A record of an install elsewhere is replaced: that install stays as it is,
# and uninstalling it is no longer this build's to do.
if [ -f "$files" ] && [ "$(cat "$build/installed-root.txt" 2>/dev/null)" != "$root" ]; then
  echo "install: $build no longer records the install in $(cat "$build/installed-root.txt" 2>/dev/null || echo 'another place'); 'make uninstall' will remove the one in $root"
elif [ -f "$dirs" ]; then
  # The same place again: the folders the earlier install created are still
  # this install's.
  created=$(printf '%s\n%s\n' "$created" "$(cat "$dirs")")
fi

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
while IFS= read -r p; do printf '%s\n' "$destdir$p"; done <<<"$paths" |
  xargs -d '\n' sha256sum -- >"$files.tmp"
# Deepest first, so that each is empty by the time it is removed.
grep -v '^$' <<<"$created" | sort -u -r >"$dirs.tmp" || true
printf '%s\n' "$root" >"$build/installed-root.txt"
mv -f "$dirs.tmp" "$dirs"
mv -f "$files.tmp" "$files"
