#!/usr/bin/env bash
# Dragging the window by its title strip under a window manager that frames
# it all the same: awesome, with its default configuration, gives every
# normal window a title bar of its own, frameless ones included. A press
# anywhere in the strip, well below its top rows too, must drag the window by
# exactly the pointer's travel; measured from the frame instead of the
# window's own pixels, only the strip's top rows would.
#   decorated-drag.sh GALDRIX [OUT-DIR]
# Exit 77 (skipped) when the X tools or awesome are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
x_name=decorated-drag
. "$(dirname "$0")/../xserver.sh"
. "$(dirname "$0")/layout.sh"
x_need Xvfb awesome xdotool xprop xwininfo xdpyinfo
x_start 1024x768
# The system's default configuration, whatever the user running the tests
# keeps in theirs.
export XDG_CONFIG_HOME=$out/config
mkdir -p "$XDG_CONFIG_HOME"
x_wm awesome -c /etc/xdg/awesome/rc.lua

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
wid=$(x_wait_window $game)
x_wait_prop "$wid" WM_STATE 'state: Normal'

# Where the window's own pixels are on the screen. (xdotool's geometry adds
# the window's offset inside the frame once more; it serves to see moves.)
client_place() {
  local info
  info=$(xwininfo -id "$wid") || x_fail "window $wid is gone"
  AX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  AY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}
# The frame around the window: the title bar above the window's own pixels.
framed() {
  x_prop_matches "$wid" _NET_FRAME_EXTENTS '= [0-9]+, [0-9]+, ([0-9]+), [0-9]+' && ((BASH_REMATCH[1] >= 10))
}
x_wait_until "awesome to frame the window with a title bar" framed
bar=${BASH_REMATCH[1]}
echo "decorated-drag: the window manager's title bar is $bar pixels high"

# The strip reaches from row 1 to row 30 of the window: a press on row 25,
# a title bar's height and more below the strip's top, then one on row 3.
client_place
x_drag "$wid" $((AX + 100)) $((AY + 25)) 40 30 >/dev/null
client_place
x_drag "$wid" $((AX + 250)) $((AY + 3)) -70 -20 >/dev/null
kill "$game"
x_wait_exit "$game"
wait "$game" 2>/dev/null || true
echo "decorated-drag: 1 passed, 0 failed"
