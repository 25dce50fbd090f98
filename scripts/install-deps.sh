#!/usr/bin/env bash
# Installs the Debian packages a task needs; does nothing when all of them are
# already present.
#   install-deps.sh           building, running and testing Galdrix (`make test`),
#                             the browser build's test driver (tests/web/'s npm
#                             packages, as its lock file pins them) among it
#   install-deps.sh package   building the Debian package alone (`make package`):
#                             debian/control's Build-Depends and dpkg-buildpackage
#   install-deps.sh release   the release tarball and the source package
#   install-deps.sh autopkgtest  the package's own tests in a throw-away root
#   install-deps.sh benchmark-source DIR MIRROR
#                             Google Benchmark's Debian sources, of the version
#                             libbenchmark-dev has, unpacked in DIR (once), for
#                             the Windows benchmarks to be built with MinGW-w64;
#                             from MIRROR's source index, read into a list of
#                             its own: the system's package sources stay as
#                             they are
# Another apt or dpkg may hold the package lock (an unattended upgrade, a
# second terminal): we wait for it, up to APT_LOCK_TIMEOUT seconds (default
# 600), and then give up with one line that says so.
set -eu
cd "$(dirname "$0")/.."
task=${1:-all}
lock_timeout=${APT_LOCK_TIMEOUT:-600}

developer=(
  cmake make g++ pkg-config
  qt6-base-dev libgl1-mesa-dev libxcb1-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-apps x11-utils x11-xserver-utils x11-xkb-utils imagemagick openbox awesome
  clang libclang-rt-14-dev clang-format clang-tidy
  librsvg2-bin appstream desktop-file-utils dpkg-dev fontconfig
  weston qt6-wayland
  at-spi2-core dbus python3 python3-pyatspi
  build-essential debhelper lintian devscripts man-db
  git xz-utils autopkgtest debootstrap
  g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine nsis zip
  emscripten chromium firefox-esr webkit2gtk-driver
)
release=(dpkg-dev debhelper git xz-utils)

if [ "$task" = benchmark-source ]; then
  dir=${2:?usage: install-deps.sh benchmark-source DIR MIRROR}
  mirror=${3:?usage: install-deps.sh benchmark-source DIR MIRROR}
  [ -f "$dir/CMakeLists.txt" ] && exit 0
  bash "$0" all
  version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)
  . /etc/os-release
  work=$(mktemp -d)
  chmod 755 "$work"  # apt fetches as its own user
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/get"
  echo "deb-src $mirror $VERSION_CODENAME main" >"$work/sources.list"
  apt=(-q -o Dir::Etc::sourcelist="$work/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$work/lists")
  echo "install-deps: fetching the sources of Google Benchmark $version into $dir"
  apt-get "${apt[@]}" update >/dev/null
  (cd "$work/get" && apt-get "${apt[@]}" source --download-only "benchmark=$version" >/dev/null 2>&1)
  rm -rf "$dir" && mkdir -p "$dir"
  tar -xzf "$work"/get/benchmark_*.orig.tar.gz -C "$dir" --strip-components=1
  exit 0
fi
case $task in
  all) packages=("${developer[@]}") ;;
  package) packages=(dpkg-dev build-essential) ;;
  release) packages=("${release[@]}") ;;
  autopkgtest) packages=(dpkg-dev build-essential autopkgtest debootstrap xz-utils) ;;
  *) echo "install-deps: unknown task '$task' (all, package, release or autopkgtest)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with another build of node (NodeSource's carries its own).
[ "$task" = all ] && ! command -v npm >/dev/null && missing+=(npm)

# The browser build's end-to-end test drives Debian's chromium through
# puppeteer-core, exactly as tests/web/package-lock.json pins it, into
# tests/web/node_modules (git ignores it); never a browser of its own. Again
# only when the lock file changed since.
npm_packages() {
  [ "$task" = all ] || return 0
  local web=tests/web
  cmp -s "$web/package-lock.json" "$web/node_modules/.galdrix-lock" 2>/dev/null && return 0
  echo "install-deps: installing $web's npm packages (npm ci)"
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$web/package-lock.json" "$web/node_modules/.galdrix-lock"
}
# Building the package needs exactly what debian/control's Build-Depends say.
build_deps=no
if [ "$task" = package ] || [ "$task" = autopkgtest ]; then
  command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps >/dev/null 2>&1 || build_deps=yes
fi
if [ ${#missing[@]} -eq 0 ] && [ $build_deps = no ]; then
  npm_packages
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Runs apt-get, waiting while another package manager holds its lock.
apt_get() {
  local deadline=$((SECONDS + lock_timeout)) err said=no
  err=$(mktemp)
  while :; do
    if $sudo apt-get "$@" 2>"$err"; then rm -f "$err"; return 0; fi
    if ! grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$err"; then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    if [ $SECONDS -ge "$deadline" ]; then
      echo "install-deps: another package manager still holds the package lock after ${lock_timeout} s ($(grep -om1 'held by process [0-9]* ([^)]*)' "$err" || echo 'holder unknown')); try again when it has finished" >&2
      rm -f "$err"
      exit 1
    fi
    if [ $said = no ]; then
      echo "install-deps: waiting up to ${lock_timeout} s for the package lock, $(grep -om1 'held by process [0-9]* ([^)]*)' "$err" || echo 'held by another package manager')"
      said=yes
    fi
    sleep 2
  done
}

apt_get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $build_deps = yes ]; then
  echo "install-deps: installing debian/control's build dependencies"
  apt_get build-dep -y -qq --no-install-recommends ./
fi
npm_packages
