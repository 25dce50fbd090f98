#!/usr/bin/env bash
# The game where the player is, on one X server showing two monitors side by
# side (RandR monitors L at 0,0 and R at 1024,0, 1024 x 768 each): the main
# window opens centred on the monitor that holds the pointer; the About window
# and the game-over box open centred on the monitor that holds the game, also
# after it has been dragged to the other one, and the box belongs to the game
# (WM_TRANSIENT_FOR); a quick click on the title strip moves nothing, a drag
# still moves by the drag; a window larger than its monitor keeps its title
# strip on screen. All of it without and with a window manager (openbox).
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
x_name=two-monitors
. "$(dirname "$0")/../xserver.sh"
x_need Xvfb xrandr xdotool xprop xwininfo xdpyinfo openbox
x_start 2048x768
# The server's one output becomes the left monitor, so that it is the only
# monitor covering that half.
xrandr --setmonitor L 1024/271x768/203+0+0 screen >/dev/null
xrandr --setmonitor R 1024/271x768/203+1024+0 none >/dev/null
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || x_fail "no two monitors: $(xrandr --listmonitors)"
# Left edge of each monitor.
declare -A mon=([L]=0 [R]=1024)

hex() { printf '0x%x' "$1"; }
# WM_TRANSIENT_FOR of $1 names window $2.
owned_by() { x_prop_matches "$1" WM_TRANSIENT_FOR "window id # $(hex "$2")( |$)"; }
closed() { ! x_is_viewable "$1"; }
focused() { x_last=$(xdotool getwindowfocus 2>/dev/null); [ "$x_last" = "$1" ]; }
# The window frame's top-left corner (FX, FY) and the client's size (FW, FH):
# the client's corner less what a window manager puts around it (nothing
# without one). Read with xwininfo, since xdotool counts a frame's offset
# twice for a reparented window.
frame_at() {
  local info l=0 t=0
  info=$(xwininfo -id "$1" 2>/dev/null) || x_fail "window $1 is gone"
  [[ $info =~ Absolute\ upper-left\ X:\ +(-?[0-9]+).*Absolute\ upper-left\ Y:\ +(-?[0-9]+).*Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] ||
    x_fail "xwininfo said: $info"
  FX=${BASH_REMATCH[1]} FY=${BASH_REMATCH[2]} FW=${BASH_REMATCH[3]} FH=${BASH_REMATCH[4]}
  if [[ $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) =~ =\ ([0-9]+),\ [0-9]+,\ ([0-9]+), ]]; then
    l=${BASH_REMATCH[1]} t=${BASH_REMATCH[2]}
  fi
  FX=$((FX - l)) FY=$((FY - t))
}
# Window $1 (client size W x H) opened centred on monitor $2, corner clamped
# to the monitor; checked on the frame, which is what gets placed.
centred_on() {
  local ex ey
  frame_at "$1"
  ex=$((${mon[$2]} + (FW < 1024 ? (1024 - FW) / 2 : 0)))
  ey=$((FH < 768 ? (768 - FH) / 2 : 0))
  x_last="frame at $FX,$FY for ${FW}x$FH, not $ex,$ey"
  [ "$FX,$FY" = "$ex,$ey" ]
}
wait_centred() { x_wait_until "window $1 centred on monitor $2" centred_on "$1" "$2"; }
# Plays one game to its end with the pointer on monitor $3 and checks the
# game-over box: centred on monitor $4 with the game, belonging to the game,
# and closed with Escape.
game_over_box() {
  local pid=$1 main=$2 GX GY X Y WIDTH HEIGHT
  x_geometry "$main"
  GX=$X GY=$Y
  xdotool mousemove $((GX + 214)) $((GY + 386)) click 1 mousemove $((${mon[$3]} + 500)) 700
  box=""
  x_wait_until "the game-over box" drop_until_box "$pid" "$main"
  owned_by "$box" "$main" || x_fail "the game-over box is not transient for the game: $x_last"
  wait_centred "$box" "$4"
  [ -z "${wm:-}" ] || x_prop_matches root _NET_CLIENT_LIST_STACKING "$(hex "$main").*$(hex "$box")" ||
    x_fail "the game-over box is not stacked above the game: $x_last"
  x_wait_until "the game-over box to take the keyboard" focused "$box"
  xdotool key Escape
  x_wait_until "Escape to close the game-over box" closed "$box"
}

# One run of the program: opened with the pointer on R, played over there,
# dragged to L, where the About window opens (for the first time) and the
# next game ends while the pointer is back on R.
play_across() {
  local pid main about X Y WIDTH HEIGHT x0 y0
  xdotool mousemove 1500 300
  "$exe" >"$out/galdrix$1.log" 2>&1 &
  pid=$!
  x_track $pid
  main=$(x_wait_window $pid '^Galdrix [0-9]+(\.[0-9]+)+$')
  wait_centred "$main" R
  game_over_box "$pid" "$main" L R

  # A quick click on the title strip moves nothing, neither then nor when the
  # pointer moves on; a drag from the same point still moves by the drag.
  # Had the click left a move attached to the pointer, the window would have
  # gone with the pointer and the drag's press would end that move instead.
  x_geometry "$main"
  x0=$X y0=$Y
  xdotool mousemove $((x0 + 100)) $((y0 + 15)) click 1 mousemove $((x0 + 300)) $((y0 + 200))
  x_drag "$main" $((x0 + 100)) $((y0 + 15)) -1000 30 1 ${wm:+2} >/dev/null
  x_geometry "$main"
  # A window manager may pick the drag up a step or two late (x_drag's SLACK).
  ((X <= x0 - 1000 && X >= x0 - 1002 && Y - X == y0 + 30 - x0 + 1000)) ||
    x_fail "after a quick click and a drag by -1000,30 from $x0,$y0 the game is at $X,$Y"

  xdotool mousemove $((X + 308)) $((Y + 15)) click 1
  about=$(x_wait_window $pid '^Acerca de \.\.\.$')
  wait_centred "$about" L
  x_wait_until "the About window to take the keyboard" focused "$about"
  xdotool key Escape
  x_wait_until "Escape to close the About window" closed "$about"

  game_over_box "$pid" "$main" R L
  kill "$pid"
  x_wait_exit "$pid"
}

# At twice the density the game (868 x 816) is taller than a monitor: it
# hangs from the top of the pointer's monitor, centred across it, with the
# title strip and "X" on screen.
too_large() {
  local pid main X Y WIDTH HEIGHT
  xdotool mousemove 1500 300
  QT_SCALE_FACTOR=2 "$exe" >"$out/galdrix-scaled$1.log" 2>&1 &
  pid=$!
  x_track $pid
  main=$(x_wait_window $pid '^Galdrix [0-9]+(\.[0-9]+)+$')
  x_wait_size "$main" 868 816
  x_wait_position "$main" $((1024 + (1024 - 868) / 2)) 0
  x_geometry "$main"
  xdotool mousemove $((X + 2 * 370)) $((Y + 2 * 15)) click 1
  x_wait_exit "$pid"
  wait "$pid" || x_fail "the scaled game exited with an error: $(cat "$out/galdrix-scaled$1.log")"
}

wm=""
play_across ""
too_large ""

x_wm openbox
wm=$x_wm_pid
play_across -wm
too_large -wm
echo "two-monitors: 1 passed, 0 failed"
