# Where things are in the main and About windows, for the scripts that click
# and crop screenshots: the numbers of tests/support/layout.env, and the
# arithmetic that puts them on a window on screen.
. "$(dirname "${BASH_SOURCE[0]}")/../support/layout.env"

# "x y" of a point above, on a window whose corner is at X,Y.
at() { set -- $1; echo "$((X + $1)) $((Y + $2))"; }
# A crop above, on a window whose corner is at X,Y.
crop_at() { local size=${1%%+*} rest=${1#*+}; echo "$size+$((X + ${rest%%+*}))+$((Y + ${rest#*+}))"; }

# The bounding box of what is drawn in the well (black when empty) of a
# window whose corner is at X,Y, from a screenshot of the screen into $out:
# sets BX (relative to the well), or fails when the well is empty.
well_box() {
  local box
  import -window root "$out/shot.png"
  box=$(convert "$out/shot.png" -crop "$(crop_at "$((WELL_COLUMNS * CELL + 1))x$((WELL_ROWS * CELL + 1))+$WELL_X+$WELL_Y")" \
    +repage -fuzz 10% -format '%@' info: 2>/dev/null)
  x_last=$box
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  BX=${BASH_REMATCH[3]}
  ((BASH_REMATCH[1] > 0 && BASH_REMATCH[2] > 0 && BASH_REMATCH[1] < WELL_COLUMNS * CELL + 1))
}
piece_at_x() { well_box && ((BX == $1)); }
