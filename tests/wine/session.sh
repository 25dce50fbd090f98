#!/usr/bin/env bash
# Runs a command (the Windows build's CTest) in a session fit for Wine: an X
# server of its own with openbox (without a window manager closing a modal
# window stalls and keys reach only the window under the pointer), and one
# wineserver kept up for the whole run (every program started without one
# would start its own, many times slower).
#   session.sh PREFIX COMMAND [ARG]...
set -euo pipefail
prefix=$(realpath -m "$1")
shift
here=$(dirname "$0")
for tool in Xvfb openbox xdotool xprop xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "session: $tool not installed" >&2; exit 1; }
done
x_name=wine-session
. "$here/../xserver.sh"
x_start 1024x768
x_wm openbox
# The prefix is made (once) before the server is kept up for it.
WINE_DEADLINE=60 "$here/wine-run.sh" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true
export WINEPREFIX=$prefix
# Already up (from the step above) is as good.
WINEDEBUG=-all wineserver -p 2>/dev/null || true
trap 'WINEPREFIX=$prefix timeout 30 wineserver -k 2>/dev/null || true; x_cleanup' EXIT
"$@"
