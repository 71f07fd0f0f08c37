#!/usr/bin/env bash
# Installs the Debian packages that building and testing radview needs, when they are missing.
# Usage: scripts/deps.sh [build|test|windows]
#   windows: the cross compilers for Windows, wine to run what they build, and what fetches and
#   unpacks Debian's source packages (scripts/build-windows.sh)
set -euo pipefail

build_packages=(build-essential cmake libsdl2-dev libpng-dev libgif-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick tmux nec2c chromium libsixel-bin
  libxdamage-dev libxtst-dev
  xterm kitty libgl1-mesa-dri librsvg2-bin
  clang-14 libclang-rt-14-dev clang-format-14 python3 time)
windows_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev groff-base)

wanted=("${build_packages[@]}")
case ${1:-build} in
  test) wanted+=("${test_packages[@]}") ;;
  windows) wanted+=("${windows_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
