#!/usr/bin/env bash
# The real program at twice the density (QT_SCALE_FACTOR=2) on its own X
# server: the window is twice as large, its shape and its drag area scale with
# it, the pixel art is made of crisp 2 x 2 blocks and the texts are finer than
# that. Screenshots against a magenta desktop.
#   hidpi-x11.sh PROGRAM OUT_DIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
for tool in Xvfb xdotool xprop xwininfo import convert compare xlogo xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "hidpi-x11: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

x_name=hidpi-x11
. "$(dirname "$0")/../xserver.sh"
x_start 1280x1024
export QT_SCALE_FACTOR=2
x_desktop 1280x1024

fail() { x_fail "$*"; }
checks=0
ok() { checks=$((checks + 1)); }
# Device pixels in a box of logical pixels (x, y, w, h) that differ from the
# box sampled at one pixel per 2 x 2 block and enlarged again.
finer() {
  convert "$1" -crop "$(($4 * 2))x$(($5 * 2))+$((X + $2 * 2))+$((Y + $3 * 2))" +repage "$out/box.png"
  convert "$out/box.png" -sample 50% -sample 200% "$out/box-blocks.png"
  compare -metric AE "$out/box.png" "$out/box-blocks.png" null: 2>&1 | cut -d' ' -f1 || true
}

"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
wid=$(x_wait_window $game)
x_wait_size "$wid" 868 816
x_wait_position "$wid" 206 104
x_geometry "$wid"
ok

# The shape, probed at both device pixels of logical points; screenshots are
# taken until the window has been drawn, and the last one is checked below.
x_dpi=192
desktop_probes=("0 0" "340 49" "410 100" "340 270" "100 406" "433 200")
window_probes=("144 15" "144 200" "340 100" "360 350" "0 15" "144 30")
x_shoot_until "the shaped window drawn over the desktop" "$out/hidpi.png" x_shaped
ok

# Pixel art in 2 x 2 blocks: the well's bevelled panel and a preview box, both
# without text. Texts are finer: the title, "Jugar" and the score box.
for box in "2 60 38 280" "290 52 100 94" "6 375 20 28"; do
  n=$(finer "$out/hidpi.png" $box)
  [ "$n" = 0 ] || fail "$n device pixels off the 2 x 2 grid in $box"
done
for box in "90 5 110 20" "190 375 49 24" "300 330 120 70"; do
  n=$(finer "$out/hidpi.png" $box)
  [ "$n" -gt 20 ] || fail "text in $box is not finer than the logical pixels ($n)"
done
ok

# Dragging by the title strip, in logical pixels: the strip's leftmost column
# does not drag, the next one does; the window follows the pointer exactly.
# The program takes the two drags in order, so once the second has put the
# window where it alone would, the first has been taken and left the window
# alone (had it moved the window, the second press would have missed it).
# A press taken late is tested where the pointer is by then, outside the
# strip, so no timing makes the first drag move a correct program's window.
xdotool mousemove $((X + 2 * 0)) $((Y + 2 * 15)) mousedown 1 mousemove $((X + 2 * 0 + 100)) $((Y + 2 * 15 + 60)) mouseup 1
x_drag "$wid" $((X + 2 * 1)) $((Y + 2 * 15)) 70 40 2 >/dev/null
x_geometry "$wid"
[ "$X,$Y" = 276,144 ] || fail "the drags moved the window to $X,$Y instead of 276,144"
ok

# "X", where it is drawn at this density, ends the program.
xdotool mousemove $((X + 2 * 370)) $((Y + 2 * 15)) click 1
x_wait_exit "$game"
wait "$game" || fail "the program exited with an error: $(cat "$out/galdrix.log")"
ok
echo "hidpi-x11: $checks passed, 0 failed"
