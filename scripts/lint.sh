#!/usr/bin/env bash
# The shared habits, checked: every tracked C++ file laid out as .clang-format
# says, the include rule (scripts/include-rule.py), and clang-tidy's checks from .clang-tidy over the game's own layers
# with no finding. BUILD_DIR is a configured build tree whose
# compile_commands.json says how each file is compiled.
#   scripts/lint.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/lint.sh BUILD_DIR}
[ -f "$build/compile_commands.json" ] || { echo "lint: $build/compile_commands.json missing; configure $build first" >&2; exit 2; }
status=0

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "lint: the files above are not formatted; run: clang-format -i FILE" >&2
  status=1
fi

# Layers include downwards and no unit reaches back into one above it.
if ! python3 scripts/include-rule.py; then
  echo "lint: the includes above break the rule in ARCHITECTURE.md" >&2
  status=1
fi

# One process per file, both cores busy; clang-tidy prints each finding with
# its check's name and fails the file.
mapfile -t units < <(git ls-files -- 'engine/*.cpp' 'controls/*.cpp' 'window/*.cpp' 'platform/*.cpp' ':!platform/win32/' ':!platform/web/')
if ! printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2> >(grep -v 'warnings generated' >&2); then
  echo "lint: clang-tidy found the faults above" >&2
  status=1
fi
# The Win32 backend, as the Windows build compiles it (MinGW-w64's headers,
# read by clang for that target); its configuration is made when missing.
build_win=${BUILD_WIN:-build-win}
mapfile -t win_units < <(git ls-files -- 'platform/win32/*.cpp')
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  [ -f "$build_win/compile_commands.json" ] ||
    cmake -S . -B "$build_win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  mingw=(--extra-arg=--target=x86_64-w64-mingw32)
  for dir in "$gcc_dir/include/c++" "$gcc_dir/include/c++/x86_64-w64-mingw32" "$gcc_dir/include/c++/backward"; do
    mingw+=("--extra-arg=-isystem$dir")
  done
  if ! printf '%s\n' "${win_units[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build_win" --quiet "${mingw[@]}" 2> >(grep -v 'warnings generated' >&2); then
    echo "lint: clang-tidy found the faults above (Windows build)" >&2
    status=1
  fi
  units+=("${win_units[@]}")
else
  echo "lint: MinGW-w64 is not installed: the Win32 backend is not checked" >&2
  status=1
fi
# The browser backend, as emscripten compiles it (its own headers and
# library); its configuration is made when missing.
build_web=${BUILD_WEB_TEST:-build-web-test}
mapfile -t web_units < <(git ls-files -- 'platform/web/*.cpp')
if command -v emcmake >/dev/null; then
  [ -f "$build_web/compile_commands.json" ] ||
    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$build_web" -DCMAKE_BUILD_TYPE=Release >/dev/null
  if ! printf '%s\n' "${web_units[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build_web" --quiet 2> >(grep -v 'warnings generated' >&2); then
    echo "lint: clang-tidy found the faults above (browser build)" >&2
    status=1
  fi
  units+=("${web_units[@]}")
else
  echo "lint: emscripten is not installed: the browser backend is not checked" >&2
  status=1
fi
[ "$status" = 0 ] && echo "lint: ${#sources[@]} files formatted, ${#units[@]} sources clean under clang-tidy"
exit "$status"
