#!/usr/bin/env bash
# `make uninstall`: removes what the install recorded in BUILD_DIR, and the
# folders it created that are empty now, after checking that every recorded
# file is still on disk as it was installed. A file missing or changed means
# the record is not what is there (another install, or a hand edit): then
# nothing is removed.
#   uninstall.sh BUILD_DIR
set -euo pipefail
build=$1
files=$build/installed-files.txt
dirs=$build/installed-dirs.txt
[ -f "$files" ] || { echo "uninstall: nothing installed from $build" >&2; exit 1; }
bad=$(LC_ALL=C sha256sum --check --strict "$files" 2>/dev/null | grep -v ': OK$' | head -n 1 || true)
if [ -n "$bad" ]; then
  path=${bad%: *}
  if [ -e "$path" ]; then why="has changed since it was installed"; else why="is missing"; fi
  echo "uninstall: $path $why; the record in $files does not match the disk, nothing removed" >&2
  exit 1
fi
sed 's/^[0-9a-f]*  //' "$files" | xargs -d '\n' rm -fv --
if [ -f "$dirs" ]; then
  while IFS= read -r d; do
    [ -d "$d" ] && rmdir --ignore-fail-on-non-empty -v -- "$d"
  done <"$dirs"
fi
rm -f "$files" "$dirs" "$build/installed-root.txt"
