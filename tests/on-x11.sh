#!/usr/bin/env bash
# Runs a test program on an X server of its own (tests/xserver.sh), for the
# tests whose fault shows only on X11. Exit 77 (skipped) without Xvfb.
#   on-x11.sh PROGRAM [ARG]...
set -uo pipefail
command -v Xvfb >/dev/null || { echo "on-x11: Xvfb not installed, skipping"; exit 77; }
x_name=on-x11
. "$(dirname "$0")/xserver.sh"
x_start 1024x768
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$x_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$@"
