#!/usr/bin/env bash
# Whole-process figures of the command line, with no display at all: each command run several
# times after a warm-up, the median, minimum and maximum wall time, and the size of what it
# wrote.
#   --output x.png of the generated 1° listing (181 × 361 records): thinned by default, with
#   --every 1, from above, and tilted with the mesh
#   --output x.gif of it (72 frames), and a polar cut of it as a PNG
#   --list and --summary of a generated listing of 100 tables of 5° spheres
#
# Usage: bench/command_line.sh [path-of-radview [path-of-radview_make_listing]]
# RADVIEW_BENCH_RUNS: runs of each command (7 by default).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_programs "$@"
runs=${RADVIEW_BENCH_RUNS:-7}

bench_scratch bench
"$make_listing" 1 lf nec2c >g1.out 2>/dev/null
"$make_listing" 5 lf nec2c sweep=100 >s100.out 2>/dev/null

# Runs the command `runs` times after one warm-up and prints its times and the output's size.
measure() { # label output-file command...
  local label=$1 output=$2
  shift 2
  time_once "$@" >/dev/null
  local times=()
  for _ in $(seq "$runs"); do times+=("$(time_once "$@")"); done
  local size="-"
  [ -n "$output" ] && [ -f "$output" ] && size="$(stat -c %s "$output") bytes"
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v size="$size" '
    { t[NR] = $1 }
    END {
      median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-34s median %8.1f ms  (min %7.1f, max %7.1f)  %s\n", label, median / 1000,
        t[1] / 1000, t[NR] / 1000, size
    }'
}

echo "radview $("$radview" --version | cut -d' ' -f2), $runs runs each, no display"
measure "--output png, 1 degree" x.png "$radview" -o x.png g1.out
measure "--output png --every 1, 1 degree" x1.png "$radview" -o x1.png --every 1 g1.out
measure "--output png --horizontal, 1 deg" xh.png "$radview" -o xh.png --horizontal g1.out
measure "--output png --every 1 --horizontal" xh1.png "$radview" -o xh1.png --every 1 --horizontal g1.out
measure "--output png --tilt 60 --mesh, 1 deg" xm.png "$radview" -o xm.png --tilt 60 --mesh g1.out
measure "--output png --scale 2, 1 degree" x2.png "$radview" -o x2.png --scale 2 g1.out
measure "--output svg, 1 degree" x.svg "$radview" -o x.svg g1.out
measure "--output gif, 1 degree" x.gif "$radview" -o x.gif g1.out
measure "--cut azimuth --output png, 1 deg" cut.png "$radview" --cut azimuth -o cut.png g1.out
measure "--list, 100 tables of 5 degrees" "" "$radview" --list s100.out
measure "--summary, 100 tables of 5 degrees" "" "$radview" --summary s100.out
measure "--version (process start alone)" "" "$radview" --version
