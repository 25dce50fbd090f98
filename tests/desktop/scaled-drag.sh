#!/usr/bin/env bash
# Dragging the title strip at scales whose logical pixels are not whole
# device pixels (QT_SCALE_FACTOR 1.25, 1.5 and 2) under openbox: the window
# follows the pointer's travel to the device pixel, by odd amounts both ways
# and by a single pixel too.
#   scaled-drag.sh PROGRAM OUT_DIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
x_name=scaled-drag
. "$(dirname "$0")/../xserver.sh"
x_need Xvfb openbox xdotool xprop xwininfo
x_start 1600x1200
x_wm openbox

checks=0
for scale in 1.25 1.5 2; do
  QT_SCALE_FACTOR=$scale "$exe" >"$out/galdrix-$scale.log" 2>&1 &
  game=$!
  x_track $game
  wid=$(x_wait_window $game)
  x_wait_prop "$wid" WM_STATE 'state: Normal'
  for move in "-137 41" "41 -137" "53 29" "-1 1" "2 -3" "-58 -47" "101 3" "-3 -101"; do
    set -- $move
    x_geometry "$wid"
    # A point of the strip, well inside it, at this scale.
    px=$(awk -v x="$X" -v s="$scale" 'BEGIN { printf "%d", x + 100 * s }')
    py=$(awk -v y="$Y" -v s="$scale" 'BEGIN { printf "%d", y + 15 * s }')
    x0=$X y0=$Y
    x_drag "$wid" "$px" "$py" "$1" "$2" >/dev/null
    x_geometry "$wid"
    [ "$((X - x0)),$((Y - y0))" = "$1,$2" ] ||
      x_fail "at scale $scale a drag by $1,$2 moved the window by $((X - x0)),$((Y - y0))"
    checks=$((checks + 1))
  done
  kill "$game"
  x_wait_exit "$game"
done
echo "scaled-drag: $checks drags followed the pointer exactly"
