#!/usr/bin/env bash
# The include check itself: it passes the real tree, and fails a small tree
# with a cycle inside one layer, one with an include that runs upwards, and
# ones where <windows.h> and the toolkit meet in a file.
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
  # A backend as the Win32 one is laid out: the system's header behind a
  # private header of its own, the toolkit's side reaching it through a
  # header of plain types only.
  mkdir -p "$scratch/t/platform/win32/sys"
  echo '#pragma once' >"$scratch/t/platform/win32/Sys.h"
  printf '#pragma once\n#include <windows.h>\n#include "../Sys.h"\n' >"$scratch/t/platform/win32/sys/Win.h"
  printf '#include "Win.h"\n' >"$scratch/t/platform/win32/sys/Paint.cpp"
  printf '#include "Sys.h"\n#include "High.h"\n' >"$scratch/t/platform/win32/Peer.cpp"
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
# The two meet through a header of ours, from either side.
tree; echo '#include "sys/Win.h"' >>"$scratch/t/platform/win32/Peer.cpp"
expect 1 "platform/win32/Peer.cpp includes both <windows.h> (through platform/win32/sys/Win.h) and the toolkit (platform/High.h)"
tree; echo '#include "../Peer.h"' >>"$scratch/t/platform/win32/sys/Paint.cpp"
printf '#pragma once\n#include "Low.h"\n' >"$scratch/t/platform/win32/Peer.h"
expect 1 "platform/win32/sys/Paint.cpp includes both <windows.h> (through platform/win32/sys/Win.h) and the toolkit (platform/Low.h)"
tree; printf '#include <Windows.h>\n#include "Colors.h"\n' >"$scratch/t/controls/Button.cpp"; echo '#pragma once' >"$scratch/t/platform/Colors.h"
expect 1 "controls/Button.cpp includes both <windows.h> and the toolkit (platform/Colors.h)"
# emscripten's headers outside the browser backend, and the core naming a backend.
tree; mkdir -p "$scratch/t/platform/web"; printf '#include <emscripten.h>\n' >"$scratch/t/platform/web/Loop.cpp"
expect 0 "include downwards, no cycle"
tree; printf '#include <emscripten/html5.h>\n' >"$scratch/t/platform/High.cpp"
expect 1 "platform/High.cpp includes emscripten's headers: only platform/web/ may"
tree; echo '#include "win32/Sys.h"' >>"$scratch/t/platform/High.cpp"
expect 1 "platform/High.cpp includes platform/win32/Sys.h: the core names no backend"

[ "$fail" = 0 ] && echo "include-rule: the check passes the tree and fails a cycle, an upward include, <windows.h> beside the toolkit, emscripten outside platform/web/ and a backend named by the core"
exit "$fail"
