#!/usr/bin/env bash
# Monitors that change under a running game, on one X server showing two
# monitors side by side (RandR monitors L at 0,0 and R at 1024,0, 1024 x 768
# each), without and with a window manager (openbox):
#   - R at twice the density (QT_SCREEN_SCALE_FACTORS): the game dragged onto
#     it takes the doubled size, its shape and its size hints, and back on L
#     the single ones, its shape cut exactly at each density;
#   - the About window reopens where it was left on the game's monitor, and
#     after the game has moved to the other monitor, centred on the game's
#     monitor (no WM);
#   - the keys reach the game after the About window and the game-over box
#     close, with the pointer elsewhere (no WM);
#   - a drag in ten small steps keeps the grabbed point under the pointer at
#     every step;
#   - R removed and the screen shrunk: the game, an open About window and a
#     pending game-over box are brought wholly onto L, and a game minimised
#     on R when it went comes back on L when restored (openbox).
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
exe=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
x_name=monitors-change
. "$(dirname "$0")/../xserver.sh"
. "$(dirname "$0")/layout.sh"
x_need Xvfb xrandr xdotool xprop xwininfo xdpyinfo openbox import convert xlogo
x_start 2048x768
x_desktop 2048x768
fail() { x_fail "$*"; }
checks=0
ok() { checks=$((checks + 1)); }

# The server's one output becomes the left monitor, so that it is the only
# monitor covering that half; the whole screen is the output's 2048 x 768
# mode. Taking R away also shrinks the screen to L, through a mode of
# L's size on the same output.
two_monitors() {
  xrandr --output screen --mode 2048x768 --fb 2048x768
  # L stays when R goes, and the server refuses to give its output a second monitor.
  xrandr --listmonitors | grep -q ' L ' || xrandr --setmonitor L 1024/271x768/203+0+0 screen >/dev/null
  xrandr --setmonitor R 1024/271x768/203+1024+0 none >/dev/null
  [ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"
}
one_monitor() {
  xrandr --delmonitor R >/dev/null
  xrandr --output screen --mode left --fb 1024x768
  [ "$(xrandr --listmonitors | head -1)" = "Monitors: 1" ] || fail "not one monitor: $(xrandr --listmonitors)"
}
xrandr --newmode left 60 1024 1025 1026 1027 768 769 770 771
xrandr --addmode screen left
two_monitors

# The frame's top-left corner (FX, FY) and the client's size (FW, FH), as in
# two-monitors.sh: xwininfo's corner less the window manager's frame.
frame_at() {
  local info l=0 t=0
  info=$(xwininfo -id "$1" 2>/dev/null) || fail "window $1 is gone"
  [[ $info =~ Absolute\ upper-left\ X:\ +(-?[0-9]+).*Absolute\ upper-left\ Y:\ +(-?[0-9]+).*Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] ||
    fail "xwininfo said: $info"
  FX=${BASH_REMATCH[1]} FY=${BASH_REMATCH[2]} FW=${BASH_REMATCH[3]} FH=${BASH_REMATCH[4]}
  if [[ $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; then
    l=${BASH_REMATCH[1]} t=${BASH_REMATCH[3]}
    FX=$((FX - l)) FY=$((FY - t))
    FW=$((FW + l + BASH_REMATCH[2])) FH=$((FH + t + BASH_REMATCH[4]))
  fi
}
# Window $1's frame lies wholly on the 1024 x 768 monitor whose left edge is $2.
on_monitor() {
  frame_at "$1"
  x_last="frame at $FX,$FY, ${FW}x$FH"
  ((FX >= $2 && FY >= 0 && FX + FW <= $2 + 1024 && FY + FH <= 768))
}
# Window $1 centred on the monitor whose left edge is $2 (the client's size
# decides, the frame is what is placed).
centred_on() {
  local ex ey
  frame_at "$1"
  ex=$(($2 + (1024 - FW) / 2)) ey=$(((768 - FH) / 2))
  x_last="frame at $FX,$FY for ${FW}x$FH, not $ex,$ey"
  [ "$FX,$FY" = "$ex,$ey" ]
}
focused() { x_last=$(xdotool getwindowfocus 2>/dev/null); [ "$x_last" = "$1" ]; }
closed() { ! x_is_viewable "$1"; }
start_game() {
  local X Y WIDTH HEIGHT
  x_geometry "$1"
  xdotool mousemove $((X + 214 * $2)) $((Y + 386 * $2)) click 1
}
open_about() {
  local X Y WIDTH HEIGHT
  x_geometry "$2"
  xdotool mousemove $((X + 308 * $3)) $((Y + 15 * $3)) click 1
  about=$(x_wait_window "$1" '^Acerca de \.\.\.$')
}
launch() {
  xdotool mousemove "$1" 300
  shift
  env "$@" "$exe" >>"$out/galdrix.log" 2>&1 &
  pid=$!
  x_track $pid
  main=$(x_wait_window $pid '^Galdrix [0-9]+(\.[0-9]+)+$')
}
quit() {
  kill "$pid"
  x_wait_exit "$pid"
}

# Drags window $1 by its title strip from root point $2,$3 in ten steps of
# $4,$5 pixels; after every step the window must stand exactly as far from
# where it started as the pointer from the press.
step_drag() {
  local wid=$1 px=$2 py=$3 sx=$4 sy=$5 X Y WIDTH HEIGHT x0 y0 k
  x_geometry "$wid"
  x0=$X y0=$Y
  xdotool mousemove "$px" "$py" mousedown 1
  for k in $(seq 1 10); do
    xdotool mousemove $((px + k * sx)) $((py + k * sy))
    x_wait_until "step $k of a drag from $px,$py by $sx,$sy each to put window $wid at $((x0 + k * sx)),$((y0 + k * sy))" \
      x_at "$wid" $((x0 + k * sx)) $((y0 + k * sy))
  done
  xdotool mouseup 1
  x_at "$wid" $((x0 + 10 * sx)) $((y0 + 10 * sy)) || fail "the drag's release moved window $wid: $x_last"
}

# Drags window $1 by the root point $2,$3 until that point is at $4,$5:
# released once the window has followed that far. A window whose density
# changes on the way moves in its own way; only the end point is known.
drag_to() {
  local wid=$1 X Y WIDTH HEIGHT
  x_geometry "$wid"
  xdotool mousemove "$2" "$3" mousedown 1
  x_wait_until "window $wid to follow a drag started at $2,$3" x_drag_started "$wid" "$2" "$3" 1 "$X" "$Y"
  xdotool mousemove "$4" "$5"
  x_wait_until "window $wid to follow the pointer to $4,$5" grabbed_at "$wid" "$4" "$5"
  xdotool mouseup 1
}
# Root point $2,$3 lies on window $1, within its title strip's height.
grabbed_at() {
  local X Y WIDTH HEIGHT
  x_geometry "$1"
  x_last="at $X,$Y, ${WIDTH}x$HEIGHT"
  (($2 >= X && $2 < X + WIDTH && $3 >= Y && $3 < Y + HEIGHT * 31 / WINDOW_H))
}

# The shape's bounding box as xwininfo -shape gives it: "WxH".
shape_extents() {
  [[ $(xwininfo -shape -id "$1" 2>/dev/null) =~ Window\ shape\ extents:\ +([0-9]+x[0-9]+) ]] || return 0
  echo "${BASH_REMATCH[1]}"
}
shaped_as() {
  x_last=$(shape_extents "$1")
  [ "$x_last" = "$2" ]
}
# WM_NORMAL_HINTS of window $1: minimum and maximum size both W x H.
hinted() {
  x_prop_matches "$1" WM_NORMAL_HINTS "minimum size: $2 by $3 .*maximum size: $2 by $3 "
}
# The shape at density $1, probed at both device pixels of logical points
# (the corners and seams the layout leaves out, the panels it keeps), all
# within the top 384 rows that a 768-pixel monitor shows at twice the density.
desktop_probes=("0 0" "340 49" "410 100" "340 270" "433 200")
window_probes=("144 15" "144 200" "340 100" "360 350" "0 15" "144 30")
cut_at() {
  local X Y WIDTH HEIGHT scale=$2 x_dpi=$((96 * $2)) desktop_probes=("${desktop_probes[@]}")
  # A window manager frames the desktop window too: its title bar, not the
  # desktop, lies behind the game's top-left corner.
  [ -z "$wm" ] || desktop_probes=("${desktop_probes[@]:1}")
  x_geometry "$1"
  x_shoot_until "the game's shape cut at density $scale over the desktop" "$out/scale$scale.png" x_shaped
}

# 2. The game dragged onto the monitor at twice the density and back.
across_scales() {
  local X Y WIDTH HEIGHT
  launch 500 QT_SCREEN_SCALE_FACTORS='L=1;R=2'
  x_wait_size "$main" "$WINDOW_W" "$WINDOW_H"
  x_wait_until "the game's 1x shape" shaped_as "$main" 433x405
  x_geometry "$main"
  # Onto R, and back onto L: the window's centre crosses the seam.
  drag_to "$main" $((X + 100)) $((Y + 15)) 1200 30
  x_wait_size "$main" 868 816
  x_wait_until "the game's 2x shape" shaped_as "$main" 866x810
  x_wait_until "the game's 2x size hints" hinted "$main" 868 816
  cut_at "$main" 2
  ok
  x_geometry "$main"
  drag_to "$main" $((X + 200)) $((Y + 30)) 300 30
  x_wait_size "$main" "$WINDOW_W" "$WINDOW_H"
  x_wait_until "the game's 1x shape again" shaped_as "$main" 433x405
  x_wait_until "the game's 1x size hints again" hinted "$main" "$WINDOW_W" "$WINDOW_H"
  cut_at "$main" 1
  ok
  quit
}

# 3 and 5. The About window follows the game to its monitor, and the keyboard
# comes back to the game when it and the game-over box close.
about_and_keys() {
  local X Y WIDTH HEIGHT
  launch 500
  open_about "$pid" "$main" 1
  x_wait_until "the first About window centred on L" centred_on "$about" 0
  # Moved elsewhere on the game's monitor (as by its caption bar), it
  # reopens where it was left.
  xdotool windowmove "$about" 40 30
  x_wait_position "$about" 40 30
  xdotool key Escape
  x_wait_until "Escape to close the About window" closed "$about"
  open_about "$pid" "$main" 1
  x_wait_position "$about" 40 30
  xdotool key Escape
  x_wait_until "Escape to close the About window" closed "$about"
  x_geometry "$main"
  x_drag "$main" $((X + 100)) $((Y + 15)) 1024 0 >/dev/null
  open_about "$pid" "$main" 1
  x_wait_until "the About window reopened centred on R, with the game" centred_on "$about" 1024
  xdotool key Escape
  x_wait_until "Escape to close the About window" closed "$about"
  ok
  # Closed with the pointer far from the game: the digits still play.
  start_game "$main" 1
  open_about "$pid" "$main" 1
  x_wait_until "the About window to take the keyboard" focused "$about"
  xdotool mousemove 100 700 key Escape
  x_wait_until "Escape to close the About window" closed "$about"
  x_wait_until "the keyboard back with the game" focused "$main"
  box=""
  x_wait_until "the game-over box, played with the keys alone" drop_until_box "$pid" "$main"
  x_wait_until "the game-over box to take the keyboard" focused "$box"
  xdotool key Escape
  x_wait_until "Escape to close the game-over box" closed "$box"
  x_wait_until "the keyboard back with the game after the box" focused "$main"
  ok
  quit
}

# 6. A drag in small steps, by hand or through the window manager.
small_steps() {
  local X Y WIDTH HEIGHT
  launch 500
  x_geometry "$main"
  step_drag "$main" $((X + 100)) $((Y + 15)) 5 4
  ok
  quit
}

# 4. R taken away and the screen shrunk to L: whatever stood on R comes onto
# L whole, the About window and the pending game-over box with the game.
removed() {
  local X Y WIDTH HEIGHT
  launch 1500
  x_wait_until "the game on R" on_monitor "$main" 1024
  open_about "$pid" "$main" 1
  x_wait_until "the About window on R" on_monitor "$about" 1024
  one_monitor
  x_wait_until "the game brought onto L" on_monitor "$main" 0
  x_wait_until "the About window brought onto L" on_monitor "$about" 0
  ok
  xdotool key Escape
  x_wait_until "Escape to close the About window" closed "$about"
  two_monitors
  x_geometry "$main"
  x_drag "$main" $((X + 100)) $((Y + 15)) 1024 0 >/dev/null
  x_wait_until "the game back on R" on_monitor "$main" 1024
  start_game "$main" 1
  x_wait_until "the keyboard with the game" focused "$main"
  box=""
  x_wait_until "the game-over box" drop_until_box "$pid" "$main"
  x_wait_until "the game-over box on R" on_monitor "$box" 1024
  one_monitor
  x_wait_until "the game brought onto L with its box" on_monitor "$main" 0
  x_wait_until "the pending game-over box brought onto L" on_monitor "$box" 0
  ok
  quit
  two_monitors
}

# 5. R taken away while the game on it is minimised: restored, it comes back
# on L, whole (with a window manager: without one nothing minimises).
minimised_removed() {
  local X Y WIDTH HEIGHT
  launch 1500
  x_wait_until "the game on R" on_monitor "$main" 1024
  x_geometry "$main"
  xdotool mousemove $((X + 339)) $((Y + 15)) click 1
  x_wait_until "\"_\" to minimise the game" closed "$main"
  one_monitor
  xdotool windowactivate "$main" 2>/dev/null || true
  x_wait_until "the game restored" x_is_viewable "$main"
  x_wait_until "the restored game brought onto L" on_monitor "$main" 0
  ok
  quit
  two_monitors
}

wm=""
across_scales
about_and_keys
small_steps
removed

x_wm openbox
wm=$x_wm_pid
across_scales
small_steps
removed
minimised_removed
echo "monitors-change: $checks passed, 0 failed"
