#!/usr/bin/env bash
# The Windows downloads from a built galdrix.exe: the zip (the exe without
# its symbol table, LICENSE and a short plain-text README, with Windows line
# ends) and the installer. The build's own exe keeps its symbols.
#   package.sh EXE VERSION SOURCE-DIR OUT-DIR STRIP
set -euo pipefail
exe=$1 version=$2 src=$3 out=$4 strip=$5
for tool in zip makensis; do
  command -v "$tool" >/dev/null || { echo "package: $tool is not installed" >&2; exit 1; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name=galdrix-$version-win64
mkdir "$stage/$name"
"$strip" --strip-all -o "$stage/$name/galdrix.exe" "$exe"
sed 's/$/\r/' "$src/LICENSE" >"$stage/$name/LICENSE.txt"
sed "s/@PROJECT_VERSION@/$version/; s/\$/\r/" "$src/packaging/windows/README.txt.in" >"$stage/$name/README.txt"
# The same bytes for the same inputs: fixed times, no extra attributes.
touch -d @0 "$stage/$name" "$stage/$name"/*
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -X -r "$out/$name.zip" "$name")
makensis -V2 -NOCD -DVERSION="$version" -DEXE="$stage/$name/galdrix.exe" -DLICENSE="$stage/$name/LICENSE.txt" \
  -DREADME="$stage/$name/README.txt" -DOUT="$out/galdrix-$version-setup.exe" "$src/packaging/windows/galdrix.nsi"
echo "package: $out/$name.zip"
echo "package: $out/galdrix-$version-setup.exe"
