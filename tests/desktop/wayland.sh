#!/usr/bin/env bash
# Galdrix on a headless Weston of its own (private runtime directory, so no
# session compositor is touched): the Wayland test program, then the real
# program on screen, where the desktop must show through wherever the window's
# shape leaves it out.
#   wayland.sh TEST_PROGRAM PROGRAM OUT_DIR
set -euo pipefail
prog=$1
exe=$2
out=$3
rm -rf "$out"
mkdir -p "$out/shots"
for tool in weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || { echo "wayland: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
# The generic waits (x_wait_until and friends) need no X server.
x_name=wayland
. "$(dirname "$0")/../xserver.sh"
fail() { x_fail "$*"; }
# Short, so that the socket path fits however deep the build folder lies.
XDG_RUNTIME_DIR=$(mktemp -d /tmp/galdrix-wl.XXXXXX)
export XDG_RUNTIME_DIR
# A plain magenta desktop drawn at once: no fade-in to wait out, and no panel
# whose clock could turn to the next minute between two pictures.
cat >"$out/weston.ini" <<'INI'
[shell]
background-color=0xffff00ff
panel-position=none
startup-animation=none
animation=none
INI
# --debug lets the screenshooter in; pixman renders without a GPU.
weston --config="$out/weston.ini" --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket=galdrix-test --idle-time=0 --debug >"$out/weston.log" 2>&1 &
weston=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$weston" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
weston_up() { [ -S "$XDG_RUNTIME_DIR/galdrix-test" ] || { x_pid_gone "$weston" && fail "weston did not start: $(cat "$out/weston.log")"; }; }
x_wait_until "weston's socket" weston_up
export WAYLAND_DISPLAY=galdrix-test QT_QPA_PLATFORM=wayland
unset DISPLAY

"$prog" "$out/protocol.log"

shoot() {
  (cd "$out/shots" && rm -f wayland-screenshot-*.png && timeout 20 weston-screenshooter >/dev/null) || fail "no screenshot"
  mv "$out"/shots/wayland-screenshot-*.png "$out/$1"
}
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
# The shell has drawn the desktop once its colour fills the screen.
desktop_drawn() {
  shoot desktop.png
  x_last=$(convert "$out/desktop.png" -format '%k colours, %[hex:u.p{0,0}] at 0,0' info:)
  [ "$x_last" = "1 colours, FF00FF at 0,0" ]
}
x_wait_until "the magenta desktop on screen" desktop_drawn

# The window is where the picture changed; its shape's bounding box starts at
# the window's own corner. Pictures are taken until the change has the
# window's size, as long as the program runs.
"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
window_shown() {
  x_pid_gone "$game" && fail "the program ended: $(cat "$out/galdrix.log")"
  shoot window.png
  x_last=$(convert "$out/desktop.png" "$out/window.png" -compose difference -composite -threshold 0 -format '%@' info:)
  [[ $x_last =~ ^433x405\+([0-9]+)\+([0-9]+)$ ]]
}
x_wait_until "a 433x405 window on screen" window_shown
X=${BASH_REMATCH[1]}
Y=${BASH_REMATCH[2]}
for probe in "0 0" "340 49" "410 100" "340 270" "100 406" "300 147"; do
  set -- $probe
  [ "$(pixel "$out/window.png" $((X + $1)) $((Y + $2)))" = "$(pixel "$out/desktop.png" $((X + $1)) $((Y + $2)))" ] ||
    fail "the desktop should show through at $1,$2"
done
for probe in "144 15" "144 200" "340 100" "360 350"; do
  set -- $probe
  [ "$(pixel "$out/window.png" $((X + $1)) $((Y + $2)))" != "$(pixel "$out/desktop.png" $((X + $1)) $((Y + $2)))" ] ||
    fail "the window should cover $1,$2"
done
echo "wayland: shaped window on screen at $X,$Y"
