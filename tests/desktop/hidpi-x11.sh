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
for tool in Xvfb xdotool import convert compare xlogo xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "hidpi-x11: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

. "$(dirname "$0")/../xserver.sh"
x_start 200 1280x1024
export QT_SCALE_FACTOR=2
x_desktop 1280x1024

fail() { echo "hidpi-x11: FAIL: $*"; exit 1; }
checks=0
ok() { checks=$((checks + 1)); }
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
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
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Galdrix 1\.0$' | head -n1) || fail "no window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 868 ] && [ "$HEIGHT" = 816 ] || fail "window is ${WIDTH}x$HEIGHT, not 868x816"
[ "$X" = 206 ] && [ "$Y" = 104 ] || fail "window not centred: at $X,$Y"
ok
import -window root "$out/hidpi.png"

# The shape, probed at both device pixels of logical points.
magenta=FF00FF
for probe in "0 0" "340 49" "410 100" "340 270" "100 406" "433 200"; do
  set -- $probe
  for d in 0 1; do
    [ "$(pixel "$out/hidpi.png" $((X + 2 * $1 + d)) $((Y + 2 * $2 + d)))" = $magenta ] || fail "desktop should show at $1,$2"
  done
done
for probe in "144 15" "144 200" "340 100" "360 350" "0 15" "144 30"; do
  set -- $probe
  for d in 0 1; do
    [ "$(pixel "$out/hidpi.png" $((X + 2 * $1 + d)) $((Y + 2 * $2 + d)))" != $magenta ] || fail "window should cover $1,$2"
  done
done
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
xdotool mousemove $((X + 2 * 0)) $((Y + 2 * 15)) mousedown 1
sleep 0.2
xdotool mousemove $((X + 2 * 0 + 100)) $((Y + 2 * 15 + 60))
sleep 0.2
xdotool mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" = 206 ] && [ "$Y" = 104 ] || fail "a press on the strip's edge moved the window to $X,$Y"
xdotool mousemove $((X + 2 * 1)) $((Y + 2 * 15)) mousedown 1
sleep 0.2
xdotool mousemove $((X + 2 * 1 + 100)) $((Y + 2 * 15 + 60))
sleep 0.2
xdotool mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" = 306 ] && [ "$Y" = 164 ] || fail "drag moved the window to $X,$Y instead of 306,164"
ok

# "X", where it is drawn at this density, ends the program.
xdotool mousemove $((X + 2 * 370)) $((Y + 2 * 15)) click 1
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$game" 2>/dev/null; then fail "X did not close the program"; fi
wait "$game" || fail "the program exited with an error: $(cat "$out/galdrix.log")"
ok
echo "hidpi-x11: $checks passed, 0 failed"
