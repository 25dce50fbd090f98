#!/usr/bin/env bash
# The page's end-to-end test (e2e.js) in Debian's chromium (or E2E_ENGINE's
# browser, below), and, given the Linux build's program, its window's shape
# beside the page's canvas alpha: the Linux window on its own X server over a
# magenta desktop, its shape read from a screenshot, compared pixel for
# pixel; each pixel that differs is named in OUT-DIR/shape-differences.txt.
#   e2e.sh PAGE-DIR OUT-DIR [LINUX-GALDRIX]
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 out=$2 linux=${3:-}
mkdir -p "$out"
# E2E_ENGINE=firefox: in firefox-esr instead; webkit: in WebKitGTK, through
# WebKitWebDriver, on an X server of its own.
case ${E2E_ENGINE:-chromium} in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  webkit) browser=/usr/bin/WebKitWebDriver
          command -v Xvfb >/dev/null || { echo "e2e-web: Xvfb not installed, skipping"; exit 77; } ;;
  *) echo "e2e-web: no engine '$E2E_ENGINE' (chromium, firefox or webkit)"; exit 2 ;;
esac
[ -x $browser ] || { echo "e2e-web: no $browser, skipping"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "e2e-web: puppeteer-core not installed (scripts/install-deps.sh), skipping"; exit 77; }
node "$here/e2e.js" "$page" "$out"

if [ -z "$linux" ]; then
  echo "e2e-web: no Linux build given, shapes not compared"
  exit 0
fi
[ -x "$linux" ] || { echo "e2e-web: no Linux program at $linux to compare the shape with"; exit 1; }
x_name=e2e-web
. "$here/../xserver.sh"
. "$here/../e2e/layout.sh"
x_need Xvfb xdotool xwininfo import convert compare xdpyinfo
fail() { x_fail "$*"; }
x_start 1024x768
x_desktop 1024x768
desktop_probes=("0 0" "340 49" "410 100" "340 270" "100 406")
window_probes=("144 15" "144 200" "340 100" "360 350")
"$linux" >"$out/galdrix-linux.log" 2>&1 &
lin=$!
x_track $lin
wid=$(x_wait_window $lin)
x_geometry "$wid"
x_shoot_until "the Linux build's shaped window" "$out/linux.png" x_shaped
convert "$out/linux.png" -crop "${WINDOW_W}x$WINDOW_H+$X+$Y" +repage -fill white +opaque '#FF00FF' \
  -fill black -opaque '#FF00FF' -colorspace Gray "$out/shape-linux.png"
kill "$lin"
x_wait_exit "$lin"
convert "$out/shape-linux.png" "$out/shape-web.pgm" -compose difference -composite -threshold 50% "$out/shape-diff.png"
convert "$out/shape-diff.png" txt:- | awk -F'[,:]' '/#FFFFFF|gray\(255\)/ {print $1 "," $2}' >"$out/shape-differences.txt"
n=$(wc -l <"$out/shape-differences.txt")
[ "$n" = 0 ] || fail "the shapes differ in $n pixels, first (x,y in the window): $(head -8 "$out/shape-differences.txt" | tr '\n' ' ')"
echo "e2e-web: the page's and the Linux window's shapes are the same, pixel for pixel"
