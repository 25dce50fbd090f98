#!/usr/bin/env bash
# The include check itself: it passes the real tree, and fails a small tree
# with a cycle inside one layer and one with an include that runs upwards.
#   tests/lint/include-rule.sh SCRATCH_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/include-rule.py"
scratch=${1:?usage: include-rule.sh SCRATCH_DIR}
# A package build from the released sources need not have Python.
command -v python3 >/dev/null || { echo "include-rule: python3 not installed, skipping"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch"
fail=0

python3 "$check" "$here/../.." >/dev/null || { echo "FAIL: the tree itself breaks the include rule"; fail=1; }

# A clean little tree: window -> engine -> platform, Low.h below High.h.
tree() {
  rm -rf "$scratch/t" && mkdir -p "$scratch/t"/{platform,engine,controls,window}
  echo '#pragma once' >"$scratch/t/platform/Low.h"
  printf '#pragma once\n#include "Low.h"\n' >"$scratch/t/platform/High.h"
  printf '#include "High.h"\n#include <vector>\n' >"$scratch/t/platform/High.cpp"
  printf '#pragma once\n#include "High.h"\n' >"$scratch/t/engine/Well.h"
  printf '#include "Well.h"\n' >"$scratch/t/window/Main.cpp"
}
expect() {  # expect STATUS TEXT: runs the check on the tree
  local want=$1 text=$2 out status=0
  out=$(python3 "$check" "$scratch/t" 2>&1) || status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: wanted status $want and '$text', got $status:"; echo "$out"; fail=1
  fi
}

tree
expect 0 "include downwards, no cycle"
# The source of a lower unit reaching the higher one closes a cycle between units.
tree; echo '#include "High.h"' >>"$scratch/t/platform/Low.cpp"
expect 1 "include cycle: platform/High -> platform/Low -> platform/High"
tree; echo '#include "Main.cpp"' >>"$scratch/t/engine/Well.h"
expect 1 "engine/Well.h includes window/Main.cpp: engine/ is below window/"

[ "$fail" = 0 ] && echo "include-rule: the check passes the tree and fails a cycle and an upward include"
exit "$fail"
