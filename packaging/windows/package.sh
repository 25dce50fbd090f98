#!/usr/bin/env bash
# The Windows downloads from a built galdrix.exe and galdrix.com: the zip
# (the programs without their symbol tables, LICENSE and a short plain-text
# README, with Windows line ends) and the installer, whose icon is the
# game's. A Release build links its programs stripped already; STRIP makes
# sure of it for any other. Every file is dated
# at the release, as the Debian package's are: SOURCE_DATE_EPOCH when set,
# else the last commit's time.
#   package.sh EXE COM ICON VERSION SOURCE-DIR OUT-DIR STRIP
set -euo pipefail
exe=$1 com=$2 icon=$3 version=$4 src=$5 out=$6 strip=$7
for tool in zip makensis; do
  command -v "$tool" >/dev/null || { echo "package: $tool is not installed" >&2; exit 1; }
done
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || true)}
if [ -z "$epoch" ]; then
  epoch=$(date +%s)
  echo "package: no SOURCE_DATE_EPOCH and no commit: the files are dated now" >&2
fi
# The zip and the installer keep times to two seconds (DOS time): the even
# second at or before it, which both keep as it is.
epoch=$((epoch - epoch % 2))
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name=galdrix-$version-win64
mkdir "$stage/$name"
"$strip" --strip-all -o "$stage/$name/galdrix.exe" "$exe"
"$strip" --strip-all -o "$stage/$name/galdrix.com" "$com"
sed 's/$/\r/' "$src/LICENSE" >"$stage/$name/LICENSE.txt"
sed "s/@PROJECT_VERSION@/$version/; s/\$/\r/" "$src/packaging/windows/README.txt.in" >"$stage/$name/README.txt"
# The same bytes for the same inputs: fixed times (the zip keeps local
# times, read here in UTC), no extra attributes.
touch -d "@$epoch" "$stage/$name" "$stage/$name"/*
rm -f "$out/$name.zip"
(cd "$stage" && TZ=UTC zip -q -X -r "$out/$name.zip" "$name")
makensis -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" -DEXE="$stage/$name/galdrix.exe" \
  -DCOM="$stage/$name/galdrix.com" -DLICENSE="$stage/$name/LICENSE.txt" -DREADME="$stage/$name/README.txt" \
  -DICON="$icon" -DOUT="$out/galdrix-$version-setup.exe" "$src/packaging/windows/galdrix.nsi"
echo "package: $out/$name.zip"
echo "package: $out/galdrix-$version-setup.exe"
