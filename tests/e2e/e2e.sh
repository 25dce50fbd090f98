#!/usr/bin/env bash
# The real program on its own X server (no window manager), driven as a player
# drives it: start a game, type digits, drag the window, close it with "X".
# Checks are made on screenshots against a magenta desktop, so the window's
# see-through parts show. Every step waits for what it can see (the window,
# its position, the pictures, the process), never for a fixed time.
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
x_name=e2e
. "$(dirname "$0")/../xserver.sh"
. "$(dirname "$0")/layout.sh"
x_need Xvfb xdotool xprop xwininfo import convert compare xlogo xdpyinfo
x_start 1024x768
x_desktop 1024x768

fail() { x_fail "$*"; }

desktop_probes=("0 0" "340 49" "410 100" "340 270" "100 406")
window_probes=("144 15" "144 200" "340 100" "360 350")

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
wid=$(x_wait_window $game)
x_wait_position "$wid" $(((1024 - WINDOW_W) / 2)) $(((768 - WINDOW_H) / 2))
x_geometry "$wid"
x_shoot_until "the shaped window drawn over the desktop" "$out/idle.png" x_shaped

# "Jugar", then drop the first piece and land it. Clicks and keys reach the
# program in order, so only their outcome is awaited.
bottom=$(crop_at "$((WELL_COLUMNS * CELL))x$((CELL - 1))+$((WELL_X + 1))+$((WELL_Y + (WELL_ROWS - 1) * CELL + 1))")
level=$(crop_at "$LEVEL_LABEL")
[ "$(x_lit "$out/idle.png" "$bottom")" = 0 ] || fail "the idle well is not empty"
convert "$out/idle.png" -crop "$level" +repage "$out/level-idle.png"
played() {
  local changed
  x_last=""
  [ "$(x_lit "$1" "$bottom")" != 0 ] || x_last+="no piece in the bottom row; "
  # The level label changes from "Nivel 1" to "Nivel1" at the start.
  convert "$1" -crop "$level" +repage "$out/level-played.png"
  changed=$(compare -metric AE "$out/level-idle.png" "$out/level-played.png" null: 2>&1 || true)
  [ "${changed%% *}" != 0 ] || x_last+="level label unchanged; "
  # Both preview boxes show a piece.
  [ "$(x_lit "$1" "$(crop_at "$NEXT_BOX")")" != 0 ] || x_last+="next-piece box empty; "
  [ "$(x_lit "$1" "$(crop_at "$CURRENT_BOX")")" != 0 ] || x_last+="current-piece box empty; "
  [ -z "$x_last" ]
}
xdotool mousemove $(at "$JUGAR") click 1 key 5 key 2
x_shoot_until "a game started and the first piece landed" "$out/played.png" played

# Drag by the title strip: no window manager here, so the window moves itself.
x_drag "$wid" $(at "$TITLE") 50 30 >/dev/null
x_geometry "$wid"
[ "$X,$Y" = 345,210 ] || fail "drag moved the window to $X,$Y instead of 345,210"

# "X" ends the program.
xdotool mousemove $(at "$CLOSE") click 1
x_wait_exit $game
wait "$game" || fail "the program exited with an error: $(cat "$out/galdrix.log")"

# Under a window manager the drag goes through the system's move request, and
# "_" really minimises.
if command -v openbox >/dev/null; then
  x_wm openbox
  "$exe" >"$out/galdrix-wm.log" 2>&1 &
  game=$!
  x_track $game
  wid=$(x_wait_window $game)
  x_wait_prop "$wid" WM_STATE 'state: Normal'
  x_geometry "$wid"
  x0=$X y0=$Y
  # The press hands the drag to the window manager, which moves the window;
  # the toolkit's move request starts from the pointer as last seen, which may
  # already be a step or two past the press.
  lag=$(x_drag "$wid" $((x0 + 100)) $((y0 + 15)) 40 25 1 2)
  [ "$lag" = 0 ] || echo "e2e: the window manager picked the drag up $lag pixels past the press"
  x_geometry "$wid"
  import -window root "$out/wm.png"
  xdotool mousemove $(at "$MINIMISE") click 1
  x_wait_prop "$wid" WM_STATE 'state: Iconic'
  kill "$game"
  x_wait_exit "$game"
  wait "$game" 2>/dev/null || true
fi
echo "e2e: 1 passed, 0 failed"
