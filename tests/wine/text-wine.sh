#!/usr/bin/env bash
# The texts of the Windows build under Wine against the Linux build's, at
# 96, 120, 144 and 192 dpi (100, 125, 150 and 200 %): both games shown on the
# same X server at the same scale, the main window and the About window shot,
# and every text of them measured by text-ink.py (its ink's box, place and
# strokes' width) and compared. The faces differ, the size, place and weight
# of each text may not: a face that cannot be drawn at the size asked, or a
# bold asked and drawn regular, shows here.
#   text-wine.sh WINE-RUN PREFIX GALDRIX.EXE OUT-DIR LINUX-GALDRIX
# Windows runs in a copy of PREFIX that is this test's own, set to each
# density in turn (Wine takes it from the registry's LogPixels), so the other
# tests keep 96 dpi; the Linux build gets QT_SCALE_FACTOR. Exit 77 (skipped)
# when the X tools are missing or no Linux build is given.
set -euo pipefail
wine_run=$1 prefix=$2 exe=$3 out=$4 linux=${5:-}
mkdir -p "$out"
x_name=text-wine
X_WAIT=${X_WAIT:-60}
here=$(dirname "$0")
. "$here/../xserver.sh"
. "$here/../e2e/layout.sh"
x_need Xvfb openbox xdotool xprop xwininfo import convert xlogo xdpyinfo python3
[ -n "$linux" ] || { echo "text-wine: no Linux build given, nothing to compare with, skipping"; exit 77; }
fail() { x_fail "$*"; }
[ -x "$linux" ] || fail "no Linux program at $linux to compare with"

# The shared prefix is made (once, under its lock) before it is copied: links
# to its files but for the registry, which is this copy's own.
WINE_DEADLINE=120 "$wine_run" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || fail "no Wine prefix at $prefix"
own=$(realpath -m "$out/prefix")
rm -rf "$own"
cp -al "$(realpath "$prefix")" "$own" 2>/dev/null || { rm -rf "$own" && cp -a "$(realpath "$prefix")" "$own"; }
for reg in "$own"/*.reg; do cp --remove-destination "$(realpath "$prefix")/${reg##*/}" "$reg"; done

x_start 1280x1024
x_desktop 1280x1024
x_wm openbox
# One wineserver for the copy, kept up for all the runs.
export WINEPREFIX=$own
WINEDEBUG=-all wineserver -p 2>/dev/null || true
trap 'WINEPREFIX=$own timeout 30 wineserver -k 2>/dev/null || true; x_cleanup' EXIT

# Every text: a box around it in the window's logical pixels (nothing else
# drawn in the box), whether it is darker or lighter than its background or
# lime, and by how much (%) its width may differ from the Linux build's. Wine
# has neither Verdana nor DejaVu Sans, and draws both as Liberation Sans, a
# fifth narrower than the DejaVu Sans of the Linux build: a quarter for the
# main window's texts. The About window's "MS Sans Serif" is Liberation Sans on
# both, or the bitmap face at its own heights: a twelfth.
# The "?", "_" and "X" captions are lime on the light end of their gradient,
# where their grey barely stands out: they are read by their colour. Each is
# a single letter a dozen pixels wide at most, which a pixel of rounding on
# either side changes by a sixth: two fifths. That each shows at every
# density tells that no stroke is lost where a window shows the surfaces'
# pixels at a density not theirs: Wine draws "_" one device pixel thick at
# scale 2.
cat >"$out/main.table" <<'TABLE'
help       294    6  31 19 lime  40
minimise   324    6  32 19 lime  40
close      355    6  31 19 lime  40
title        30    3 228 25 dark  25
proxima    292   33  96 14 dark  25
actual     292  149  96 14 dark  25
puntuacion 300  283 121 22 dark  25
jugar      197  379  37 14 dark  25
nivel       26  376  90 24 light 25
lineas      26   39 110 24 light 25
puntos     148   39 110 24 light 25
box-lineas 303  326 112 24 light 25
box-puntos 303  357 112 24 light 25
TABLE
cat >"$out/about.table" <<'TABLE'
about-controles   4  16 298 24 dark 8
about-izquierda 300  16 125 24 dark 8
about-derecha   300  40 125 24 dark 8
about-abajo     300  64 125 24 dark 8
about-caer      300  88 125 24 dark 8
about-rotar     300 112 125 24 dark 8
about-programado 12 152 178 24 dark 8
about-equipo    188 152 237 24 dark 8
about-web        40 190 385 24 dark 8
about-correo     40 222 385 24 dark 8
TABLE

# Logical "x y" on the window at X,Y, at the density in $dpi.
scaled() { echo "$((X + $1 * dpi / 96)) $((Y + $2 * dpi / 96))"; }
desktop_probes=("0 0" "410 100" "340 270" "100 406")
window_probes=("144 15" "144 200" "340 100" "360 350")
# The About window's client area: the box its pale green fills in the
# screenshot $1, once it is all drawn (the Windows one has its caption and
# frame drawn by Wine, inside its X window, and nothing else on the screen is
# that colour). Sets CW, CH, CX, CY.
about_drawn() {
  local box
  box=$(convert "$1" -fill black +opaque '#E7FEE2' -fill white -opaque '#E7FEE2' \
    -bordercolor black -border 1 -format '%@' info:)
  x_last="pale green over $box"
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  CW=${BASH_REMATCH[1]} CH=${BASH_REMATCH[2]} CX=$((BASH_REMATCH[3] - 1)) CY=$((BASH_REMATCH[4] - 1))
  ((CW - ABOUT_W * dpi / 96 <= 1 && ABOUT_W * dpi / 96 - CW <= 1 && CH - ABOUT_H * dpi / 96 <= 1 && ABOUT_H * dpi / 96 - CH <= 1))
}

# Shoots the game's main window and its About window into
# $out/BUILD-$dpi-main.png and -about.png; the game is process $1.
shoot_game() {
  local build=$1 game=$2 wid about
  x_wait_until "the $build game's window titled Galdrix" x_titled '^Galdrix [0-9.]+$'
  wid=$x_found
  x_wait_prop "$wid" WM_STATE 'state: Normal'
  x_geometry "$wid"
  # At the density asked (a pixel either way: 542.5 is rounded either way).
  ((WIDTH - WINDOW_W * dpi / 96 <= 1 && WINDOW_W * dpi / 96 - WIDTH <= 1)) ||
    fail "the $build game's window is $WIDTH pixels wide at $dpi dpi, not $((WINDOW_W * dpi / 96))"
  x_shoot_until "the $build game's shaped window drawn" "$out/screen.png" x_shaped
  convert "$out/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$out/$build-$dpi-main.png"
  xdotool mousemove $(scaled ${HELP% *} ${HELP#* }) click 1
  x_wait_until "the $build game's About window" x_titled '^Acerca'
  about=$x_found
  x_wait_prop "$about" WM_STATE 'state: Normal'
  x_shoot_until "the $build game's About window drawn" "$out/screen.png" about_drawn
  convert "$out/screen.png" -crop "${CW}x$CH+$CX+$CY" +repage "$out/$build-$dpi-about.png"
  xdotool key Escape
  x_wait_until "the $build game's About window to close" x_untitled '^Acerca'
  xdotool mousemove $(scaled ${CLOSE% *} ${CLOSE#* }) click 1
  x_wait_exit "$game"
}

status=0
for dpi in 96 120 144 192; do
  x_dpi=$dpi
  cat >"$out/dpi.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$(printf %08x "$dpi")
REG
  "$wine_run" "$own" regedit /S "Z:$(realpath "$out/dpi.reg" | tr / '\\')" >/dev/null 2>&1 ||
    fail "could not set the copy's density to $dpi dpi"

  "$wine_run" "$own" "$exe" >"$out/windows-$dpi.log" 2>&1 &
  game=$!
  x_track $game
  shoot_game windows $game
  wait "$game" || fail "the Windows game at $dpi dpi exited with an error: $(cat "$out/windows-$dpi.log")"

  case $dpi in 96) factor=1 ;; 120) factor=1.25 ;; 144) factor=1.5 ;; 192) factor=2 ;; esac
  QT_SCALE_FACTOR=$factor "$linux" >"$out/linux-$dpi.log" 2>&1 &
  game=$!
  x_track $game
  shoot_game linux $game
  wait "$game" || fail "the Linux game at $dpi dpi exited with an error: $(cat "$out/linux-$dpi.log")"

  for window in main about; do
    python3 "$here/text-ink.py" "$dpi" "$out/windows-$dpi-$window.png" "$out/linux-$dpi-$window.png" \
      "$out/$window.table" || status=1
  done
done
[ "$status" = 0 ] || fail "the Windows build's texts differ from the Linux build's (above; screenshots in $out)"
echo "text-wine: every text at 96, 120, 144 and 192 dpi as on Linux"
