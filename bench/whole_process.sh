#!/usr/bin/env bash
# Whole-process figures of the real binary, under a private Xvfb:
#   1. start to end of a run that answers the three questions from standard input, draws the
#      first picture in the window and ends at the key wait (standard input is used up), for
#      both projections on the 5, 2 and 1 degree grids and for the theta count 32767 on the
#      5 degree one, beside a run on a listing without the table (start, dialogue, no window)
#      and one on a table of six records (start, dialogue, window);
#   2. the peak memory (maximum resident set size) with the 5 degree listing and with one 100
#      times larger than the 1 degree one;
#   3. the processor time of a ten-second key wait.
#
# Usage: bench/whole_process.sh [path-of-radview [path-of-radview_make_listing]]
# Needs Xvfb and GNU time (/usr/bin/time); uses hyperfine when it is installed. The big listing
# needs about 800 MB in $TMPDIR; RADVIEW_BENCH_BIG=0 leaves it out.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
radview=$(readlink -f "${1:-$here/../build/radview}")
make_listing=$(readlink -f "${2:-$(dirname "$radview")/bench/radview_make_listing}")
for tool in "$radview" "$make_listing"; do
  [ -x "$tool" ] || { echo "not found: $tool" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/radview-bench.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server, so that the window is real but shows on no one's screen.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

cd "$work"
"$make_listing" 5 >G5.OUT 2>/dev/null
"$make_listing" 2 >G2.OUT 2>/dev/null
"$make_listing" 1 >G1.OUT 2>/dev/null
# The same text with the table's heading spelled otherwise: the viewer finds no table.
sed 's/- - - RADIATION PATTERNS - - -/- - - RADIATION PATTERNS - -/' G5.OUT >NOTABLE.OUT
# A table of six records: start, window and end, with next to nothing to draw.
"$make_listing" 180 >TINY.OUT 2>/dev/null

# One run: the answers, CR-terminated as typed, then the end of standard input.
run_line() { # name theta-count kind
  printf "printf '%%s\\\\r%%s\\\\r%%s\\\\r' %s %s %s | %q >/dev/null" "$1" "$2" "$3" "$radview"
}

echo "== Start to first picture and end"
echo "(NOTABLE: no table, no window; TINY: six records, a window; the difference of a grid's"
echo "run to TINY's is the time from the answers to its first picture, beyond the window's own)"
commands=(
  "$(run_line NOTABLE 37 2)" "$(run_line TINY 2 1)" "$(run_line TINY 2 2)"
  "$(run_line G5 37 1)" "$(run_line G5 37 2)"
  "$(run_line G2 91 1)" "$(run_line G2 91 2)"
  "$(run_line G1 181 1)" "$(run_line G1 181 2)"
  "$(run_line G5 32767 1)"
)
if command -v hyperfine >/dev/null; then
  hyperfine --shell=bash --warmup 2 --runs "${RADVIEW_BENCH_RUNS:-20}" \
    --export-json "$work/times.json" "${commands[@]}" >/dev/null
  python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    answers = r["command"].split("'")[2].split("|")[0].strip()
    print(f"median {r['median'] * 1000:7.1f} ms  (min {r['min'] * 1000:6.1f}, max {r['max'] * 1000:6.1f})  answers {answers}")
PY
else
  for c in "${commands[@]}"; do
    start=$(date +%s.%N)
    for _ in $(seq 10); do bash -c "$c"; done
    end=$(date +%s.%N)
    echo "$(echo "($end - $start) * 100" | bc) ms (mean of 10): $c"
  done
fi

max_rss_kb() { # command ... ; prints the maximum resident set size in kB
  /usr/bin/time -f '%M' -o "$work/rss" bash -c "$1" >/dev/null 2>&1
  cat "$work/rss"
}

echo
echo "== Peak memory (maximum resident set size, kB)"
rss5=$(max_rss_kb "$(run_line G5 37 2)")
rss1=$(max_rss_kb "$(run_line G1 181 2)")
echo "5 degrees, vertical:  $rss5"
echo "1 degree, vertical:   $rss1"
if [ "${RADVIEW_BENCH_BIG:-1}" != 0 ]; then
  "$make_listing" 0.1 >G01.OUT 2>"$work/g01.txt"
  echo "0.1 degree listing:   $(cat "$work/g01.txt")"
  rss01=$(max_rss_kb "$(run_line G01 1801 2)")
  echo "0.1 degree, vertical: $rss01 (difference to 5 degrees: $((rss01 - rss5)) kB)"
  rm -f G01.OUT
fi

echo
echo "== Processor time of a ten-second key wait (user + system seconds, elapsed seconds)"
cpu() { # seconds-of-wait
  /usr/bin/time -f '%U %S %e' -o "$work/cpu" bash -c \
    "(printf 'G5\\r37\\r2\\r'; sleep $1) | $(printf %q "$radview") >/dev/null" 2>/dev/null
  read -r user system elapsed <"$work/cpu"
  echo "wait ${1}s: user $user, system $system, elapsed $elapsed"
}
cpu 0
cpu 10
