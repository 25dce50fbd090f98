#!/usr/bin/env bash
# The programs' imports against the oldest Windows they declare: every
# function each imports must be in the table (windows-imports.txt) with a
# Windows no newer than the one its header names, and the header must name
# exactly the newest that its imports need, as subsystem and as OS version.
# A function missing from the table, or newer than declared, is named.
#   imports.sh OBJDUMP TABLE PROGRAM...
set -euo pipefail
objdump=$1 table=$2
shift 2
failures=0
fail() { echo "imports: FAIL: $*"; failures=$((failures + 1)); }
# Versions as comparable numbers: 6.0 is 600, 5.2 is 502.
number() { local major=${1%.*} minor=${1#*.}; echo $((major * 100 + minor)); }

declare -A oldest
while read -r dll function version; do
  [[ -z $dll || $dll == '#'* ]] && continue
  oldest[${dll,,} $function]=$version
done <"$table"

for exe in "$@"; do
  name=$(basename "$exe")
  header=$("$objdump" -p "$exe")
  field() { awk -v f="$1" '$1 == f {print $2; exit}' <<<"$header"; }
  subsystem=$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)
  os=$(field MajorOSystemVersion).$(field MinorOSystemVersion)
  [ "$os" = "$subsystem" ] || fail "$name: its OS version $os is not its subsystem version $subsystem"
  # "DLL function" for each import, from the import tables.
  mapfile -t imports < <(awk '/^\tDLL Name:/ {dll = $3; next} /^$/ {dll = ""}
    dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print dll, $3}' <<<"$header")
  ((${#imports[@]} > 10)) || fail "$name: only ${#imports[@]} imports read; is it a Windows program?"
  needed=5.2
  for import in "${imports[@]}"; do
    dll=${import% *} function=${import#* }
    version=${oldest[${dll,,} $function]:-}
    if [ -z "$version" ]; then
      fail "$name imports $function from $dll, which the table does not list (which Windows has it?)"
      continue
    fi
    (($(number "$version") <= $(number "$subsystem"))) ||
      fail "$name imports $function from $dll, which needs Windows $version; it declares $subsystem"
    (($(number "$version") <= $(number "$needed"))) || needed=$version
  done
  [ "$subsystem" = "$needed" ] || fail "$name declares Windows $subsystem, but its imports need $needed"
  echo "imports: $name: ${#imports[@]} imports, Windows $subsystem"
done
[ "$failures" = 0 ] || { echo "imports: $failures failed"; exit 1; }
echo "imports: 1 passed, 0 failed"
