#!/usr/bin/env bash
# The program from a terminal, with no display at all: help, version, a wrong
# option, and every way of pointing it at a display that cannot be reached.
# Each must end at once with its exit status and exactly the lines it owes,
# never with the toolkit's abort.
set -uo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
name=command-line
failures=0
fail() { echo "$name: FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with the given environment changes and arguments (after
# "--"); sets status, stdout and stderr. A program that hangs is ended.
run() {
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u XDG_RUNTIME_DIR "${envs[@]}" \
    timeout 20 "$exe" "$@" >"$out/stdout" 2>"$out/stderr"
  status=$?
  stdout=$(cat "$out/stdout")
  stderr=$(cat "$out/stderr")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }
# expect WHAT STATUS STDOUT_RE STDERR_RE [STDERR_LINES]
expect() {
  local what=$1 want=$2 out_re=$3 err_re=$4 err_lines=${5:-}
  [ "$status" = "$want" ] || { fail "$what: exit status $status, not $want (stderr: $stderr)"; return; }
  [[ $stdout =~ $out_re ]] || fail "$what: standard output does not match /$out_re/: $stdout"
  [[ $stderr =~ $err_re ]] || fail "$what: standard error does not match /$err_re/: $stderr"
  [ -z "$err_lines" ] || [ "$(lines "$stderr")" = "$err_lines" ] ||
    fail "$what: $(lines "$stderr") lines on standard error, not $err_lines: $stderr"
}

run -- --version
expect "--version" 0 '^galdrix [0-9]+(\.[0-9]+)+$' '^$' 0
run -- --help
expect "--help" 0 '^Usage: galdrix .*Keys.*Num Lock.*4 +Left.*--version.*-display' '^$' 0
run -- -h
expect "-h" 0 '^Usage: galdrix ' '^$' 0
# Help wins wherever it stands, before any display is looked for.
run DISPLAY=:0 -- -display :0 --help
expect "-display :0 --help" 0 '^Usage: galdrix ' '^$' 0

run -- --bogus
expect "--bogus" 2 '^$' "^galdrix: unknown option '--bogus'; try 'galdrix --help'$" 1
run -- -style=fusion -x
expect "-x after a toolkit option" 2 '^$' "unknown option '-x'" 1
run -- score
expect "a word" 2 '^$' "^galdrix: unexpected argument 'score'" 1
run -- -display
expect "-display without a value" 2 '^$' "'-display' needs a value" 1
run -- -platform ''
expect "-platform ''" 2 '^$' "^galdrix: option '-platform' needs a value; try 'galdrix --help'$" 1
# "--" ends the options: the game goes on to look for a display; any word
# after it is as unexpected as before it.
run -- --
expect "--" 1 '^$' '^galdrix: no display found ' 1
run -- -- --help
expect "-- --help" 2 '^$' "^galdrix: unexpected argument '--help'; try 'galdrix --help'$" 1
# What a user typed comes back escaped, byte for byte: a terminal's title
# sequence, a byte that is not UTF-8, a C1 control (CSI), a backslash; "í"
# stays as it is. Arguments are written as printf %b reads them.
while IFS='|' read -r arg shown; do
  run -- "$(printf '%b' "$arg")"
  printf "galdrix: unexpected argument '%s'; try 'galdrix --help'\n" "$shown" >"$out/want"
  [ "$status" = 2 ] && cmp -s "$out/stderr" "$out/want" ||
    fail "argument $arg: status $status, wrote $(od -An -c "$out/stderr")"
done <<'EOF'
\033]0;pwned\007|\e]0;pwned\x07
a\0377b|a\xffb
\0302\02332J|\xc2\x9b2J
C:\\x|C:\\x
Líneas|Líneas
EOF

# Help and version that cannot be written are errors, as for the standard
# tools: a full device, a closed standard output; with standard error closed
# too, the status alone says it.
for arg in --help --version; do
  timeout 20 "$exe" "$arg" >/dev/full 2>"$out/stderr"
  status=$? stdout="" stderr=$(cat "$out/stderr")
  expect "$arg >/dev/full" 1 '^$' '^galdrix: write error: No space left on device$' 1
  timeout 20 "$exe" "$arg" >&- 2>"$out/stderr"
  status=$? stderr=$(cat "$out/stderr")
  expect "$arg >&-" 1 '^$' '^galdrix: write error: Bad file descriptor$' 1
  timeout 20 "$exe" "$arg" >&- 2>&-
  status=$? stderr=""
  expect "$arg >&- 2>&-" 1 '^$' '^$'
done

# A display number no server of this machine answers on.
n=1729
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
empty=$(mktemp -d)

run DISPLAY=:$n --
expect "DISPLAY=:$n" 1 '^$' "^galdrix: cannot open display \":$n\"$" 1
run DISPLAY=nonsense --
expect "DISPLAY=nonsense" 1 '^$' '^galdrix: cannot open display "nonsense"$' 1
run --
expect "no display set" 1 '^$' '^galdrix: no display found \(DISPLAY and WAYLAND_DISPLAY are unset\)' 1
# The toolkit's own option reaches it: the display named there is the one tried.
run -- -display ":$n"
expect "-display :$n" 1 '^$' "^galdrix: cannot open display \":$n\"$" 1
run QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$empty" --
expect "Wayland without a compositor" 1 '^$' "^galdrix: cannot connect to Wayland display \"$empty/wayland-0\"\$" 1
run QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-none --
expect "Wayland without XDG_RUNTIME_DIR" 1 '^$' '^galdrix: cannot connect to Wayland display "wl-none"' 1
# A session that names Wayland first and X second: both are named, on one line.
run XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$empty" DISPLAY=:$n --
expect "Wayland then X" 1 '^$' "^galdrix: cannot connect to Wayland display \"$empty/wayland-0\"; cannot open display \":$n\"\$" 1
run -- -platform nowhere
expect "-platform nowhere" 1 '^$' '^galdrix: no display platform "nowhere"$' 1
# Installed, but no window anyone can see: no framebuffer here, or none at all.
for p in linuxfb offscreen; do
  run -- -platform $p
  expect "-platform $p" 2 '^$' "^galdrix: display platform \"$p\" \\(-platform\\) cannot show the game's window; use xcb or wayland\$" 1
done
rmdir "$empty"

# A display the program reaches but cannot draw on: one line, exit status 1,
# and none of the toolkit's warnings.
if command -v Xvfb >/dev/null; then
  shallow=$(mktemp -d)
  mkfifo "$shallow/display"
  Xvfb -displayfd 3 -screen 0 1024x768x8 -nolisten tcp -noreset 3>"$shallow/display" >"$shallow/xvfb.log" 2>&1 &
  xvfb=$!
  n=""
  read -r -t 30 n <"$shallow/display" || true
  if [[ $n =~ ^[0-9]+$ ]]; then
    run DISPLAY=:$n XDG_RUNTIME_DIR="$shallow" --
    expect "an 8-bit display" 1 '^$' \
      "^galdrix: display \":$n\" has 8-bit colour; Galdrix needs at least 15-bit colour \(TrueColor\)\$" 1
  else
    fail "Xvfb at 8 bits reported no display: $(cat "$shallow/xvfb.log")"
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$shallow"
else
  echo "$name: Xvfb is not installed, the 8-bit display is not tried"
fi

[ "$failures" = 0 ] || { echo "$name: $failures failed"; exit 1; }
echo "$name: 1 passed, 0 failed"
