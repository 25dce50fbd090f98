#!/usr/bin/env bash
# The real program on a hostile machine, with an X server of its own: too
# little memory for its pixels, absurd scales, a library of the X plugin
# missing, too few file descriptors, toolkit options that cannot work,
# standard error closed, no fonts, displays that never answer or refuse the
# authorisation, no threads, a tiny stack, thirty games on a server that
# resets, memory that runs out while drawing, a fault while playing, and the
# X server dying mid-game. Each case must end with its exact status and its
# one line on standard error (the first line, where the toolkit's own output
# follows it), never with a signal or a core.
#   hostile.sh PROGRAM OUT_DIR [sanitize]
set -uo pipefail
exe=$(realpath "$1")
out=$2
sanitize=${3:-}
mkdir -p "$out"
for tool in Xvfb xdotool xdpyinfo xauth mcookie setpriv; do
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

# Pixels that cannot be had. The game starts in about 105 MB of address
# space and needs some 115 MB more for its pictures at eight times the size:
# 150 MB lets it start and not draw its own pictures; at 125 MB and 110 MB
# the toolkit cannot have the window's pixels first (the X server's shared
# memory, then its own), and every painter would complain before the
# pictures ran short. Which of its pictures meets the shortage first moves
# with the address space's layout: the game's own refuses with its line,
# while the toolkit's text painter faults and the guard names the shortage
# and the limit instead. Either way the one line is all the player sees. Under
# the sanitizers `ulimit -v` stops the run-time itself, so their allocator is
# capped instead: it returns null for anything over 20 MB, as the kernel
# would past the limit.
if [ -n "$sanitize" ]; then
  run - ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=20 QT_SCALE_FACTOR=8 --
  expect "a failed allocation" 1 "galdrix: not enough memory for a 3472 × 3264 window"
else
  for kb in 110000 125000 150000; do
    run "-v $kb" QT_SCALE_FACTOR=8 --
    expect "a failed allocation at ulimit -v $kb" 1 \
      "~^galdrix: (not enough memory for a 3472 × 3264 window|out of memory \(ulimit -v is $kb\))$"
  done
fi

# Memory that runs out after the start, while the window is drawn: short of
# it the toolkit's painter faults rather than fails. Across the limits where
# the pictures at eight times the size just fit or just do not, every run
# ends with status 1 and one of the program's lines last, or plays on.
if [ -z "$sanitize" ]; then
  for kb in $(seq 196000 4000 224000); do
    (cd "$out/cwd" && ulimit -c 0 && ulimit -v "$kb" && exec env QT_SCALE_FACTOR=8 timeout 5 "$exe") \
      >"$out/stdout" 2>"$out/stderr"
    status=$?
    last=$(tail -n 1 "$out/stderr")
    [ "$status" = 124 ] && continue
    [ "$status" = 1 ] && [[ $last == "galdrix: "* ]] ||
      fail "ulimit -v $kb at eight times the size: status $status, last line: $last"
  done
fi

# A fault while the game runs is named, then ends the game as a fault does
# (sent here, as a bug would raise it). The sanitizers report faults
# themselves.
if [ -z "$sanitize" ]; then
  (cd "$out/cwd" && ulimit -c 0 && exec "$exe") >"$out/stdout" 2>"$out/stderr" &
  game=$!
  x_track "$game"
  x_wait_window "$game" >/dev/null
  kill -SEGV "$game"
  x_wait_exit "$game"
  # Without bash's own report of the signal.
  { wait "$game"; } 2>/dev/null
  status=$?
  [ "$status" = 139 ] && [ "$(cat "$out/stderr")" = "galdrix: crashed by signal 11 (SIGSEGV)" ] ||
    fail "a fault while playing: status $status, standard error: $(cat "$out/stderr")"
fi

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

# play WHAT REDIRECT ENV... -- ARGS...: the program on the display until its
# window shows, then closed with "X"; sets status and stderr. REDIRECT is
# "2>&-" to start it with standard error closed, "-" for none.
play() {
  local what=$1 redirect=$2 envs=() game wid
  shift 2
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  rm -rf "$out/cwd" && mkdir -p "$out/cwd"
  if [ "$redirect" = "2>&-" ]; then
    (cd "$out/cwd" && exec env "${envs[@]}" "$exe" "$@" >"$out/stdout" 2>&-) &
  else
    (cd "$out/cwd" && exec env "${envs[@]}" "$exe" "$@" >"$out/stdout" 2>"$out/stderr") &
  fi
  game=$!
  x_track "$game"
  if wid=$(x_wait_window "$game"); then
    x_geometry "$wid"
    xdotool mousemove $((X + 370)) $((Y + 15)) click 1
    x_wait_exit "$game"
  else
    fail "$what: no window"
    kill "$game" 2>/dev/null
  fi
  wait "$game"
  status=$?
  [ "$redirect" = "2>&-" ] && : >"$out/stderr"
  read_stderr
}

# Standard error closed and no runtime folder: the toolkit's warning about
# the folder must not go into the X connection, which would otherwise take
# descriptor 2; the game plays and closes.
play "standard error closed" "2>&-" -u XDG_RUNTIME_DIR --
expect "standard error closed" 0 "" 0

# No fonts at all: one warning naming the packages, and the game plays.
mkdir -p "$out/nofonts"
cat >"$out/nofonts/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$out/nofonts/cache</cachedir></fontconfig>
XML
play "no fonts" - FONTCONFIG_FILE="$out/nofonts/fonts.conf" --
expect "no fonts" 0 "galdrix: warning: fontconfig finds no font for \"DejaVu Sans\" and \"Liberation Sans\"; texts may show as boxes (install fonts-dejavu-core fonts-liberation2)"

# A display that takes connections and never answers, on a Unix socket (the
# abstract one libxcb tries first) and on TCP: the probe gives up in time.
if command -v python3 >/dev/null; then
  coproc silent {
    exec python3 -c '
import socket, sys
for n in range(4000, 5000):
    try:
        u = socket.socket(socket.AF_UNIX); u.bind("\0/tmp/.X11-unix/X%d" % n); u.listen(8)
        t = socket.socket(); t.bind(("127.0.0.1", 6000 + n)); t.listen(8)
        break
    except OSError:
        pass
print(n, flush=True)
sys.stdin.read()'
  }
  read -r -t "$X_WAIT" n <&"${silent[0]}" || n=""
  if [ -n "$n" ]; then
    for display in ":$n" "127.0.0.1:$n"; do
      run - -- -display "$display"
      expect "a silent display $display" 1 "galdrix: display \"$display\" did not answer within 5 seconds"
    done
  else
    fail "no silent display could be set up"
  fi
  eval "exec ${silent[1]}>&-"
  wait "$silent_PID"
else
  echo "hostile: skipped the silent displays: no python3"
fi

# No thread can be started (ulimit -u counts them; root is exempt, so an
# unprivileged user plays): one line naming the limit, not a wait for ever.
as=()
[ "$(id -u)" = 0 ] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
rm -rf "$out/cwd" && mkdir -p "$out/cwd"
(cd "$out/cwd" && exec timeout 30 "${as[@]}" bash -c 'ulimit -u 1 && exec "$@"' _ "$exe" >"$out/stdout" 2>"$out/stderr")
status=$?
read_stderr
expect "ulimit -u 1" 1 "galdrix: cannot start a thread (Resource temporarily unavailable); ulimit -u is 1"

# A stack far too small for the font library: a line, not a bare SIGSEGV.
run "-s 64" --
expect "ulimit -s 64" 1 "galdrix: out of stack while starting (ulimit -s is 64)"

# A server that wants a cookie: a wrong one and a missing file are named as
# the refused authorisation, with the file that was offered.
mkdir -p "$out/auth"
rm -rf "$out/auth" && mkdir -p "$out/auth"
# The server reads every cookie of its file, whatever display it names.
xauth -q -f "$out/auth/cookie" add :0 . "$(mcookie)" 2>/dev/null
mkfifo "$out/auth/display"
Xvfb -displayfd 3 -auth "$out/auth/cookie" -screen 0 640x480x24 -nolisten tcp 3>"$out/auth/display" >/dev/null 2>&1 &
cookie_server=$!
x_track $cookie_server
read -r -t "$X_WAIT" n <"$out/auth/display" || n=""
if [[ $n =~ ^[0-9]+$ ]]; then
  xauth -q -f "$out/auth/wrong" add ":$n" . "$(mcookie)" 2>/dev/null
  for cookie in wrong none; do
    run - XAUTHORITY="$out/auth/$cookie" -- -display ":$n"
    reason="Invalid MIT-MAGIC-COOKIE-1 key (XAUTHORITY \"$out/auth/wrong\")"
    [ $cookie = none ] &&
      reason="Authorization required, but no authorization protocol specified (XAUTHORITY \"$out/auth/none\", which does not exist)"
    expect "a $cookie cookie" 1 "galdrix: the X server of display \":$n\" refused the connection's authorisation: $reason"
  done
else
  fail "the X server with a cookie did not start"
fi
kill "$cookie_server"

# Thirty games on a server that resets when its last client leaves (no
# -noreset, as xvfb-run starts it), in ten waves of three started on an
# empty server, while another client comes and goes: the server drops every
# connection still being set up when it resets, and every game shows its
# window all the same.
rm -f "$out/reset-display" && mkfifo "$out/reset-display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/reset-display" >/dev/null 2>&1 &
resetting=$!
x_track $resetting
read -r -t "$X_WAIT" n <"$out/reset-display" || n=""
rm -rf "$out/cwd" && mkdir -p "$out/cwd" "$out/thirty"
(while :; do DISPLAY=:$n xdpyinfo >/dev/null 2>&1; done) &
churn=$!
x_track $churn
shown() { kill -0 "$1" 2>/dev/null && DISPLAY=:$n xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }
gone=0
X_WAIT=120
for wave in $(seq 10); do
  games=()
  for i in 1 2 3; do
    (cd "$out/cwd" && DISPLAY=:$n exec "$exe" >/dev/null 2>"$out/thirty/$wave.$i") &
    games+=($!)
    x_track $!
  done
  for game in "${games[@]}"; do
    x_wait_until "a window of game $game or its end" eval "shown $game || ! kill -0 $game 2>/dev/null"
    kill -0 "$game" 2>/dev/null || gone=$((gone + 1))
  done
  kill "${games[@]}" 2>/dev/null
  wait "${games[@]}" 2>/dev/null
done
X_WAIT=30
kill $churn
wait $churn 2>/dev/null
((gone == 0)) || fail "thirty games on a resetting server: $gone ended without a window: $(cat "$out"/thirty/* | sort | uniq -c)"

# The same drop, every time: a display that closes the first two
# connections as soon as their set-up arrives, and passes the rest on to
# the server.
if command -v python3 >/dev/null; then
  coproc dropping {
    exec python3 -c '
import socket, sys, threading
for m in range(5000, 6000):
    try:
        u = socket.socket(socket.AF_UNIX); u.bind("\0/tmp/.X11-unix/X%d" % m); u.listen(8)
        break
    except OSError:
        pass
print(m, flush=True)
def pipe(a, b):
    try:
        while d := a.recv(65536):
            b.sendall(d)
    except OSError:
        pass
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
dropped = 0
while True:
    c, _ = u.accept()
    if dropped < 2:
        c.recv(65536); c.close(); dropped += 1
        continue
    r = socket.socket(socket.AF_UNIX); r.connect(sys.argv[1])
    for a, b in ((c, r), (r, c)):
        threading.Thread(target=pipe, args=(a, b), daemon=True).start()' "/tmp/.X11-unix/X$n"
  }
  read -r -t "$X_WAIT" m <&"${dropping[0]}" || m=""
  if [ -n "$m" ]; then
    (cd "$out/cwd" && DISPLAY=:$m exec "$exe" >/dev/null 2>"$out/stderr") &
    game=$!
    x_track $game
    x_wait_until "a window of the game or its end" eval "shown $game || ! kill -0 $game 2>/dev/null"
    kill -0 "$game" 2>/dev/null || fail "a display that drops the set-up twice: the game ended: $(cat "$out/stderr")"
    kill "$game"
    wait "$game" 2>/dev/null
  else
    fail "no dropping display could be set up"
  fi
  kill "$dropping_PID"
  wait "$dropping_PID" 2>/dev/null
fi
kill "$resetting"
[ -z "$(ls -A "$out/cwd")" ] || fail "thirty games: left $(ls "$out/cwd")"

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
