#!/usr/bin/env bash
# Runs the tests that drive a real display (ctest label "display") RUNS times
# in a row on a built tree, optionally while every core is kept busy, and
# stops at the first failing run with that run's full output. Each test runs
# once per round: nothing is retried, so one failure anywhere fails it all.
#   stress.sh BUILD_DIR [RUNS]
# Environment:
#   STRESS_LOAD  cpu   (default) one busy loop per core (`yes >/dev/null`)
#                build a parallel build of this source tree, over and over,
#                      with one job per core, in a scratch folder
#                none  no extra load
#   STRESS_JOBS  tests run side by side within a round (default 1)
set -euo pipefail
build=${1:?usage: stress.sh BUILD_DIR [RUNS]}
runs=${2:-10}
load=${STRESS_LOAD:-cpu}
jobs=${STRESS_JOBS:-1}
src=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "stress: RUNS must be a positive number, not '$runs'"; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "stress: $build is not a configured build tree"; exit 2; }
log=$(mktemp -d "${TMPDIR:-/tmp}/galdrix-stress.XXXXXX")

loaders=()
stop_load() {
  local pid
  for pid in "${loaders[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap 'stop_load; rm -rf "$log"' EXIT

# Each loader is a process group of its own, so that stopping it also stops
# the compilers a build has started.
start_loader() {
  setsid bash -c "$1" >/dev/null 2>&1 &
  loaders+=($!)
}
case $load in
  cpu)
    for _ in $(seq "$cores"); do start_loader 'exec yes'; done
    what="$cores busy loops (yes >/dev/null)"
    ;;
  build)
    start_loader "cmake -S '$src' -B '$log/load' -DCMAKE_BUILD_TYPE=Debug &&
      while :; do cmake --build '$log/load' -j $cores --clean-first; done"
    what="a parallel build (-j $cores) of the source tree, repeated"
    ;;
  none) what="no extra load" ;;
  *) echo "stress: STRESS_LOAD must be cpu, build or none, not '$load'"; exit 2 ;;
esac

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/tests/lsan.supp}
echo "stress: display tests of $build, $runs runs, $jobs side by side, load: $what"
for run in $(seq "$runs"); do
  start=$SECONDS
  if ! ctest --test-dir "$build" -L display --no-tests=error -j "$jobs" --output-on-failure >"$log/run.txt" 2>&1 ||
    grep -q -E 'Not Run|\*\*\*Skipped' "$log/run.txt"; then
    cat "$log/run.txt"
    echo "stress: FAIL: run $run of $runs failed or skipped a test (load: $what; load average $(cut -d' ' -f1-3 /proc/loadavg))"
    exit 1
  fi
  for pid in "${loaders[@]}"; do
    kill -0 "$pid" 2>/dev/null || { echo "stress: FAIL: the load ($what) stopped during run $run"; exit 1; }
  done
  passed=$(grep -c -E 'Test +#[0-9]+: .* Passed' "$log/run.txt" || true)
  echo "stress: run $run of $runs: $passed tests passed in $((SECONDS - start)) s (load average $(cut -d' ' -f1-3 /proc/loadavg))"
done
echo "stress: $runs of $runs runs passed"
