#!/usr/bin/env bash
# The installer under Wine, silent (/S): it puts galdrix.exe, LICENSE.txt,
# README.txt and the uninstaller under Program Files and a Start-menu entry,
# the installed game answers --version, and the silent uninstaller takes all
# of it away again.
#   installer.sh WINE-RUN PREFIX SETUP.EXE VERSION
set -euo pipefail
wine_run=$1 prefix=$(realpath -m "$2") setup=$3 version=$4
x_name=installer
X_WAIT=${X_WAIT:-60}
. "$(dirname "$0")/../xserver.sh"
[ -f "$setup" ] || x_fail "no installer at $setup (cmake --build . --target windows-packages makes it)"
dir="$prefix/drive_c/Program Files/Galdrix"
link="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Galdrix.lnk"
# A test before may have left it: start from nothing.
if [ -x "$dir/uninstall.exe" ]; then "$wine_run" "$prefix" 'C:\Program Files\Galdrix\uninstall.exe' /S || true; fi
x_wait_until "an earlier installation to go" test ! -e "$dir"

"$wine_run" "$prefix" "$setup" /S || x_fail "the installer exited with status $?"
for f in galdrix.exe LICENSE.txt README.txt uninstall.exe; do
  [ -f "$dir/$f" ] || x_fail "the installer did not install $f"
done
[ -f "$link" ] || x_fail "no Start-menu entry"
# What ships carries no symbol table: a third of the size.
[ "$(x86_64-w64-mingw32-nm "$dir/galdrix.exe" 2>&1 >/dev/null)" = "x86_64-w64-mingw32-nm: $dir/galdrix.exe: no symbols" ] ||
  x_fail "the installed galdrix.exe still has its symbols"
got=$("$wine_run" "$prefix" 'C:\Program Files\Galdrix\galdrix.exe' --version | tr -d '\r')
[ "$got" = "galdrix $version" ] || x_fail "the installed game says '$got' to --version"

# The uninstaller copies itself away and returns at once; what it removes
# goes a moment later.
"$wine_run" "$prefix" 'C:\Program Files\Galdrix\uninstall.exe' /S || x_fail "the uninstaller exited with status $?"
x_wait_until "the uninstaller to remove the program's folder" test ! -e "$dir"
[ ! -e "$link" ] || x_fail "the Start-menu entry is still there"
echo "installer: 1 passed, 0 failed"
