#!/usr/bin/env bash
# The number row by its place under Wine on keyboards whose row types
# letters, which Wine cannot match to a layout of its own: it gives those
# keys scan codes of its own and only their virtual keys say which keys they
# are. On each layout, in the language that goes with it, the game started
# afresh (Wine reads the layout when a program starts), "Jugar", and the keys
# marked 4 and 6 pressed once each, unshifted: each moves the piece one cell,
# no more.
#   keys-wine.sh WINE-RUN PREFIX GALDRIX.EXE OUT-DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 out=$4
mkdir -p "$out"
x_name=keys-wine
X_WAIT=${X_WAIT:-60}
here=$(dirname "$0")
. "$here/../xserver.sh"
. "$here/../e2e/layout.sh"
x_need Xvfb openbox xdotool xprop xmodmap setxkbmap import convert localedef
x_start 1024x768
x_wm openbox

titled() { x_found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1); [ -n "$x_found" ]; }
untitled() { ! titled "$1"; }

# The language is one the system may not have made: made here, from glibc's
# sources, for Wine alone.
export LOCPATH=$out/locales
mkdir -p "$LOCPATH"
[ -d "$LOCPATH/cs_CZ.UTF-8" ] || localedef -i cs_CZ -f UTF-8 "$LOCPATH/cs_CZ.UTF-8" 2>"$out/localedef.log" ||
  x_fail "localedef could not make cs_CZ.UTF-8: $(cat "$out/localedef.log")"

# LAYOUT LANG KEY-4 KEY-6: the keysyms the keys marked 4 and 6 type unshifted
# (X keycodes 13 and 15), each the unshifted one of that key alone, so that
# xdotool presses that key.
play() {
  local layout=$1 lang=$2 four=$3 six=$4 map game wid x0
  setxkbmap "$layout" || x_fail "setxkbmap $layout failed"
  map=$(xmodmap -pke)
  grep -qE "^keycode +13 = $four " <<<"$map" && grep -qE "^keycode +15 = $six " <<<"$map" ||
    x_fail "setxkbmap $layout did not give $four and $six on the keys marked 4 and 6: $(grep -E '^keycode +1[35] ' <<<"$map" | tr '\n' ' ')"
  [ "$(grep -cE "^keycode +[0-9]+ = ($four|$six) " <<<"$map")" = 2 ] ||
    x_fail "$four or $six is typed unshifted by more than one key on $layout"
  LANG=$lang LC_ALL=$lang "$wine_run" "$prefix" "$exe" >"$out/galdrix-$layout.log" 2>&1 &
  game=$!
  x_track $game
  x_wait_until "the game's window on $layout" titled '^Galdrix [0-9.]+$'
  wid=$x_found
  x_wait_prop "$wid" WM_STATE 'state: Normal'
  x_geometry "$wid"
  xdotool mousemove $(at "$JUGAR") click 1
  xdotool key Down Down Down Down Down
  x_wait_until "a piece in the well on $layout" well_box
  x0=$BX
  xdotool key "$four"
  x_wait_until "the key marked 4 ($four) on $layout under $lang to move the piece one cell left of x $x0" \
    piece_at_x $((x0 - CELL))
  xdotool key "$six"
  x_wait_until "the key marked 6 ($six) on $layout under $lang to move the piece back to x $x0" piece_at_x "$x0"
  xdotool mousemove $(at "$CLOSE") click 1
  x_wait_exit $game
  wait "$game" || x_fail "the game on $layout exited with status $?: $(cat "$out/galdrix-$layout.log")"
  x_wait_until "the game's window on $layout to close" untitled '^Galdrix [0-9.]+$'
  echo "keys-wine: $layout under $lang: the keys marked 4 and 6 moved the piece"
  checks=$((checks + 1))
}
checks=0

play cz cs_CZ.UTF-8 ccaron zcaron
play be C.UTF-8 apostrophe section
setxkbmap us
echo "keys-wine: $checks passed, 0 failed"
