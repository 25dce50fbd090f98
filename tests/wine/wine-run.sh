#!/bin/bash
# Runs a Windows program under Wine, quietly and with a deadline: CTest's
# emulator for the Windows build, and the end-to-end test's way in.
#
#   wine-run.sh PREFIX PROGRAM.exe [ARG]...
#
# PREFIX is a Wine prefix of the build's own (inside build-win/), made on
# first use: 96 DPI, no crash dialog (a crash would wait for a click), the
# fonts of fonts-wine copied into its Fonts folder (Wine does not find them
# by itself, and every face would fall back to one). Making it takes about
# half a minute; it is made under a lock, once, whatever runs in parallel.
# WINE_DEADLINE (seconds, default 120) bounds the program: a GUI program
# with no display hangs silently. The exit status is the program's, 124 on
# the deadline.
set -u
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
deadline=${WINE_DEADLINE:-120}
wine=$(command -v wine64 || command -v wine) || { echo "wine-run: wine is not installed" >&2; exit 1; }
# Debian's wine64 is a wrapper that wants the loader beside it.
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64

make_prefix() {
  mkdir -p "$prefix"
  # The prefix is made without a display: nothing of it needs one.
  DISPLAY= timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || return 1
  timeout 120 wineserver -w 2>/dev/null
  local reg
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]
"LogPixels"=dword:00000060
REG
  DISPLAY= timeout 120 "$wine" regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1
  rm -f "$reg"
  timeout 120 wineserver -w 2>/dev/null
  if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null
  fi
  touch "$prefix/.galdrix-ready"
}

# Wine maps the Unix root to Z:.
winepath_of() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }

if [ ! -f "$prefix/.galdrix-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.galdrix-ready" ]; then
    make_prefix || { echo "wine-run: could not make the Wine prefix $prefix" >&2; exit 1; }
  fi
  flock -u 9
  exec 9>&-
fi

timeout -k 5 "$deadline" "$wine" "$@"
