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
fail() { echo "wayland: FAIL: $*"; exit 1; }
# Short, so that the socket path fits however deep the build folder lies.
XDG_RUNTIME_DIR=$(mktemp -d /tmp/galdrix-wl.XXXXXX)
export XDG_RUNTIME_DIR
# --debug lets the screenshooter in; pixman renders without a GPU.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket=galdrix-test \
  --idle-time=0 --debug >"$out/weston.log" 2>&1 &
weston=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$weston" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/galdrix-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/galdrix-test" ] || fail "weston did not start: $(cat "$out/weston.log")"
export WAYLAND_DISPLAY=galdrix-test QT_QPA_PLATFORM=wayland
unset DISPLAY

"$prog" "$out/protocol.log"

shoot() {
  (cd "$out/shots" && rm -f wayland-screenshot-*.png && timeout 20 weston-screenshooter >/dev/null) || fail "no screenshot"
  mv "$out"/shots/wayland-screenshot-*.png "$out/$1"
}
sleep 1
shoot desktop.png
"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
sleep 3
kill -0 "$game" 2>/dev/null || fail "the program did not start: $(cat "$out/galdrix.log")"
shoot window.png

# The window is where the picture changed; its shape's bounding box starts at
# the window's own corner. The shell's panel is left out: its clock may turn
# to the next minute between the two pictures.
panel=40
box=$(convert "$out/desktop.png" "$out/window.png" -compose difference -composite -crop +0+$panel +repage \
  -threshold 0 -format '%@' info:)
[[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "window not found on screen ($box)"
[ "${BASH_REMATCH[1]}x${BASH_REMATCH[2]}" = 433x405 ] || fail "window shows as $box, not 433x405"
X=${BASH_REMATCH[3]}
Y=$((BASH_REMATCH[4] + panel))
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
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
