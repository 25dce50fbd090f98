#!/usr/bin/env bash
# What a new player meets in the first minute, on an X server of its own:
# the window's class, the keypad with Num Lock off, the cursor keys and the
# number row of a French keyboard steering the piece, and the About window
# that belongs to the main window and closes on Escape; then the same About
# window under a window manager, which must see it as the main window's
# dialog, with no taskbar entry of its own. Every wait is on what the X server shows, with a deadline.
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
x_name=first-minute
. "$(dirname "$0")/../xserver.sh"
. "$(dirname "$0")/layout.sh"
x_need Xvfb xdotool xprop xwininfo xset xmodmap setxkbmap import convert openbox
x_start 1024x768

hex() { printf '0x%x' "$1"; }
# The whole well, and its bottom row of cells inside the grid lines.
well="$((WELL_COLUMNS * CELL + 1))x$((WELL_ROWS * CELL + 1))+$WELL_X+$WELL_Y"
bottom="$((WELL_COLUMNS * CELL))x$((CELL - 1))+$((WELL_X + 1))+$((WELL_Y + (WELL_ROWS - 1) * CELL + 1))"
# The bounding box of what is drawn in the well (black when empty): sets
# BX, BY, BW, BH relative to the well, or fails when the well is empty.
well_box() {
  local box
  import -window root "$out/shot.png"
  box=$(convert "$out/shot.png" -crop "$(X=$GX Y=$GY crop_at "$well")" +repage -fuzz 10% -format '%@' info: 2>/dev/null)
  x_last=$box
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  BW=${BASH_REMATCH[1]} BH=${BASH_REMATCH[2]} BX=${BASH_REMATCH[3]} BY=${BASH_REMATCH[4]}
  ((BW > 0 && BH > 0 && BW < WELL_COLUMNS * CELL + 1))
}
piece_at_x() { well_box && ((BX == $1)); }
# The well's bottom row holds blocks.
bottom_filled() {
  import -window root "$out/shot.png"
  x_last=$(x_lit "$out/shot.png" "$(X=$GX Y=$GY crop_at "$bottom")")
  [ "$x_last" != 0 ]
}
closed() { ! x_is_viewable "$1"; }
focused() { x_last=$(xdotool getwindowfocus 2>/dev/null); [ "$x_last" = "$1" ]; }
# WM_TRANSIENT_FOR of $1 names window $2.
owned_by() { x_prop_matches "$1" WM_TRANSIENT_FOR "window id # $(hex "$2")( |$)"; }
# Clicks "?" and prints the About window that opens: a mapped window of the
# same process, told from the main one by its title.
open_about() {
  xdotool mousemove $(X=$GX Y=$GY at "$HELP") click 1
  x_wait_window "$1" '^Acerca de \.\.\.$'
}

# --- The window's identity ---------------------------------------------------
"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
main=$(x_wait_window $game '^Galdrix [0-9]+(\.[0-9]+)+$')
x_prop_matches "$main" WM_CLASS '^WM_CLASS\(STRING\) = "galdrix", "Galdrix"' ||
  x_fail "WM_CLASS is not \"galdrix\", \"Galdrix\": $x_last"
x_geometry "$main"
GX=$X GY=$Y

# --- Keys: the keypad with Num Lock off, and the cursor keys ------------------
[[ $(xset q) =~ Num\ Lock:\ +off ]] || x_fail "the server did not start with Num Lock off: $(xset q | grep -i 'num lock')"
xdotool mousemove $(X=$GX Y=$GY at "$JUGAR") click 1
# Cursor Down brings the whole piece into the well, where it can be seen.
xdotool key Down Down Down Down Down
x_wait_until "a piece in the well" well_box
x0=$BX
xdotool key KP_Left
x_wait_until "the keypad's 4 (Num Lock off) to move the piece one cell left of x $x0" piece_at_x $((x0 - CELL))
xdotool key Right
x_wait_until "the cursor key Right to move the piece back to x $x0" piece_at_x "$x0"
# A French keyboard types "'" and "-" on the keys marked 4 and 6 unshifted:
# pressed so, by their place, they still move the piece.
x_french_keyboard
xdotool key apostrophe
x_wait_until "the French keyboard's key 4, unshifted, to move the piece left of x $x0" piece_at_x $((x0 - CELL))
xdotool key minus
x_wait_until "the French keyboard's key 6, unshifted, to move the piece back to x $x0" piece_at_x "$x0"
# With AltGr the key types its third character ("{" on the 4 key), which is
# the desktop's as with Ctrl or Alt: only the key 6 after it moves the piece.
xdotool key braceleft minus
x_wait_until "AltGr with the key 4 to do nothing and the key 6 to move the piece right of x $x0" piece_at_x $((x0 + CELL))
xdotool key apostrophe
x_wait_until "the French keyboard's key 4 to move the piece back to x $x0" piece_at_x "$x0"
# On a US keyboard the row types its digits, and with Ctrl or Alt held they
# are the desktop's all the same: only the 6 after them moves the piece.
setxkbmap us
xdotool key alt+4 ctrl+4 6
x_wait_until "Alt+4 and Ctrl+4 to do nothing and the 6 to move the piece right of x $x0" piece_at_x $((x0 + CELL))
xdotool key 4
x_wait_until "the key 4 to move the piece back to x $x0" piece_at_x "$x0"
import -window root "$out/before-drop.png"
# The piece stands a few rows down: falling by itself it needs ten ticks of
# a second to reach the bottom, the keypad's middle key takes it there at once.
xdotool key KP_Begin
X_WAIT=6 x_wait_until "the keypad's 5 (Num Lock off) to drop the piece" bottom_filled
import -window root "$out/dropped.png"

# --- The About window, no window manager ---------------------------------------
about=$(open_about $game)
owned_by "$about" "$main" || x_fail "the About window is not transient for the main window: $x_last"
x_prop_matches "$about" _NET_WM_WINDOW_TYPE '_NET_WM_WINDOW_TYPE_DIALOG' ||
  x_fail "the About window is no dialog: $x_last"
# Centred on the 1024 x 768 screen the first time.
x_wait_position "$about" $(((1024 - ABOUT_W) / 2)) $(((768 - ABOUT_H) / 2))
x_wait_until "the About window to take the keyboard" focused "$about"
import -window root "$out/about.png"
xdotool windowmove "$about" 100 120
x_wait_position "$about" 100 120
xdotool key Escape
x_wait_until "Escape to close the About window" closed "$about"
x_is_viewable "$main" || x_fail "the main window went with the About window"
# Where the player left it, the next time.
about=$(open_about $game)
x_wait_position "$about" 100 120
x_wait_until "the About window to take the keyboard again" focused "$about"
xdotool key Escape
x_wait_until "Escape to close the About window again" closed "$about"
kill -0 "$game" || x_fail "the game ended: $(cat "$out/galdrix.log")"
kill "$game"
x_wait_exit "$game"

# --- The About window under a window manager -----------------------------------
x_wm openbox
"$exe" >"$out/galdrix-wm.log" 2>&1 &
game=$!
x_track $game
main=$(x_wait_window $game '^Galdrix [0-9]+(\.[0-9]+)+$')
x_geometry "$main"
GX=$X GY=$Y
about=$(open_about $game)
# The window manager's own view: a dialog of the main window, kept above it.
# Task bars list neither a transient dialog nor a window that skips them.
x_wait_prop "$about" _OB_APP_TYPE '"dialog"'
owned_by "$about" "$main" || x_fail "under the window manager the About window is not transient for the main window: $x_last"
x_prop_matches "$about" _NET_WM_STATE '_NET_WM_STATE_MODAL' || x_fail "the About window is not modal: $x_last"
x_prop_matches root _NET_CLIENT_LIST_STACKING "$(hex "$main").*$(hex "$about")" ||
  x_fail "the About window is not stacked above the main window: $x_last"
import -window root "$out/about-wm.png"
x_wait_until "the About window to take the keyboard under the window manager" focused "$about"
xdotool key Escape
x_wait_until "Escape to close the About window under the window manager" closed "$about"
# The window manager's close key still closes it, and only it.
about=$(open_about $game)
x_wait_until "the About window to take the keyboard before Alt+F4" focused "$about"
xdotool key alt+F4
x_wait_until "Alt+F4 to close the About window" closed "$about"
x_is_viewable "$main" || x_fail "Alt+F4 on the About window closed the main window"
kill -0 "$game" || x_fail "the game ended: $(cat "$out/galdrix-wm.log")"

echo "first-minute: 1 passed, 0 failed"
