#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Galdrix need.
# Does nothing when all of them are already present.
set -eu
packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl1-mesa-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-apps x11-utils x11-xserver-utils imagemagick openbox
  clang libclang-rt-14-dev clang-format clang-tidy
  librsvg2-bin appstream desktop-file-utils dpkg-dev fontconfig
  weston qt6-wayland
  at-spi2-core dbus python3-pyatspi
  build-essential debhelper lintian devscripts man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
