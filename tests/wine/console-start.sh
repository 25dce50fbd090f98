#!/usr/bin/env bash
# The console companion started as a file manager starts it (`start
# galdrix.com`, a double click on the first "galdrix" of the folder): the
# system gives it a console of its own, which is gone by the time the game's
# window shows and stays gone while the game runs; "X" ends both. And
# galdrix.com carries the game's icon and a version resource of its own.
#   console-start.sh WINE-RUN PREFIX GALDRIX.EXE GALDRIX.COM ICON VERSION OUT-DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 com=$4 icon=$5 version=$6 out=$7
here=$(dirname "$0")
x_name=console-start
X_WAIT=${X_WAIT:-60}
. "$here/../xserver.sh"
. "$here/../e2e/layout.sh"
x_need Xvfb openbox xdotool xprop python3
rm -rf "$out" && mkdir -p "$out/bin"
cp "$exe" "$out/bin/galdrix.exe"
cp "$com" "$out/bin/galdrix.com"

# What the program carries: every image of the game's icon, and its version.
python3 - "$icon" "$out/bin/galdrix.com" <<'PY' || x_fail "galdrix.com lacks the game's icon"
import struct, sys
ico = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
images = [ico[o:o + n] for n, o in (struct.unpack_from("<II", ico, 6 + 16 * i + 8) for i in range(count))]
data = open(sys.argv[2], "rb").read()
missing = sum(image not in data for image in images)
if missing:
    sys.exit(f"console-start: galdrix.com: {missing} of the icon's {count} images missing")
PY
python3 "$here/version-info.py" "$out/bin/galdrix.com" >"$out/version.txt" 2>&1 ||
  x_fail "galdrix.com has no version resource: $(cat "$out/version.txt")"
for want in "0C0A04B0 ProductVersion=$version" "0C0A04B0 OriginalFilename=galdrix.com" \
  "0C0A04B0 LegalCopyright=© 2026 the Galdrix developers"; do
  grep -qx "$want" "$out/version.txt" || x_fail "galdrix.com's version resource lacks '$want': $(cat "$out/version.txt")"
done

x_start 1024x768
x_wm openbox
# Wine's console window is conhost's; the game's window is titled as the game.
console_gone() {
  x_last=$(xdotool search --onlyvisible --class '^conhost\.exe$' 2>/dev/null | head -n 1)
  [ -z "$x_last" ]
}
titled() { x_found=$(xdotool search --onlyvisible --name '^Galdrix [0-9.]+$' 2>/dev/null | head -n 1); [ -n "$x_found" ]; }
(cd "$out/bin" && exec "$wine_run" "$prefix" start /wait galdrix.com) >"$out/start.log" 2>&1 &
starter=$!
x_track $starter
x_wait_until "the game's window" titled
wid=$x_found
x_wait_prop "$wid" WM_STATE 'state: Normal'
x_wait_until "the console that galdrix.com was given to go while the game runs" console_gone
# Gone for good: the About window opened and closed, the console checked
# meanwhile.
x_geometry "$wid"
about() { x_found=$(xdotool search --onlyvisible --name '^Acerca' 2>/dev/null | head -n 1); [ -n "$x_found" ]; }
xdotool mousemove $(at "$HELP") click 1
x_wait_until "the About window" about
console_gone || x_fail "the console came back: window $x_last"
xdotool windowactivate "$x_found" 2>/dev/null || true
xdotool key Escape
no_about() { ! about; }
x_wait_until "the About window to close on Escape" no_about
console_gone || x_fail "the console came back: window $x_last"
xdotool mousemove $(at "$CLOSE") click 1
x_wait_exit $starter
wait "$starter" || x_fail "start /wait galdrix.com ended with status $?: $(cat "$out/start.log")"
echo "console-start: 1 passed, 0 failed"
