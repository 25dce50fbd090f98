#!/usr/bin/env bash
# The version is written once in the code (CMake's project()) and again in
# the files that cannot read it from there: the manual page, the AppStream
# release and the Debian changelog. All of them, and what the program says
# of itself, must name the same version.
#   version.sh VERSION SOURCE_DIR GALDRIX
set -uo pipefail
want=$1 src=$2 exe=$3
failures=0
check() {
  local what=$1 got=$2
  if [ "$got" = "$want" ]; then
    echo "version: $what says $got"
  else
    echo "version: FAIL: $what says '$got', CMakeLists.txt says $want"
    failures=$((failures + 1))
  fi
}
# .TH GALDRIX 6 DATE "Galdrix 1.0" "Games"
check "the manual page" "$(sed -n 's/^\.TH [^"]*"Galdrix \([^"]*\)".*/\1/p' "$src/packaging/galdrix.6")"
# The newest release comes first.
check "the AppStream data" "$(grep -o '<release [^>]*version="[^"]*"' "$src/packaging/org.galdrix.Galdrix.metainfo.xml" |
  head -n 1 | sed 's/.*version="\([^"]*\)".*/\1/')"
# "galdrix (1.0-1) unstable; ..." : the upstream part, before the Debian revision.
check "debian/changelog" "$(sed -n '1s/^galdrix (\([^)]*\)-[^)-]*).*/\1/p' "$src/debian/changelog")"
check "galdrix --version" "$("$exe" --version | sed -n 's/^galdrix //p')"
check "galdrix --help" "$("$exe" --help | sed -n '2s/^Galdrix \([^,]*\),.*/\1/p')"
[ "$failures" = 0 ] || exit 1
