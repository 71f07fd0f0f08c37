#!/usr/bin/env bash
# Cross-builds radview.exe for 64-bit Windows into build-windows/ (or the folder given), with its
# unit tests unless RADVIEW_TESTS=OFF:
#   1. installs mingw-w64 and wine (scripts/deps.sh windows),
#   2. adds deb-src entries for the machine's own Debian archive, when it has none,
#   3. fetches the Debian sources of SDL2, libpng, giflib, expat and GoogleTest and builds them
#      for mingw into a prefix outside the clone, keyed by their versions and reused when there
#      (RADVIEW_MINGW_CACHE, ~/.cache/radview-mingw by default); zlib is Debian's mingw package,
#   4. configures and builds radview with cmake/mingw-w64-x86_64.cmake.
# The CMake build itself downloads nothing. Every failure names its step.
# Usage: scripts/build-windows.sh [build-folder [extra cmake options]]
#   RADVIEW_JOBS: parallel jobs (nproc by default).
set -Eeuo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build_dir=${1:-build-windows}
[ $# -gt 0 ] && shift
jobs=${RADVIEW_JOBS:-$(nproc)}
cache=${RADVIEW_MINGW_CACHE:-$HOME/.cache/radview-mingw}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32

# The Debian source packages, in the order they are built.
sources=(libsdl2 libpng1.6 giflib expat googletest)

current_step=""
step() {
  current_step=$*
  printf '\n== build-windows: %s\n' "$current_step"
}
failed() {
  echo "build-windows: FAILED at step '$current_step'${1:+: $1}" >&2
  exit 1
}
trap 'failed "the command above ended with status $?"' ERR

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

step "install the cross tools and wine"
scripts/deps.sh windows

step "add deb-src entries for the machine's archive"
# The same archives, suites and keys as the binary entries, so that the sources are the versions
# of the packages installed here.
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
  entries=/etc/apt/sources.list.d/radview-deb-src.sources
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -e "$file" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done
  } | $sudo tee "$entries.new" >/dev/null
  if [ -e /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/radview-deb-src.list >/dev/null
  fi
  $sudo mv "$entries.new" "$entries"
  $sudo apt-get update -qq
  apt-get indextargets --format '$(IDENTIFIER)' | grep -qx Sources ||
    failed "apt still lists no sources; add deb-src entries by hand"
fi

step "look up the source versions"
# The version `apt-get source` fetches: the newest the archive has.
declare -A version
for package in "${sources[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$package" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')
  [ -n "$dsc" ] || failed "the archive has no source package $package"
  version[$package]=${dsc#"${package}"_}
  version[$package]=${version[$package]%.dsc}
  echo "$package ${version[$package]}"
done
compiler=$($triple-g++-posix -dumpversion)
# The key: the sources' versions, the compiler's, and this script's recipe for them.
recipe=$(sed -n '/^# ---- recipe/,/^# ---- end of recipe/p' "$0")
key=$({
  for package in "${sources[@]}"; do echo "$package ${version[$package]}"; done
  echo "compiler $compiler"
  cat "$toolchain"
  echo "$recipe"
} | sha256sum | cut -c1-16)
prefix=$cache/$key
echo "prefix: $prefix"

# ---- recipe: how each library is built for mingw ---------------------------------------------
cmake_library() {
  local source=$1
  shift
  cmake -S "$source" -B "$source/build-mingw" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
    -DRADVIEW_MINGW_PREFIX="$prefix.partial" "$@" >/dev/null
  cmake --build "$source/build-mingw" -j"$jobs" >/dev/null
  cmake --install "$source/build-mingw" >/dev/null
}

build_library() {
  local package=$1 source=$2
  case $package in
    libsdl2)
      cmake_library "$source" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    libpng1.6)
      cmake_library "$source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF ;;
    giflib)
      # No CMake project: the library's C files, as its Makefile lists them.
      local object objects=()
      mkdir -p "$source/build-mingw"
      for object in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        $triple-gcc-posix -O2 -c "$source/$object.c" -o "$source/build-mingw/$object.o"
        objects+=("$source/build-mingw/$object.o")
      done
      mkdir -p "$prefix.partial/lib" "$prefix.partial/include"
      $triple-ar rcs "$prefix.partial/lib/libgif.a" "${objects[@]}"
      cp "$source/gif_lib.h" "$prefix.partial/include/" ;;
    expat)
      # Debian's patches test XML_DTD == 1, as its autotools build defines it; CMake's template
      # defines it empty.
      sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source/expat/expat_config.h.cmake"
      cmake_library "$source/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
        -DEXPAT_BUILD_PKGCONFIG=OFF ;;
    googletest)
      cmake_library "$source" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON ;;
  esac
}
# ---- end of recipe ---------------------------------------------------------------------------

if [ -e "$prefix/.complete" ]; then
  echo "reusing the libraries built before"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/radview-mingw.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  rm -rf "$prefix.partial"
  mkdir -p "$prefix.partial"
  for package in "${sources[@]}"; do
    step "fetch the source of $package ${version[$package]}"
    mkdir -p "$work/$package"
    (cd "$work/$package" &&
      apt-get source --download-only -qq "$package=${version[$package]}" >/dev/null 2>&1) ||
      failed "the archive no longer has $package ${version[$package]}: it changed under the build; run again"
    dsc=$(ls "$work/$package"/*.dsc)
    # The files fetched must be the version looked up: the archive may have moved meanwhile.
    fetched=$(awk '/^Version:/ { print $2; exit }' "$dsc")
    [ "${fetched#*:}" = "${version[$package]}" ] ||
      failed "$package is ${version[$package]} in the index but $fetched was fetched: the archive changed under the build; run again"
    (cd "$work/$package" && dpkg-source --no-check -x "$dsc" source >/dev/null)

    step "build $package ${version[$package]} for mingw"
    build_library "$package" "$work/$package/source"
  done
  for package in "${sources[@]}"; do echo "$package ${version[$package]}"; done >"$prefix.partial/versions"
  touch "$prefix.partial/.complete"
  rm -rf "$prefix"
  mv "$prefix.partial" "$prefix"
  rm -rf "$work"
  trap - EXIT
fi

step "configure radview for Windows"
# What the cache found in another prefix is looked for again.
if [ -e "$build_dir/CMakeCache.txt" ] &&
   ! grep -qx "RADVIEW_MINGW_PREFIX:[A-Z]*=$prefix" "$build_dir/CMakeCache.txt"; then
  rm -f "$build_dir/CMakeCache.txt"
fi
tests=${RADVIEW_TESTS:-ON}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DRADVIEW_MINGW_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADVIEW_BENCH=OFF -DRADVIEW_TESTS="$tests" "$@" >/dev/null

step "build radview.exe"
if [ "$tests" = ON ]; then
  cmake --build "$build_dir" -j"$jobs"
else
  cmake --build "$build_dir" --target radview -j"$jobs"
fi
echo "built $build_dir/radview.exe"
