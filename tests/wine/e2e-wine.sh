#!/usr/bin/env bash
# The Windows build under Wine on its own X server with openbox, driven as a
# player drives it on a French keyboard: the shaped window, "Jugar", the
# number row by its place and by its digits, the keypad (Num Lock off) and
# cursor keys, the About window with Escape and Alt+F4, "_" and "X" (status 0).
# Checks are made on screenshots against a magenta desktop, so the window's
# see-through parts show; every step waits for what it can see.
# Then, given the Linux build's program, it shows both on the same desktop
# and compares their shapes pixel by pixel: they must be the same, the
# see-through lines where a heading meets its panel included. Every pixel
# that differs is named in OUT-DIR/shape-differences.txt. (The system's own
# CreateRoundRectRgn is one pixel smaller at the right and the bottom; the
# backend builds its regions from the canvas's rows instead, and this is
# what shows it.)
#   e2e-wine.sh WINE-RUN PREFIX GALDRIX.EXE OUT-DIR [LINUX-GALDRIX]
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 out=$4 linux=${5:-}
mkdir -p "$out"
x_name=e2e-wine
# Wine starts slowly on a busy machine.
X_WAIT=${X_WAIT:-60}
here=$(dirname "$0")
. "$here/../xserver.sh"
. "$here/../e2e/layout.sh"
x_need Xvfb openbox xdotool xprop xwininfo xmodmap setxkbmap import convert compare xlogo xdpyinfo
x_start 1024x768
x_desktop 1024x768
x_wm openbox

fail() { x_fail "$*"; }
wait_titled() {
  x_wait_until "a window titled /$1/" x_titled "$1"
  echo "$x_found"
}

# The Linux test's probes but "340 49": the one-pixel gap under the "Próxima
# pieza" strip, which the system's CreateRoundRectRgn covers (its rounded
# rectangles reach one row further down than the toolkit's own); see
# shape_differences below.
desktop_probes=("0 0" "410 100" "340 270" "100 406")
window_probes=("144 15" "144 200" "340 100" "360 350")

x_french_keyboard
"$wine_run" "$prefix" "$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
wid=$(wait_titled '^Galdrix [0-9.]+$')
x_wait_prop "$wid" WM_STATE 'state: Normal'
x_geometry "$wid"
[ "${WIDTH}x$HEIGHT" = "${WINDOW_W}x$WINDOW_H" ] || fail "the window is ${WIDTH}x$HEIGHT, not ${WINDOW_W}x$WINDOW_H"
echo "$X $Y" >"$out/place"
x_shoot_until "the shaped window drawn over the desktop" "$out/idle.png" x_shaped

# Cells of the well's four bottom rows, left and right halves.
half=$((WELL_COLUMNS / 2 * CELL - 1))
rows=$((4 * CELL - 1))
low_y=$((WELL_Y + (WELL_ROWS - 4) * CELL + 1))
left_half=$(crop_at "${half}x$rows+$((WELL_X + 1))+$low_y")
right_half=$(crop_at "${half}x$rows+$((WELL_X + 1 + WELL_COLUMNS / 2 * CELL))+$low_y")
lit_left=$(x_lit "$out/idle.png" "$left_half")
lit_right=$(x_lit "$out/idle.png" "$right_half")
[ "$lit_left" = 0 ] && [ "$lit_right" = 0 ] ||
  fail "the idle well's bottom rows are not black: $lit_left pixels lit in $left_half, $lit_right in $right_half" \
    "(the well at $WELL_X,$WELL_Y with ${WELL_COLUMNS}x$WELL_ROWS cells of $CELL from tests/support/layout.env)"

# The title strip drags the window: it answers the hit test as the caption,
# and the window manager moves the window.
x_drag "$wid" $(at "$TITLE") 40 25 1 2 >/dev/null
x_geometry "$wid"
left_half=$(crop_at "${half}x$rows+$((WELL_X + 1))+$low_y")
right_half=$(crop_at "${half}x$rows+$((WELL_X + 1 + WELL_COLUMNS / 2 * CELL))+$low_y")

# "Jugar"; the piece brought down into the well with the cursor key, then
# moved by the French keyboard's keys 4 and 6 unshifted, by their place (the
# layout is read when the program starts).
xdotool mousemove $(at "$JUGAR") click 1
xdotool key Down Down Down Down Down
x_wait_until "a piece in the well" well_box
x0=$BX
xdotool key apostrophe
x_wait_until "the French keyboard's key 4, unshifted, to move the piece left of x $x0" piece_at_x $((x0 - CELL))
xdotool key minus
x_wait_until "the French keyboard's key 6, unshifted, to move the piece back to x $x0" piece_at_x "$x0"

# Then all the way left with the digits (shifted on this layout) and
# dropped with "5": it lands in the left half only.
landed_left() {
  x_last=""
  [ "$(x_lit "$1" "$left_half")" != 0 ] || x_last+="nothing landed on the left; "
  [ "$(x_lit "$1" "$right_half")" = 0 ] || x_last+="something landed on the right; "
  [ -z "$x_last" ]
}
xdotool key 8 4 4 4 4 4 4 4 4 5
x_shoot_until "a game started and the first piece dropped on the left" "$out/left.png" landed_left

# The piece locks at the next tick: the current-piece box then shows the
# next one.
convert "$out/left.png" -crop "$(crop_at "$CURRENT_BOX")" +repage "$out/current-1.png"
next_piece() {
  local changed
  convert "$1" -crop "$(crop_at "$CURRENT_BOX")" +repage "$out/current-2.png"
  changed=$(compare -metric AE "$out/current-1.png" "$out/current-2.png" null: 2>&1 || true)
  x_last="current-piece box unchanged"
  [ "${changed%% *}" != 0 ]
}
x_shoot_until "the first piece locked and the next one in play" "$out/locked.png" next_piece

# The next all the way right with the cursor keys and the keypad's (Num Lock
# off: its arrows and its middle key), turned and dropped: both halves now.
landed_right() {
  x_last=""
  [ "$(x_lit "$1" "$right_half")" != 0 ] || x_last+="nothing landed on the right; "
  [ "$(x_lit "$1" "$left_half")" != 0 ] || x_last+="the first piece is gone from the left; "
  [ -z "$x_last" ]
}
xdotool key Up KP_Up Right KP_Right Right KP_Right Right KP_Right Right KP_Right KP_Begin
x_shoot_until "the second piece dropped on the right" "$out/right.png" landed_right

# "?" opens the About window, owned by the game (transient for it); Escape
# closes it and play goes on.
xdotool mousemove $(at "$HELP") click 1
about=$(wait_titled '^Acerca')
xprop -id "$about" WM_TRANSIENT_FOR | grep -q 'window id' || fail "the About window does not belong to the game"
xdotool key Escape
x_wait_until "the About window to close" x_untitled '^Acerca'
# Opened again, it is the active window holding the keyboard, for the
# window manager too, so that its close key (Alt+F4, openbox's own) closes
# it; the game plays on, as the box below shows.
xdotool mousemove $(at "$HELP") click 1
about=$(wait_titled '^Acerca')
x_wait_until "the About window to be the active window and hold the keyboard" x_active_and_focused "$about"
xdotool key alt+F4
x_wait_until "Alt+F4 to close the About window" x_untitled '^Acerca'
x_is_viewable "$wid" || fail "Alt+F4 on the About window closed the game's window"

# Pieces dropped one after the other fill the well: the game-over box opens,
# titled as the game and owned by it (transient for its window); Return
# closes it.
other_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Galdrix [0-9.]+$' 2>/dev/null); do
    [ "$w" != "$wid" ] && { x_found=$w; return 0; }
  done
  xdotool key 5
  return 1
}
x_wait_until "the game-over box" other_box
box=$x_found
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$owner" ] && [ "$((owner))" = "$wid" ] || fail "the game-over box is not owned by the game (transient for '$owner')"
import -window root "$out/game-over.png"
xdotool key Return
box_gone() { ! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; }
x_wait_until "the game-over box to close" box_gone

# "_" minimises, the window manager brings it back.
x_geometry "$wid"
xdotool mousemove $(at "$MINIMISE") click 1
x_wait_prop "$wid" WM_STATE 'state: Iconic'
xdotool windowactivate "$wid" 2>/dev/null || xdotool windowmap "$wid"
x_wait_prop "$wid" WM_STATE 'state: Normal'

# "X" ends the program with status 0.
x_geometry "$wid"
xdotool mousemove $(at "$CLOSE") click 1
x_wait_exit $game
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the program exited with status $status: $(cat "$out/galdrix.log")"

# The window's shape: window white, desktop black, over the window's box.
shape_of() { convert "$1" -crop "${WINDOW_W}x$WINDOW_H+$X+$Y" +repage -fill white +opaque '#FF00FF' -fill black -opaque '#FF00FF' -colorspace Gray "$2"; }
if [ -z "$linux" ]; then
  echo "e2e-wine: no Linux build given, shapes not compared"
elif [ ! -x "$linux" ]; then
  fail "no Linux program at $linux to compare the shape with"
else
  # Windows' shape from the first screenshot, at its window's place then.
  read -r X Y <"$out/place"
  shape_of "$out/idle.png" "$out/shape-windows.png"
  "$linux" >"$out/galdrix-linux.log" 2>&1 &
  lin=$!
  x_track $lin
  lwid=$(x_wait_window $lin)
  x_wait_prop "$lwid" WM_STATE 'state: Normal'
  x_geometry "$lwid"
  desktop_probes+=("340 49")
  x_shoot_until "the Linux build's shaped window" "$out/linux.png" x_shaped
  shape_of "$out/linux.png" "$out/shape-linux.png"
  kill "$lin"
  x_wait_exit "$lin"
  convert "$out/shape-linux.png" "$out/shape-windows.png" -compose difference -composite -threshold 50% "$out/shape-diff.png"
  convert "$out/shape-diff.png" txt:- | awk -F'[,:]' '/#FFFFFF|gray\(255\)/ {print $1 "," $2}' >"$out/shape-differences.txt"
  n=$(wc -l <"$out/shape-differences.txt")
  [ "$n" = 0 ] || fail "the shapes differ in $n pixels, first (x,y in the window): $(head -8 "$out/shape-differences.txt" | tr '\n' ' ')"
  echo "e2e-wine: the Windows and Linux shapes are the same, pixel for pixel"
fi
echo "e2e-wine: 1 passed, 0 failed"
