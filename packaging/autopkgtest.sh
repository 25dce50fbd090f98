#!/usr/bin/env bash
# Runs the package's own tests (debian/tests/) against a built .deb in a
# throw-away Debian 12 root, with autopkgtest's unshare runner: the root is
# unpacked afresh for each run and removed after it, and nothing is
# installed on the machine that runs this. The root itself is made once by
# debootstrap from MIRROR and kept, packed, in CACHE_DIR.
#   autopkgtest.sh DEB CACHE_DIR RESULTS_DIR [autopkgtest options...]
# Status: autopkgtest's own (0 all passed, 2 some skipped, 4 some failed, ...).
set -euo pipefail
deb=$(realpath "$1")
cache=$(mkdir -p "$2" && cd "$2" && pwd)
results=$3
shift 3
src=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
mirror=${MIRROR:-http://deb.debian.org/debian}
tarball=$cache/$suite.tar
[ -f "$deb" ] || { echo "autopkgtest: no package at $deb; run 'make package' first" >&2; exit 1; }
for tool in autopkgtest debootstrap unshare; do
  command -v "$tool" >/dev/null || { echo "autopkgtest: $tool is not installed (scripts/install-deps.sh autopkgtest)" >&2; exit 1; }
done

if [ ! -f "$tarball" ]; then
  [ "$(id -u)" = 0 ] || { echo "autopkgtest: making the $suite root in $cache needs root (debootstrap); run this once as root" >&2; exit 1; }
  echo "autopkgtest: making a minimal $suite root from $mirror in $cache (once)"
  rm -rf "$cache/root.tmp"
  debootstrap --variant=minbase "$suite" "$cache/root.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; echo "autopkgtest: debootstrap failed (whole log: $cache/debootstrap.log)" >&2; exit 1; }
  tar -C "$cache/root.tmp" --numeric-owner --exclude=./dev -cf "$tarball.tmp" .
  mv "$tarball.tmp" "$tarball"
  rm -rf "$cache/root.tmp"
fi

# The unshare runner maps the caller to root in a user namespace of its own,
# from the caller's range in /etc/subuid. Root has no such range and needs no
# user namespace: it gets a private mount namespace only, through a wrapper
# that drops the mapping options. Either way the mounts vanish with the run.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "$(id -u)" = 0 ]; then
  shim=$scratch/bin
  mkdir -p "$shim"
  cat >"$shim/unshare" <<'SH'
#!/bin/sh
for a in "$@"; do
  shift
  case $a in --map-auto | --map-root-user | --user) ;; *) set -- "$@" "$a" ;; esac
done
exec /usr/bin/unshare "$@"
SH
  chmod +x "$shim/unshare"
  export PATH=$shim:$PATH
fi

rm -rf "$results"
# The tests come from the working tree's debian/, alone: they read nothing
# else, and autopkgtest copies the tree it is given into the root. Given as a
# built tree (the trailing //), nothing is rebuilt. -U brings the root's
# package lists up to date before the tests' dependencies are installed from
# the mirror.
mkdir -p "$scratch/tree"
cp -a "$src/debian" "$scratch/tree/"
status=0
autopkgtest --output-dir "$results" -U "$@" "$deb" "$scratch/tree//" -- unshare --tarball "$tarball" || status=$?
echo "autopkgtest: summary (status $status):"
cat "$results/summary" 2>/dev/null || true
exit $status
