#!/usr/bin/env bash
# The Windows build's tests: builds radview.exe and its tests (scripts/build-windows.sh) and runs
# them with CTest through wine: the unit tests, the end-to-end tests of tests/e2e with
# RADVIEW_RUNNER=wine, and, given a Linux build folder, tests/windows/same_output_test.sh
# against its radview.
#
# wine works in a prefix of its own (RADVIEW_WINEPREFIX, ~/.cache/radview-mingw/wine by default),
# made on first use. Its server and services are started once, before the tests, with their
# output in the build folder's wine.log rather than in the pipes of the first test that would
# start them, on an X display of their own that lasts for the run: wine lays its desktop out by
# the display it started on, which is as large as the tests' own (1024 × 768).
# Usage: scripts/test-windows.sh [build-folder [linux-build-folder]]
#   RADVIEW_JOBS: parallel jobs (nproc by default).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
reference=${2:-}
jobs=${RADVIEW_JOBS:-$(nproc)}

options=(-DRADVIEW_WERROR=ON)
[ -n "$reference" ] && options+=("-DRADVIEW_REFERENCE_BUILD=$(cd "$reference" && pwd)")
scripts/build-windows.sh "$build" "${options[@]}" || exit 1

echo "== test-windows: start wine"
export WINEPREFIX=${RADVIEW_WINEPREFIX:-$HOME/.cache/radview-mingw/wine}
export WINEDEBUG=-all
# No downloads of wine's Mono and Gecko, which would ask in a window.
export WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
stop() {
  wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap stop EXIT
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || {
  echo "test-windows: FAILED at step 'start wine': Xvfb did not start" >&2
  exit 1
}
display=":$(tr -d '[:space:]' <"$display_file")"
rm -f "$display_file"
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null
if ! (wineserver -p && DISPLAY=$display wineboot </dev/null >"$build/wine.log" 2>&1); then
  echo "test-windows: FAILED at step 'start wine': see $build/wine.log" >&2
  exit 1
fi

# The first window of a new prefix may fail to open while wine sets up its desktop: one is
# opened and closed here, so that the tests' first window is not that one.
echo "== test-windows: open a first window"
DISPLAY=$display wine "$build/radview.exe" --window examples/dipole.out </dev/null \
  >>"$build/wine.log" 2>&1 &
first=$!
opened=0
for _ in $(seq 60); do
  if DISPLAY=$display xdotool search --onlyvisible --name radview >/dev/null 2>&1; then
    opened=1
    break
  fi
  kill -0 "$first" 2>/dev/null || break
  sleep 1
done
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
# Gone before the tests look for their own windows.
for _ in $(seq 20); do
  DISPLAY=$display xdotool search --onlyvisible --name radview >/dev/null 2>&1 || break
  sleep 0.5
done
[ "$opened" = 1 ] || echo "test-windows: the first window did not open (see $build/wine.log)"

echo "== test-windows: the tests under wine"
# The end-to-end tests open their windows on wine's display too (tests/e2e/lib.sh, start_x).
export RADVIEW_RUNNER_DISPLAY=$display
DISPLAY=$display ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
