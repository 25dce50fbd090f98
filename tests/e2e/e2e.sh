#!/usr/bin/env bash
# The real program on its own X server (no window manager), driven as a player
# drives it: start a game, type digits, drag the window, close it with "X".
# Checks are made on screenshots against a magenta desktop, so the window's
# see-through parts show. Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
for tool in Xvfb xdotool import convert compare xlogo xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool not installed, skipping"; exit 77; }
done

. "$(dirname "$0")/../xserver.sh"
x_start 120 1024x768
x_desktop 1024x768

fail() { echo "e2e: FAIL: $*"; exit 1; }
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
# Fraction of pixels in a box that are not black.
lit() { convert "$1" -crop "$2" +repage -fx 'max(r,max(g,b))>0.1' -format "%[fx:mean]" info:; }

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Galdrix 1\.0$' | head -n1) || fail "no window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" = 295 ] && [ "$Y" = 180 ] || fail "window not centred: at $X,$Y"
import -window root "$out/idle.png"

magenta=FF00FF
for probe in "0 0" "340 49" "410 100" "340 270" "100 406"; do
  set -- $probe
  [ "$(pixel "$out/idle.png" $((X + $1)) $((Y + $2)))" = $magenta ] || fail "desktop should show at $1,$2"
done
for probe in "144 15" "144 200" "340 100" "360 350"; do
  set -- $probe
  [ "$(pixel "$out/idle.png" $((X + $1)) $((Y + $2)))" != $magenta ] || fail "window should cover $1,$2"
done

# "Jugar", then drop the first piece and land it.
xdotool mousemove $((X + 214)) $((Y + 386)) click 1
sleep 0.5
xdotool key 5
sleep 0.2
xdotool key 2
sleep 0.5
import -window root "$out/played.png"
bottom="192x15+$((X + 44))+$((Y + 325))"
[ "$(lit "$out/played.png" "$bottom")" != 0 ] || fail "no piece landed in the bottom row"
[ "$(lit "$out/idle.png" "$bottom")" = 0 ] || fail "the idle well is not empty"
# The level label changes from "Nivel 1" to "Nivel1" at the start.
level="70x18+$((X + 30))+$((Y + 379))"
convert "$out/idle.png" -crop "$level" +repage "$out/level-idle.png"
convert "$out/played.png" -crop "$level" +repage "$out/level-played.png"
changed=$(compare -metric AE "$out/level-idle.png" "$out/level-played.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "level label did not change"
# Both preview boxes show a piece.
[ "$(lit "$out/played.png" "57x62+$((X + 311))+$((Y + 67))")" != 0 ] || fail "next-piece box is empty"
[ "$(lit "$out/played.png" "57x62+$((X + 311))+$((Y + 183))")" != 0 ] || fail "current-piece box is empty"

# Drag by the title strip: no window manager here, so the window moves itself.
xdotool mousemove $((X + 100)) $((Y + 15)) mousedown 1
sleep 0.2
xdotool mousemove $((X + 150)) $((Y + 45))
sleep 0.2
xdotool mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" = 345 ] && [ "$Y" = 210 ] || fail "drag moved the window to $X,$Y instead of 345,210"

# "X" ends the program.
xdotool mousemove $((X + 370)) $((Y + 15)) click 1
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$game" 2>/dev/null; then fail "X did not close the program"; fi
wait "$game" || fail "the program exited with an error: $(cat "$out/galdrix.log")"

# Under a window manager the drag goes through the system's move request, and
# "_" really minimises.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  x_track $wm
  sleep 1
  "$exe" >"$out/galdrix-wm.log" 2>&1 &
  game=$!
  x_track $game
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Galdrix 1\.0$' | head -n1) || fail "no window under the window manager"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  x0=$X y0=$Y
  xdotool mousemove $((X + 100)) $((Y + 15)) mousedown 1
  sleep 0.3
  xdotool mousemove $((X + 130)) $((Y + 35))
  sleep 0.3
  xdotool mousemove $((X + 140)) $((Y + 40))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$X" = $((x0 + 40)) ] && [ "$Y" = $((y0 + 25)) ] || fail "window manager drag ended at $X,$Y from $x0,$y0"
  import -window root "$out/wm.png"
  xdotool mousemove $((X + 339)) $((Y + 15)) click 1
  sleep 0.5
  xprop -id "$wid" WM_STATE | grep -q Iconic || fail "_ did not minimise the window"
  kill "$game"
  wait "$game" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
fi
echo "e2e: 1 passed, 0 failed"
