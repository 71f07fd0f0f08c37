#!/usr/bin/env bash
# Whole-process figures of the comparisons, with no display: medians of runs.
#   four 1-degree tables (181 x 361 records each, four listings) on one azimuth cut, to PNG,
#     and the same four as one spherical view
#   --table all --cut azimuth of a sweep of 100 tables of 19 x 37 records to PNG (eight evenly
#     spaced tables drawn)
#   one 1-degree table's cut to PNG, for the single picture's cost beside them
#
# Usage: bench/compare.sh [path-of-radview [path-of-radview_make_listing]]
# RADVIEW_BENCH_RUNS: runs of each (9 by default).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_programs "$@"
runs=${RADVIEW_BENCH_RUNS:-9}

bench_scratch compare
"$make_listing" 1 lf nec2c >g1.out 2>/dev/null
for k in 2 3 4; do cp g1.out "g1-$k.out"; done
"$make_listing" 10 lf nec2c sweep=100 >s100.out 2>/dev/null

measure() { # label words...
  local label=$1
  shift
  time_once "$radview" "$@" >/dev/null
  : >times
  for _ in $(seq "$runs"); do time_once "$radview" "$@" >>times; done
  awk -v label="$label" -v t="$(median <times)" 'BEGIN { printf "%-52s median %8.1f ms\n", label, t / 1000 }'
}

echo "radview $("$radview" --version | cut -d' ' -f2), $runs runs each, no display;" \
  "g1.out $(stat -c %s g1.out) bytes, s100.out $(stat -c %s s100.out) bytes"
measure "one 1-degree table, azimuth cut to PNG" --cut azimuth -o one.png g1.out
measure "four 1-degree tables, one azimuth cut to PNG" --cut azimuth -o four.png \
  g1.out g1-2.out g1-3.out g1-4.out
measure "four 1-degree tables, one side view to PNG" -o four-side.png \
  g1.out g1-2.out g1-3.out g1-4.out
measure "--table all --cut azimuth, 100 tables of 19 x 37" --table all --cut azimuth \
  -o sweep.png s100.out
