# Sourced by the scripts that run the program on an X server of their own.
#   x_start FIRST WxH   starts Xvfb on the first free display from :FIRST on
#                       (80 tried), exports DISPLAY and waits until it answers
#   x_desktop WxH       a plain magenta window behind everything, so that the
#                       see-through parts of a shaped window show
#   x_track PID         killed on exit, before everything started earlier
# Each script takes its own range of displays so that ctest may run them
# side by side.
x_pids=()
x_cleanup() {
  # Only what still runs: a process already waited for may have passed its
  # number on.
  local pid live
  live=" $(jobs -p | tr '\n' ' ') "
  for pid in "${x_pids[@]}"; do [[ $live == *" $pid "* ]] && { kill "$pid" 2>/dev/null || true; }; done
  wait 2>/dev/null || true
}
x_track() { x_pids=("$1" "${x_pids[@]}"); }
x_start() {
  local first=$1 geometry=$2 n disp=""
  for n in $(seq "$first" $((first + 79))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }
  done
  [ -n "$disp" ] || { echo "no free X display from :$first on"; exit 1; }
  # -noreset: a server that resets when its last client leaves refuses the
  # next one for a moment, and Qt gives up on a display it cannot reach.
  Xvfb "$disp" -screen 0 "${geometry}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  x_track $!
  trap x_cleanup EXIT
  export DISPLAY=$disp
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}
x_desktop() {
  xlogo -bg '#ff00ff' -fg '#ff00ff' -bw 0 -geometry "$1+0+0" >/dev/null 2>&1 &
  x_track $!
  sleep 0.5
}
