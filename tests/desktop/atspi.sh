#!/usr/bin/env bash
# The real program on its own X server and its own D-Bus session with the
# accessibility bus, read by desktop automation (atspi.py).
#   atspi.sh PROGRAM OUT_DIR
set -euo pipefail
exe=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdpyinfo xdotool xprop xwininfo dbus-run-session /usr/bin/python3 "$launcher"; do
  command -v "$tool" >/dev/null || { echo "atspi: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "atspi: python3-pyatspi is not installed"; exit 1; }

# Once more inside a D-Bus session of our own, so that no desktop's bus is touched.
if [ -z "${GALDRIX_ATSPI_INSIDE:-}" ]; then
  export GALDRIX_ATSPI_INSIDE=1
  exec dbus-run-session -- bash "$0" "$exe" "$out"
fi

x_name=atspi
. "$here/../xserver.sh"
x_start 1024x768
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$launcher" --launch-immediately >"$out/bus.log" 2>&1 &
x_track $!
# The launcher publishes the accessibility bus's address on the root window
# once that bus runs; a program started before would find no bus to join.
x_wait_prop root AT_SPI_BUS 'AT_SPI_BUS\(STRING\) = "unix:'
"$exe" >"$out/galdrix.log" 2>&1 &
game=$!
x_track $game
x_wait_window $game >/dev/null
# The automation picks the game out by its process, not by its name.
timeout 60 /usr/bin/python3 "$here/atspi.py" "$game" "$exe"
