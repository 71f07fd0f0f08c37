#!/usr/bin/env bash
# Installs the Debian packages that building and testing radview needs, when they are missing.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail

build_packages=(build-essential cmake libsdl2-dev libpng-dev libgif-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick tmux nec2c chromium libsixel-bin
  libxdamage-dev libxtst-dev
  xterm kitty libgl1-mesa-dri
  clang-14 libclang-rt-14-dev clang-format-14 python3 time)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
  wanted+=("${test_packages[@]}")
fi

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
