#!/usr/bin/env bash
# The installer under Wine. Its pages come in the system's language, Spanish
# or English (shown and cancelled on the session's X server). Silent (/S),
# it puts galdrix.exe, galdrix.com, LICENSE.txt, README.txt and the
# uninstaller under Program Files and a Start-menu entry; the files are
# dated at the release (SOURCE_DATE_EPOCH, else the last commit), the
# uninstall entry names the publisher, the place and the size, and the
# installed game answers --version. The installer and the uninstaller carry
# the game's icon, the installer and the game a version resource with the
# copyright. /D= installs elsewhere. The silent uninstaller takes all of it
# away again.
#   installer.sh WINE-RUN PREFIX SETUP.EXE VERSION ICON SOURCE-DIR
set -euo pipefail
wine_run=$1 prefix=$(realpath -m "$2") setup=$3 version=$4 icon=$5 src=$6
here=$(dirname "$0")
x_name=installer
X_WAIT=${X_WAIT:-60}
. "$here/../xserver.sh"
# Scratch files; the clean-up also ends an installer left showing its pages.
x_dir=$(mktemp -d)
trap x_cleanup EXIT
[ -f "$setup" ] || x_fail "no installer at $setup (cmake --build . --target windows-packages makes it)"
dir="$prefix/drive_c/Program Files/Galdrix"
link="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Galdrix.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Galdrix'
# Wine maps the Unix root to Z:.
winpath() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }
# A folder of the prefix's C: as Windows names it.
cpath() { printf 'C:%s' "$(tr / '\\' <<<"${1#"$prefix/drive_c"}")"; }
uninstall() {
  if [ -x "$1/uninstall.exe" ]; then "$wine_run" "$prefix" "$(cpath "$1")\uninstall.exe" /S || true; fi
  x_wait_until "the installation in $1 to go" test ! -e "$1"
}
# A test before may have left it: start from nothing.
uninstall "$dir"

# The pages in the system's language: the window's title says which.
if [ -n "${DISPLAY:-}" ]; then
  # (xdotool matches the title byte for byte in the C locale: "ó" is left to ".+".)
  for case in "es_ES.UTF-8|Instalaci.+n de Galdrix $version" "en_US.UTF-8|Galdrix $version Setup"; do
    locale=${case%%|*} title=${case#*|}
    env LANG="$locale" LC_ALL="$locale" "$wine_run" "$prefix" "$setup" >/dev/null 2>&1 &
    pages=$!
    x_track $pages
    # NSIS's Spanish caption ends with a blank.
    titled() { x_found=$(xdotool search --onlyvisible --name "^$1 ?\$" 2>/dev/null | head -n 1) && [ -n "$x_found" ]; }
    x_wait_until "the installer's window titled '$title' ($locale)" titled "$title"
    # Cancel, with no question asked; Escape again until the window heeds it.
    cancelled() { x_pid_gone $pages || { xdotool windowactivate "$x_found" key Escape 2>/dev/null; false; }; }
    x_wait_until "the installer to close on Escape" cancelled
  done
else
  echo "installer: no X server: the pages' language is not checked"
fi

"$wine_run" "$prefix" "$setup" /S || x_fail "the installer exited with status $?"
for f in galdrix.exe galdrix.com LICENSE.txt README.txt uninstall.exe; do
  [ -f "$dir/$f" ] || x_fail "the installer did not install $f"
done
[ -f "$link" ] || x_fail "no Start-menu entry"
# What ships carries no symbol table: a third of the size.
for f in galdrix.exe galdrix.com; do
  [ "$(x86_64-w64-mingw32-nm "$dir/$f" 2>&1 >/dev/null)" = "x86_64-w64-mingw32-nm: $dir/$f: no symbols" ] ||
    x_fail "the installed $f still has its symbols"
done
got=$("$wine_run" "$prefix" 'C:\Program Files\Galdrix\galdrix.exe' --version | tr -d '\r')
[ "$got" = "galdrix $version" ] || x_fail "the installed game says '$got' to --version"

# Dated at the release, as the Debian package's files are, to the even
# second the installer keeps.
release=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
release=$((release - release % 2))
for f in galdrix.exe galdrix.com LICENSE.txt README.txt; do
  [ "$(stat -c %Y "$dir/$f")" = "$release" ] ||
    x_fail "$f is dated $(date -u -d "@$(stat -c %Y "$dir/$f")" '+%F %T'), not at the release, $(date -u -d "@$release" '+%F %T')"
done

# The uninstall entry, as Windows' list of programs shows it.
"$wine_run" "$prefix" reg query "$key" | tr -d '\r' >"$x_dir/installer-registry.txt" ||
  x_fail "no uninstall entry $key"
value() { awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit}' "$x_dir/installer-registry.txt"; }
bytes=$(find "$dir" -type f -printf '%s\n' | awk '{n += $1} END {print n}')
for want in "Publisher|Galdrix" "DisplayVersion|$version" 'InstallLocation|C:\Program Files\Galdrix' \
  "EstimatedSize|$(printf '0x%x' $((bytes / 1024)))"; do
  [ "$(value "${want%%|*}")" = "${want#*|}" ] ||
    x_fail "the uninstall entry's ${want%%|*} is '$(value "${want%%|*}")', not '${want#*|}'"
done

# The game's icon, every image of it, in the installer and the uninstaller.
python3 - "$icon" "$setup" "$dir/uninstall.exe" <<'PY' || x_fail "the installer or the uninstaller lacks the game's icon"
import struct, sys
ico = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
images = [ico[o:o + n] for n, o in (struct.unpack_from("<II", ico, 6 + 16 * i + 8) for i in range(count))]
for program in sys.argv[2:]:
    data = open(program, "rb").read()
    missing = sum(image not in data for image in images)
    if missing:
        sys.exit(f"installer: {program}: {missing} of the icon's {count} images missing")
PY

# The version resources: the installer's own, and the game's, in Spanish.
python3 "$here/version-info.py" "$setup" >"$x_dir/installer-version.txt"
for want in "ProductName=Galdrix" "CompanyName=Galdrix" "LegalCopyright=© 2026 the Galdrix developers" \
  "FileDescription=Instalación de Galdrix $version" "FileVersion=$version" "ProductVersion=$version"; do
  grep -qx "0c0a04e4 $want" "$x_dir/installer-version.txt" ||
    x_fail "the installer's version resource lacks $want: $(cat "$x_dir/installer-version.txt")"
done
python3 "$here/version-info.py" "$dir/galdrix.exe" >"$x_dir/game-version.txt"
for want in "Translation 0C0A 1200" "0C0A04B0 LegalCopyright=© 2026 the Galdrix developers" \
  "0C0A04B0 ProductVersion=$version" "0C0A04B0 FileDescription=Galdrix, rompecabezas de piezas que caen"; do
  grep -qx "$want" "$x_dir/game-version.txt" ||
    x_fail "galdrix.exe's version resource lacks '$want': $(cat "$x_dir/game-version.txt")"
done

# The silent uninstaller copies itself away and returns at once; what it
# removes goes a moment later.
"$wine_run" "$prefix" 'C:\Program Files\Galdrix\uninstall.exe' /S || x_fail "the uninstaller exited with status $?"
x_wait_until "the uninstaller to remove the program's folder" test ! -e "$dir"
[ ! -e "$link" ] || x_fail "the Start-menu entry is still there"
if "$wine_run" "$prefix" reg query "$key" >/dev/null 2>&1; then x_fail "the uninstall entry is still there"; fi

# Other folders, as the README says: /D= last, unquoted, blanks and all.
# The uninstaller takes away the folders the installer made, as far up as
# it made them (the parent of a folder of the player's choice too, in any
# language's letters), and leaves a parent that was there before.
# Typed at cmd's prompt: Wine would quote an argument with blanks.
install_at() {
  local place=$1
  "$wine_run" "$prefix" cmd /c "$(winpath "$setup") /S /D=$place" ||
    x_fail "the installer with /D=$place exited with status $?"
  [ -f "$2/galdrix.exe" ] && [ ! -e "$dir" ] || x_fail "/D= did not install into $place"
}
existing="$prefix/drive_c/Juegos de prueba"
other="$existing/Galdrix"
uninstall "$other"
mkdir -p "$existing"
install_at 'C:\Juegos de prueba\Galdrix' "$other"
uninstall "$other"
[ -d "$existing" ] || x_fail "the uninstaller removed C:\\Juegos de prueba, which was there before the installer"
rmdir "$existing"
chosen="$prefix/drive_c/Juegos ñandú"
rm -rf "$chosen"
LANG=C.UTF-8 install_at 'C:\Juegos ñandú\Galdrix Año' "$chosen/Galdrix Año"
LANG=C.UTF-8 uninstall "$chosen/Galdrix Año"
[ ! -e "$chosen" ] || x_fail "the uninstaller left C:\\Juegos ñandú, which the installer made: $(ls -A "$chosen" | tr '\n' ' ')"
echo "installer: 1 passed, 0 failed"
