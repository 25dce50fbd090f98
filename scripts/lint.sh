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
mapfile -t units < <(git ls-files -- 'engine/*.cpp' 'controls/*.cpp' 'window/*.cpp' 'platform/*.cpp')
if ! printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2> >(grep -v 'warnings generated' >&2); then
  echo "lint: clang-tidy found the faults above" >&2
  status=1
fi
[ "$status" = 0 ] && echo "lint: ${#sources[@]} files formatted, ${#units[@]} sources clean under clang-tidy"
exit "$status"
