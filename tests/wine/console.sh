#!/usr/bin/env bash
# The game from cmd, through its console companion galdrix.com: in a
# console (a terminal of its own, as a user's cmd window), `galdrix
# --version`, a refused option and `galdrix --help` each print before cmd
# goes on and leave their status in %errorlevel%; the help names only what
# the Windows build takes; output redirected to a file lands there, output
# that cannot be written is status 1 with one line, the companion started
# by its quoted path in a folder with a blank passes the arguments on as
# given, and the companion without galdrix.exe beside it says so. (Wine's
# cmd waits for GUI programs as well, which Windows' does not from its
# prompt: here the companion shows that it passes on the streams and the
# status; that Windows waits for it is Windows' rule for console programs.)
#   console.sh WINE-RUN PREFIX GALDRIX.EXE GALDRIX.COM VERSION OUT-DIR
set -uo pipefail
# Whatever the caller's standard input holds is no one's here: typed into
# the console by script, it would come before the game's lines.
exec </dev/null
wine_run=$1 prefix=$2 exe=$3 com=$4 version=$5 out=$6
command -v script >/dev/null || { echo "console: script (bsdutils) is not installed"; exit 1; }
failures=0
fail() { echo "console: FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$out" && mkdir -p "$out/bin" "$out/alone" "$out/with blank"
cp "$exe" "$out/bin/galdrix.exe"
cp "$com" "$out/bin/galdrix.com"
cp "$exe" "$com" "$out/with blank/"
cp "$com" "$out/alone/galdrix.com"

# In a console. What Wine's console draws is cleaned to plain lines: its
# cursor moves forward stand for spaces.
cat >"$out/bin/run.bat" <<'BAT'
@echo off
galdrix --version
echo status %errorlevel%
galdrix -display :1
echo status %errorlevel%
galdrix --help
echo status %errorlevel%
galdrix --version >version.txt
echo status %errorlevel%
BAT
sed -i 's/$/\r/' "$out/bin/run.bat"
(cd "$out/bin" && script -qec "'$wine_run' '$prefix' cmd /c run.bat" /dev/null) >"$out/console.raw" 2>&1
perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[?0-9;]*[a-zA-Z]//g; s/\r//g' "$out/console.raw" >"$out/console.txt"
mapfile -t lines <"$out/console.txt"
[ "${lines[0]:-}" = "galdrix $version" ] && [ "${lines[1]:-}" = "status 0" ] ||
  fail "--version in a console: not the version, then status 0: $(head -n 2 "$out/console.txt")"
[ "${lines[2]:-}" = "galdrix: unknown option '-display'; try 'galdrix --help'" ] && [ "${lines[3]:-}" = "status 2" ] ||
  fail "-display in a console: not refused with status 2: $(sed -n 3,4p "$out/console.txt")"
[ "${lines[4]:-}" = "Usage: galdrix [OPTION]..." ] || fail "--help in a console: it starts '${lines[4]:-}'"
help=$(sed -n '5,/^status/p' "$out/console.txt")
[[ $help == *"--version     show the version and exit"$'\n'"status 0" ]] ||
  fail "--help in a console: the options do not end it, or its status is not 0: $help"
for word in -display -platform xcb wayland Wayland X11 toolkit; do
  [[ $help != *"$word"* ]] || fail "--help names $word, which the Windows build does not take"
done
written=$(tr -d '\r' <"$out/bin/version.txt" 2>/dev/null)
[ "${lines[-1]:-}" = "status 0" ] && [ "$written" = "galdrix $version" ] ||
  fail "--version >version.txt: status line '${lines[-1]:-}', the file holds '$written'"

# Output that cannot be written: status 1 and the reason.
(cd "$out/bin" && "$wine_run" "$prefix" cmd /c "galdrix --version" >/dev/full 2>"$out/stderr")
status=$?
[ "$status" = 1 ] && [ "$(tr -d '\r' <"$out/stderr")" = "galdrix: write error: No space left on device" ] ||
  fail "--version >/dev/full: status $status, standard error: $(cat "$out/stderr")"

# Started by its path, quoted for the blank in it, as the installer's
# shortcuts start it in "C:\Program Files": the arguments reach the game as
# they were given.
"$wine_run" "$prefix" "$out/with blank/galdrix.com" --version >"$out/stdout" 2>"$out/stderr"
status=$?
[ "$status" = 0 ] && [ "$(tr -d '\r' <"$out/stdout")" = "galdrix $version" ] ||
  fail "--version to galdrix.com in a folder with a blank, started by its quoted path: status $status," \
    "standard output: $(cat "$out/stdout"), standard error: $(cat "$out/stderr")"

# The companion alone.
(cd "$out/alone" && "$wine_run" "$prefix" cmd /c "galdrix --version" >"$out/stdout" 2>"$out/stderr")
status=$?
[ "$status" = 1 ] && [ "$(tr -d '\r' <"$out/stderr")" = "galdrix: cannot start galdrix.exe (Windows error 2)" ] ||
  fail "galdrix.com without galdrix.exe: status $status, standard error: $(cat "$out/stderr")"

[ "$failures" = 0 ] || { echo "console: $failures failed; the console's lines are in $out/console.txt"; exit 1; }
echo "console: 1 passed, 0 failed"
