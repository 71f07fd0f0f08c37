#!/usr/bin/env bash
# Whole-process figures of the listing's other sections, with no display: medians of runs
# interleaved round by round.
#   --summary of a generated 20-table sweep at 1 degree (about 157 MB), in MB/s, with the
#     FREQUENCY blocks' sections read beside the tables
#   --chart to a PNG, --chart --csv and --summary of a generated sweep of 100 tables of
#     19 x 37 records, each block with a source and a power budget
# With a second radview (a build of another revision, say), each command is run by both in
# every round and the ratio of their medians is given.
#
# Usage: bench/sweep.sh [path-of-radview [path-of-radview_make_listing [other-radview]]]
# RADVIEW_BENCH_RUNS: rounds (9 by default).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_programs "$@"
other=${3:+$(readlink -f "$3")}
[ -z "$other" ] || bench_require "$other"
rounds=${RADVIEW_BENCH_RUNS:-9}

bench_scratch sweep
"$make_listing" 1 lf nec2c sweep=20 >g20.out 2>/dev/null
"$make_listing" 10 lf nec2c sweep=100 feeds >s100.out 2>/dev/null
g20_bytes=$(stat -c %s g20.out)

# Runs the command (words after the binary) `rounds` times with each binary, interleaved, after
# one warm-up each, and prints the medians; with `bytes`, the throughput too.
measure() { # label bytes words...
  local label=$1 bytes=$2
  shift 2
  local binaries=("$radview" ${other:+"$other"})
  for binary in "${binaries[@]}"; do time_once "$binary" "$@" >/dev/null; done
  : >ours.times
  : >other.times
  for _ in $(seq "$rounds"); do
    time_once "$radview" "$@" >>ours.times
    [ -n "$other" ] && time_once "$other" "$@" >>other.times
  done
  local ours theirs=0
  ours=$(median <ours.times)
  [ -n "$other" ] && theirs=$(median <other.times)
  awk -v label="$label" -v bytes="$bytes" -v ours="$ours" -v theirs="$theirs" 'BEGIN {
    line = sprintf("%-40s median %8.1f ms", label, ours / 1000)
    if (bytes > 0) line = line sprintf("  %6.2f GB/s", bytes / ours / 1000)
    if (theirs > 0) line = line sprintf("  | other %8.1f ms  ratio %.3f", theirs / 1000, ours / theirs)
    print line
  }' 
}

echo "radview $("$radview" --version | cut -d' ' -f2), $rounds rounds, no display;" \
  "g20.out $g20_bytes bytes, s100.out $(stat -c %s s100.out) bytes"
measure "--summary, 20 tables of 1 degree" "$g20_bytes" --summary g20.out
measure "--chart -o png, 100 tables of 19 x 37" 0 --chart -o chart.png s100.out
measure "--chart --csv, 100 tables of 19 x 37" 0 --chart --csv s100.out
measure "--summary, 100 tables of 19 x 37" 0 --summary s100.out
