# Sourced by the scripts that run the program on an X server of their own.
#
# No step waits for a fixed time: every wait polls (every 50 ms) something the
# X server or the kernel can show, returns as soon as it holds, and after
# X_WAIT seconds (default 30, room for a sanitizer build on a loaded machine)
# ends the script with exit 1 and "<x_name>: FAIL: timed out ... waiting for
# <what> (last seen: ...)" on stderr. Set x_name before sourcing to name the
# script in messages (default: its file name). x_wait_until and x_wait_exit
# need no X server and serve the Wayland script too.
#
# Helpers that print a result are called as VAR=$(helper ...): a failure
# inside the command substitution ends that subshell with its message, and
# the failed assignment then ends a `set -e` script.
#
# Server and clean-up
#   x_need TOOL...        ends the script with exit 77 (skipped) and
#                         "<x_name>: TOOL not installed, skipping" when a TOOL
#                         is not on PATH
#   x_start WxH           starts Xvfb with -displayfd, so that the server itself
#                         picks a free display and says which (no lock-file
#                         race with anyone else starting servers); exports
#                         DISPLAY, sets the clean-up trap. An older form with a
#                         first display number in front (x_start 120 WxH) is
#                         still accepted; the number is ignored.
#   x_desktop WxH         a plain magenta window behind everything, so that the
#                         see-through parts of a shaped window show; returns
#                         once that window is mapped
#   x_wm CMD...           starts the window manager CMD (killed on exit, its
#                         process id in x_wm_pid, its output in $x_dir/wm.log)
#                         and returns once it runs (x_wait_wm); the end of
#                         its output names the failure when it never does
#   x_track PID           killed on exit, before everything started earlier
#   x_cleanup             the EXIT trap: kills what x_track saw and still runs
#
# Waits (each prints nothing on success unless stated, fails the script on timeout)
#   x_wait_until WHAT CMD...       runs CMD until it succeeds; WHAT names it in the failure
#   x_wait_window PID [TITLE_RE]   prints the id of a mapped (viewable) window whose
#                                  _NET_WM_PID is PID, and whose title matches
#                                  TITLE_RE when given; the title only narrows
#                                  among that process's windows
#   x_wait_mapped WID              WID is viewable
#   x_wait_position WID X Y        WID's top-left corner is at X,Y on the root
#   x_wait_moved WID X Y           WID's top-left corner is anywhere but X,Y
#   x_wait_size WID W H            WID is W x H
#   x_wait_prop WID PROP RE        `xprop PROP` of WID matches the extended regex RE
#                                  (WID "root" for the root window)
#   x_wait_wm                      a window manager runs: the root's
#                                  _NET_SUPPORTING_WM_CHECK names a window that
#                                  carries the same property pointing at itself
#   x_wait_exit PID                process PID has ended (a zombie counts as ended)
#   x_shoot_until WHAT FILE CHECK  takes screenshots of the root window into FILE
#                                  until `CHECK FILE` passes; CHECK puts what it
#                                  found wrong into x_last
#
# Input
#   x_french_keyboard     gives the server a French (AZERTY) layout and checks
#                         that the number row's keys 4 and 6 (X keycodes 13 and
#                         15) type "'" and "-" unshifted, keysyms that no other
#                         key has, so that `xdotool key apostrophe` and `minus`
#                         press those keys; `setxkbmap us` goes back
#   x_drag WID PX PY DX DY [STEP [SLACK]]
#                                  presses button 1 at root point PX,PY, drags by
#                                  DX,DY and releases; returns once WID stands
#                                  DX,DY from where it started (see SLACK
#                                  below for a window manager's move), fails
#                                  otherwise; prints the lag (0 without SLACK)
#
# Reading
#   x_geometry WID        sets X, Y, WIDTH, HEIGHT (root coordinates)
#   x_fail MESSAGE        "<script>: FAIL: MESSAGE" and exit 1
#   x_pixels IMAGE PROBE...
#                         the colour of IMAGE (six hex digits, one a line) at
#                         each PROBE "PX PY", a logical point of the window at
#                         X,Y drawn at x_dpi dots an inch (default 96: a device
#                         pixel a logical one): the first device pixel of that
#                         logical one, and at a whole multiple of 96 its last
#                         too, so that a shape cut between the two shows
#   x_lit IMAGE CROP      the fraction of IMAGE's pixels in CROP (WxH+X+Y)
#                         that are not black
#   x_shaped IMAGE        true when the caller's desktop_probes all show the
#                         magenta desktop in IMAGE and its window_probes none
#                         (read with x_pixels); what is wrong goes to x_last
X_WAIT=${X_WAIT:-30}
x_name=${x_name:-$(basename "$0" .sh)}
x_dpi=${x_dpi:-96}
x_pids=()
x_dir=""

x_fail() {
  echo "$x_name: FAIL: $*" >&2
  exit 1
}

x_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$x_name: $tool not installed, skipping"; exit 77; }
  done
}

x_pixels() {
  local img=$1 fmt="" p last=0
  shift
  ((x_dpi % 96 == 0)) && last=$((x_dpi / 96 - 1))
  for p in "$@"; do
    set -- $p
    fmt+="%[hex:u.p{$((X + $1 * x_dpi / 96)),$((Y + $2 * x_dpi / 96))}]\n"
    ((last == 0)) || fmt+="%[hex:u.p{$((X + $1 * x_dpi / 96 + last)),$((Y + $2 * x_dpi / 96 + last))}]\n"
  done
  convert "$img" -format "$fmt" info: | cut -c1-6
}

x_lit() { convert "$1" -crop "$2" +repage -fx 'max(r,max(g,b))>0.1' -format "%[fx:mean]" info:; }

x_shaped() {
  local p
  x_last=""
  for p in $(x_pixels "$1" "${desktop_probes[@]}"); do [ "$p" = FF00FF ] || x_last+="window at a see-through point; "; done
  for p in $(x_pixels "$1" "${window_probes[@]}"); do [ "$p" != FF00FF ] || x_last+="desktop at a covered point; "; done
  [ -z "$x_last" ]
}

x_cleanup() {
  # Only what still runs: a process already waited for may have passed its
  # number on.
  local pid live
  live=" $(jobs -p | tr '\n' ' ') "
  for pid in "${x_pids[@]}"; do [[ $live == *" $pid "* ]] && { kill "$pid" 2>/dev/null || true; }; done
  wait 2>/dev/null || true
  [ -n "$x_dir" ] && rm -rf "$x_dir"
  return 0
}

x_track() { x_pids=("$1" "${x_pids[@]}"); }

x_wm() {
  "$@" >"$x_dir/wm.log" 2>&1 &
  x_wm_pid=$!
  x_track "$x_wm_pid"
  x_wait_until "window manager $1 to run" x_wm_up
}
x_wm_up() {
  x_wm_running && return 0
  [ -s "$x_dir/wm.log" ] && x_last="$x_last; it said: $(tail -c 400 "$x_dir/wm.log" | tr '\n' ' ')"
  return 1
}

x_start() {
  local geometry=${!#} n=""
  x_dir=$(mktemp -d "${TMPDIR:-/tmp}/galdrix-x.XXXXXX")
  trap x_cleanup EXIT
  mkfifo "$x_dir/display"
  # -noreset: a server that resets when its last client leaves refuses the
  # next one for a moment, and Qt gives up on a display it cannot reach.
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset \
    3>"$x_dir/display" >"$x_dir/xvfb.log" 2>&1 &
  x_track $!
  # The server writes its display number once it accepts connections, and
  # the pipe reaches end-of-file at once if it dies first.
  read -r -t "$X_WAIT" n <"$x_dir/display" || true
  [[ $n =~ ^[0-9]+$ ]] || x_fail "Xvfb reported no display within ${X_WAIT}s: $(cat "$x_dir/xvfb.log")"
  export DISPLAY=:$n
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  xdpyinfo >/dev/null 2>&1 || x_fail "Xvfb reported $DISPLAY but does not answer there"
}

x_desktop() {
  # The instance name tells this window from the program's; the server is
  # ours alone, so nothing else can carry it.
  xlogo -name galdrix-desktop -bg '#ff00ff' -fg '#ff00ff' -bw 0 -geometry "$1+0+0" >/dev/null 2>&1 &
  x_track $!
  x_wait_until "the magenta desktop window mapped" x_desktop_shown
}
x_desktop_shown() { xdotool search --onlyvisible --classname '^galdrix-desktop$' >/dev/null 2>&1; }

# Polls CMD every 50 ms until it succeeds or X_WAIT seconds have passed.
x_wait_until() {
  local what=$1 end=$((SECONDS + X_WAIT))
  shift
  x_last=""
  until "$@"; do
    ((SECONDS < end)) || x_fail "timed out after ${X_WAIT}s waiting for $what${x_last:+ (last seen: $x_last)}"
    sleep 0.05
  done
  x_last=""
}

x_geometry() {
  local out
  out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || x_fail "window $1 is gone"
  eval "$out"
}

x_window_of_pid() {
  local pid=$1 title=${2:-} wid
  x_found=""
  for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    if [ -z "$title" ] || [[ $(xdotool getwindowname "$wid" 2>/dev/null) =~ $title ]]; then
      x_found=$wid
      return 0
    fi
  done
  return 1
}
x_wait_window() {
  x_wait_until "a mapped window of process $1${2:+ titled /$2/}" x_window_of_pid "$1" "${2:-}"
  echo "$x_found"
}

# A visible window of any process whose title matches $1; sets x_found.
x_titled() {
  local wid
  x_found=""
  for wid in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    x_found=$wid
    return 0
  done
  return 1
}
x_untitled() { ! x_titled "$1"; }
# The window manager's active window and the X keyboard focus are both $1.
x_active_and_focused() {
  local active focus
  active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' || true)
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  x_last="active window ${active:-none}, focus ${focus:-none}"
  [ -n "$active" ] && [ "$((active))" = "$1" ] && [ "$focus" = "$1" ]
}

x_is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
x_wait_mapped() { x_wait_until "window $1 mapped" x_is_viewable "$1"; }

x_at() {
  local X Y WIDTH HEIGHT
  x_geometry "$1"
  x_last="at $X,$Y, ${WIDTH}x$HEIGHT"
  [ "$X,$Y" = "$2,$3" ]
}
x_not_at() { ! x_at "$@"; }
x_sized() {
  local X Y WIDTH HEIGHT
  x_geometry "$1"
  x_last="at $X,$Y, ${WIDTH}x$HEIGHT"
  [ "${WIDTH}x$HEIGHT" = "$2x$3" ]
}
x_wait_position() { x_wait_until "window $1 at $2,$3" x_at "$@"; }
x_wait_moved() { x_wait_until "window $1 to move away from $2,$3" x_not_at "$@"; }
x_wait_size() { x_wait_until "window $1 to be $2x$3" x_sized "$@"; }

x_prop_matches() {
  local where=(-id "$1")
  [ "$1" = root ] && where=(-root)
  x_last=$(xprop "${where[@]}" "$2" 2>/dev/null | tr '\n' ' ')
  [[ $x_last =~ $3 ]]
}
x_wait_prop() { x_wait_until "$2 of window $1 matching /$3/" x_prop_matches "$@"; }

x_wm_running() {
  local check='_NET_SUPPORTING_WM_CHECK\(WINDOW\): window id # (0x[0-9a-f]+)' wid
  x_prop_matches root _NET_SUPPORTING_WM_CHECK "$check" || return 1
  wid=${BASH_REMATCH[1]}
  x_prop_matches "$wid" _NET_SUPPORTING_WM_CHECK "$check" && [ "${BASH_REMATCH[1]}" = "$wid" ]
}
x_wait_wm() { x_wait_until "a window manager (_NET_SUPPORTING_WM_CHECK on the root and on its own window)" x_wm_running; }

x_french_keyboard() {
  local map
  setxkbmap fr || x_fail "setxkbmap fr failed"
  map=$(xmodmap -pke)
  grep -qE '^keycode +13 = apostrophe 4( |$)' <<<"$map" && grep -qE '^keycode +15 = minus 6( |$)' <<<"$map" ||
    x_fail "setxkbmap fr did not give the French number row: $(grep -E '^keycode +1[35] ' <<<"$map" | tr '\n' ' ')"
  [ "$(grep -cE ' (apostrophe|minus)( |$)' <<<"$map")" = 2 ] ||
    x_fail "apostrophe or minus is on more than one key: $(grep -E ' (apostrophe|minus)( |$)' <<<"$map" | tr '\n' ' ')"
}

# A program may read the pointer's position when it takes a press, and a window
# manager follows the pointer only once it has read the program's move
# request; motion sent before either reaches only the program. So the pointer
# first steps to and fro by STEP and 2 STEP pixels (STEP 1 by default; a whole
# logical pixel on a scaled screen), as a hand does, until the window has
# moved at all; then it goes 10 STEP from the press, where the window shows
# how far it lags the pointer, and then to the target.
#   SLACK 0 (default): the window must follow the press point exactly.
#   SLACK n: the drag may pick the pointer up up to n STEP past the press
#     point (a move request carries wherever the program last saw the pointer
#     when it handed the drag over, which may be after a step), the same
#     amount in both directions; from then on it must follow exactly.
# Prints the lag in STEPs. Motion is only repeated while nothing has moved
# yet; a window that ends anywhere else than its pick-up point says fails.
x_drag() {
  local wid=$1 px=$2 py=$3 dx=$4 dy=$5 s=${6:-1} slack=${7:-0} X Y WIDTH HEIGHT x0 y0 k
  x_geometry "$wid"
  x0=$X y0=$Y
  xdotool mousemove "$px" "$py" mousedown 1
  x_wait_until "window $wid to follow a drag started at $px,$py (from $x0,$y0)" x_drag_started "$wid" "$px" "$py" "$s" "$x0" "$y0"
  xdotool mousemove $((px + 10 * s)) $((py + 10 * s))
  x_drag_lag=""
  x_wait_until "window $wid at $((x0 + 10 * s)),$((y0 + 10 * s)) less at most $slack steps of $s" \
    x_drag_lagging "$wid" $((x0 + 10 * s)) $((y0 + 10 * s)) "$s" "$slack"
  k=$x_drag_lag
  xdotool mousemove $((px + dx)) $((py + dy))
  x_wait_position "$wid" $((x0 + dx - k * s)) $((y0 + dy - k * s))
  xdotool mouseup 1
  x_at "$wid" $((x0 + dx - k * s)) $((y0 + dy - k * s)) ||
    x_fail "window $wid left $((x0 + dx - k * s)),$((y0 + dy - k * s)) on release: $x_last"
  echo "$k"
}
x_drag_started() {
  local wid=$1 px=$2 py=$3 s=$4 x0=$5 y0=$6
  xdotool mousemove $((px + 2 * s)) $((py + 2 * s))
  x_not_at "$wid" "$x0" "$y0" && return 0
  xdotool mousemove $((px + s)) $((py + s))
  x_not_at "$wid" "$x0" "$y0"
}
x_drag_lagging() {
  local k
  for k in $(seq 0 "$5"); do
    x_at "$1" $(($2 - k * $4)) $(($3 - k * $4)) && { x_drag_lag=$k; return 0; }
  done
  return 1
}

# A mapped window of process $1 titled like the game, other than the game $2:
# the message box, whose caption is the program's title. Sets box.
box_found() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$wid" != "$2" ] && [[ "$(xdotool getwindowname "$wid" 2>/dev/null)" =~ ^Galdrix\ [0-9]+(\.[0-9]+)+$ ]] && { box=$wid; return 0; }
  done
  return 1
}
# Drops pieces (key 5, typed wherever the keyboard is) until the game is over
# and its box is up.
drop_until_box() { box_found "$@" && return 0; xdotool key 5; return 1; }

x_shot() { import -window root "$1" && "$2" "$1"; }
x_shoot_until() { x_wait_until "$1" x_shot "$2" "$3"; }

x_pid_gone() {
  local state
  kill -0 "$1" 2>/dev/null || return 0
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ]
}
x_wait_exit() { x_wait_until "process $1 to exit" x_pid_gone "$1"; }
