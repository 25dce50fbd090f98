#!/usr/bin/env bash
# The real program on a hostile machine, with an X server of its own: too
# little memory for its pixels, absurd scales, a library of the X plugin
# missing, too few file descriptors, toolkit options that cannot work, and the
# X server dying mid-game. Each case must end with its exact status and its
# one line on standard error (the first line, where the toolkit's own output
# follows it), never with a signal or a core.
#   hostile.sh PROGRAM OUT_DIR [sanitize]
set -uo pipefail
exe=$(realpath "$1")
out=$2
sanitize=${3:-}
mkdir -p "$out"
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "hostile: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
x_name=hostile
. "$(dirname "$0")/../xserver.sh"
x_start 1280x1024
# The toolkit's complaint about a missing runtime folder is not this test's.
export XDG_RUNTIME_DIR=$x_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "hostile: FAIL: $*"; failures=$((failures + 1)); }

# run LIMIT ENV... -- ARGS...: the program under `ulimit LIMIT` (or none for
# "-"), in a scratch folder where a core would land; sets status and stderr.
run() {
  local limit=$1 envs=()
  shift
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  rm -rf "$out/cwd" && mkdir -p "$out/cwd"
  (
    cd "$out/cwd" || exit 99
    ulimit -c unlimited 2>/dev/null
    # Only standard input, output and error, whatever the caller left open.
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      ((fd > 2)) && eval "exec $fd>&-"
    done
    [ "$limit" = - ] || ulimit $limit || exit 99
    exec env "${envs[@]}" timeout 30 "$exe" "$@"
  ) >"$out/stdout" 2>"$out/stderr"
  status=$?
  read_stderr
}
# Under the sanitizers, their note on each allocation they refused as asked
# (allocator_may_return_null) is the forced fault itself, not a finding;
# anything else they say stays and fails the case.
read_stderr() {
  if [ -n "$sanitize" ]; then
    stderr=$(grep -v '^==[0-9]*==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]* bytes$' "$out/stderr")
  else
    stderr=$(cat "$out/stderr")
  fi
}
# The suppressed system-library caches are not worth a table at every exit.
[ -z "$sanitize" ] || export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
# expect WHAT STATUS FIRST_LINE [LINES]: FIRST_LINE is matched exactly, or as
# an extended regex when it starts with "~"; LINES
# (default 1) is the number of lines standard error must have, "+" for more
# than one (the toolkit's words after ours).
expect() {
  local what=$1 want=$2 line=$3 lines=${4:-1} n
  n=$(printf '%s' "$stderr" | grep -c '')
  ((status < 128)) || fail "$what: ended by signal $((status - 128))"
  [ -z "$(ls -A "$out/cwd")" ] || fail "$what: left $(ls "$out/cwd")"
  [ "$status" = "$want" ] || { fail "$what: exit status $status, not $want (stderr: $stderr)"; return; }
  if [[ $line == '~'* ]]; then
    [[ $(head -n 1 <<<"$stderr") =~ ${line#\~} ]] || fail "$what: first line does not match /${line#\~}/: $stderr"
  else
    [ "$(head -n 1 <<<"$stderr")" = "$line" ] || fail "$what: first line is not '$line': $stderr"
  fi
  if [ "$lines" = + ]; then
    ((n > 1)) || fail "$what: the toolkit's words do not follow: $stderr"
  else
    [ "$n" = "$lines" ] || fail "$what: $n lines on standard error, not $lines: $stderr"
  fi
}

# Pixels that cannot be had. Under the sanitizers `ulimit -v` stops the
# run-time itself, so their allocator is capped instead: it returns null
# for anything over 20 MB, as the kernel would past the limit.
if [ -n "$sanitize" ]; then
  run - ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=20 QT_SCALE_FACTOR=8 --
else
  run "-v 300000" QT_SCALE_FACTOR=8 --
fi
expect "a failed allocation" 1 "galdrix: not enough memory for a 3472 × 3264 window"

while IFS='|' read -r setting line; do
  run - "$setting" --
  expect "$setting" 2 "galdrix: $line"
done <<'EOF'
QT_SCALE_FACTOR=0|QT_SCALE_FACTOR=0 makes the scale 0; it must be a number of at least 0.25
QT_SCALE_FACTOR=-1|QT_SCALE_FACTOR=-1 makes the scale -1; it must be a number of at least 0.25
QT_SCALE_FACTOR=nan|QT_SCALE_FACTOR=nan makes the scale nan; it must be a number of at least 0.25
QT_SCALE_FACTOR=inf|QT_SCALE_FACTOR=inf makes the scale inf; it must be a number of at least 0.25
QT_SCALE_FACTOR=1e-9|QT_SCALE_FACTOR=1e-9 makes the scale 1e-09; it must be a number of at least 0.25
QT_SCALE_FACTOR=100|QT_SCALE_FACTOR=100 makes the window 43400 × 40800 pixels; at most 16777216 (64 MiB) are allowed
QT_SCALE_FACTOR=1000|QT_SCALE_FACTOR=1000 makes the window 434000 × 408000 pixels; at most 16777216 (64 MiB) are allowed
QT_FONT_DPI=100000|QT_FONT_DPI=100000 makes the window 452228 × 425136 pixels; at most 16777216 (64 MiB) are allowed
EOF

# Too few file descriptors, with the display reachable. The sanitizers'
# run-time needs descriptors of its own before the program starts (its type
# checks fail at the first static constructor), so there the cases are left
# to the plain build.
if [ -n "$sanitize" ]; then
  echo "hostile: skipped ulimit -n 4 and 7: the sanitizer run-time cannot start with so few descriptors"
else
  for n in 4 7; do
    run "-n $n" --
    expect "ulimit -n $n" 1 "galdrix: out of file descriptors: $((n - 3)) free of the 8 the display needs (ulimit -n is $n)"
  done
fi

run - -- -visual 9999
expect "-visual 9999" 2 "galdrix: display \"$DISPLAY\" offers no visual \"9999\" (-visual)"

# A library of the X plugin hidden in a private mount namespace: the server
# answers, the plugin cannot be loaded, and the loader's reason comes first.
lib=$(readlink -f /lib/x86_64-linux-gnu/libxcb-icccm.so.4 2>/dev/null || true)
if [ -n "$lib" ] && unshare -m --map-root-user true 2>/dev/null; then
  rm -rf "$out/cwd" && mkdir -p "$out/cwd"
  (cd "$out/cwd" && exec unshare -m --map-root-user bash -c 'mount --bind /dev/null "$1" && shift && exec timeout 30 "$@"' \
    _ "$lib" "$exe" >"$out/stdout" 2>"$out/stderr")
  status=$?
  read_stderr
  expect "libxcb-icccm hidden" 1 \
    "~^galdrix: cannot start the display platform \"xcb\" on display \"$DISPLAY\": [^ ]*/libxcb-icccm\.so\.4: file too short; the toolkit said:\$" +
  [[ $stderr != *Reinstalling* ]] || fail "libxcb-icccm hidden: the toolkit's advice to reinstall is shown"
else
  echo "hostile: skipped the hidden X library: no private mount namespaces here (unshare -m)"
fi

# The X server dies in the middle of a game: the toolkit's line carries the
# program's name, and the game ends with status 1.
"$exe" >"$out/stdout" 2>"$out/stderr" &
game=$!
x_track "$game"
x_wait_window "$game" >/dev/null
kill "${x_pids[-1]}"
x_wait_exit "$game"
wait "$game"
status=$?
read_stderr
rm -rf "$out/cwd" && mkdir -p "$out/cwd"
expect "the X server killed" 1 "galdrix: The X11 connection broke (error 1). Did the X11 server die?"

[ "$failures" = 0 ] || { echo "hostile: $failures failed"; exit 1; }
echo "hostile: passed"
