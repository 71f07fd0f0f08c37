#!/usr/bin/env bash
# Whole-process cost of the antenna in a picture: the PNG of a 1° table (181 × 361 records)
# with --structure --currents beside the same picture without them, in interleaved runs after
# a warm-up, each command's median wall time and the difference of the medians.
# The listing: the yagi5 example's structure, segmentation data and first FREQUENCY block (105
# segments and their currents) followed by the generated 1° table.
#
# Usage: bench/antenna.sh [path-of-radview [path-of-radview_make_listing]]
# RADVIEW_BENCH_RUNS: runs of each command (21 by default).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_programs "$@"
runs=${RADVIEW_BENCH_RUNS:-21}

bench_scratch bench
"$make_listing" 1 lf nec2c >g1.out 2>/dev/null
{
  sed '/RADIATION PATTERNS/,$d' "$bench_here/../examples/yagi5.out"
  sed -n '/RADIATION PATTERNS/,$p' g1.out
} >antenna.out

plain=("$radview" -o plain.png antenna.out)
drawn=("$radview" --structure --currents -o drawn.png antenna.out)
"${plain[@]}" && "${drawn[@]}"
cmp -s plain.png drawn.png && { echo "the antenna was not drawn" >&2; exit 1; }

now() { date +%s%N; }
: >plain.times
: >drawn.times
for _ in $(seq "$runs"); do
  start=$(now); "${plain[@]}"; end=$(now); echo $(((end - start) / 1000)) >>plain.times
  start=$(now); "${drawn[@]}"; end=$(now); echo $(((end - start) / 1000)) >>drawn.times
done
p=$(median <plain.times)
d=$(median <drawn.times)
echo "1° table to PNG, median of $runs runs each:"
echo "  without the antenna          $(awk "BEGIN {printf \"%.2f\", $p / 1000}") ms"
echo "  --structure --currents       $(awk "BEGIN {printf \"%.2f\", $d / 1000}") ms"
echo "  difference                   $(awk "BEGIN {printf \"%+.2f\", ($d - $p) / 1000}") ms"
