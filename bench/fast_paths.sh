#!/usr/bin/env bash
# What each of the dialogue's fast paths is worth, as a whole process: builds of this checkout
# with one fast path left out each (-DRADVIEW_FAST_PATH_OFF=NAME) beside the full one, measured
# in interleaved rounds (each round takes every build once, in an order that turns round by
# round) on the same processors:
#   key    the dialogue's key-to-picture on the 1° listing (181 × 361 records): radview answered
#          in a tmux pane as a user would, then the left arrow pressed in its window through
#          XTEST, each press timed to the window's change through DAMAGE (radview_window_latency
#          keys), drawing and presenting included; the round's figure is the median of its presses
#   summary  --summary of a 20-table sweep of the 1° grid (about 160 MB), the median of three
#          runs, as throughput
#   above  the in-process horizontal picture of the 1° listing (viewer_bench's
#          BM_HorizontalPicture/1), for reference
# Then for each build and measure the median over the rounds and its interquartile range, and
# the cost of leaving the fast path out: the ratio of its median to the full build's. A fast
# path earns its place when leaving it out costs 5 % or more of the key-to-picture or of the
# summary's throughput, and its median lies outside the full build's interquartile range.
#
# Usage: bench/fast_paths.sh [FAST_PATH...]   (default: every one that has a switch)
#        bench/fast_paths.sh --compare BUILD_DIR...
# The second form measures builds made elsewhere (an earlier commit's, say) in the same rounds,
# each named after its folder and measured against the first; every one needs radview and
# bench/viewer_bench, and the first also bench/radview_make_listing and
# bench/radview_window_latency.
# RADVIEW_BENCH_ROUNDS rounds (11), RADVIEW_BENCH_KEYS presses a round (60),
# RADVIEW_BENCH_CPUS the processors of radview, Xvfb and the timer (2,3),
# RADVIEW_FAST_PATH_BUILDS where the builds go ($TMPDIR/radview-fast-paths; kept, and built
# again only when this checkout changed).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/.." && pwd)
rounds=${RADVIEW_BENCH_ROUNDS:-11}
keys=${RADVIEW_BENCH_KEYS:-60}
cpus=${RADVIEW_BENCH_CPUS:-2,3}
builds=${RADVIEW_FAST_PATH_BUILDS:-${TMPDIR:-/tmp}/radview-fast-paths}
for command in cmake Xvfb tmux xdotool taskset python3; do
  command -v "$command" >/dev/null || { echo "$command is not installed" >&2; exit 2; }
done

# The builds measured, by name: directories of their own beside each other.
declare -A build_of
variants=()
mkdir -p "$builds"
if [ "${1:-}" = --compare ]; then
  shift
  for dir in "$@"; do
    name=$(basename "$dir")
    variants+=("$name")
    build_of[$name]=$(readlink -f "$dir")
  done
else
  # "all" has every fast path, the others leave out the one they name.
  read -r -a variants <<<"all ${*:-layout_cache projection_memo trailing_pen sse2_rounding}"
  for variant in "${variants[@]}"; do
    off=$([ "$variant" = all ] && echo "" || echo "$variant")
    cmake -S "$source_dir" -B "$builds/$variant" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DRADVIEW_TESTS=OFF -DRADVIEW_FAST_PATH_OFF="$off" >"$builds/$variant.configure.log" 2>&1 ||
      { echo "configuring $variant failed: $builds/$variant.configure.log" >&2; exit 1; }
    cmake --build "$builds/$variant" -j"${RADVIEW_BUILD_JOBS:-8}" --target radview viewer_bench \
      radview_make_listing radview_window_latency >"$builds/$variant.build.log" 2>&1 ||
      { echo "building $variant failed: $builds/$variant.build.log" >&2; exit 1; }
    build_of[$variant]="$builds/$variant"
  done
fi
[ "${#variants[@]}" -ge 2 ] || { echo "nothing to compare" >&2; exit 2; }
tools=${build_of[${variants[0]}]}

work=$(mktemp -d "${TMPDIR:-/tmp}/radview-fast-paths.XXXXXX")
xvfb=""
cleanup() {
  tmux -S "$work/tmux" kill-server >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" >/dev/null 2>&1 && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
"$tools/bench/radview_make_listing" 1 >G1.OUT 2>/dev/null
"$tools/bench/radview_make_listing" 1 sweep=20 >S20.OUT 2>/dev/null
sweep_bytes=$(stat -c %s S20.OUT)

taskset -c "$cpus" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display \
  >xvfb.log 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s display ] && break
  sleep 0.1
done
[ -s display ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <display)"

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The dialogue in a tmux pane on the 1° listing, its answers typed once it asks; the window's
# id, or nothing when no window came.
start_dialogue() { # radview
  local id=""
  tmux -S "$work/tmux" new-session -d -x 100 -y 10 -s keys "taskset -c $cpus $1; sleep 100000"
  tmux -S "$work/tmux" set -s escape-time 0
  for _ in $(seq 100); do
    tmux -S "$work/tmux" capture-pane -p -t keys | grep -q Archivo && break
    sleep 0.05
  done
  tmux -S "$work/tmux" send-keys -t keys G1 Enter 181 Enter 2 Enter
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name radview 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

stop_dialogue() {
  tmux -S "$work/tmux" kill-server >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name radview >/dev/null 2>&1 || break
    sleep 0.1
  done
}

key_to_picture() { # build; prints the median of the presses in ms
  local id="" attempt
  for attempt in 1 2 3; do
    id=$(start_dialogue "$1/radview")
    [ -n "$id" ] && break
    echo "no window of $1/radview (attempt $attempt):" >&2
    tmux -S "$work/tmux" capture-pane -p -t keys >&2 || true
    stop_dialogue
  done
  [ -n "$id" ] || { echo "giving up on $1" >&2; return 1; }
  sleep 0.3
  taskset -c "$cpus" "$tools/bench/radview_window_latency" "$id" keys "$keys" 2>/dev/null | median
  stop_dialogue
}

summary_throughput() { # build; prints MB/s, of the median of three runs
  local times=() start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    taskset -c "$cpus" "$1/radview" --summary S20.OUT >/dev/null
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | median | awk -v bytes="$sweep_bytes" '{ printf "%.1f\n", bytes / ($1 / 1000) }'
}

horizontal_picture() { # build; prints the median of three repetitions in ms
  taskset -c "$cpus" "$1/bench/viewer_bench" --benchmark_filter='BM_HorizontalPicture/1/' \
    --benchmark_repetitions=3 --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { scale = $5 == "us" ? 1e-3 : $5 == "ns" ? 1e-6 : 1; printf "%.3f\n", $3 * scale }'
}

echo "radview on processors $cpus; $rounds rounds; $keys key presses a round; sweep of $sweep_bytes bytes"
# Kept beside the builds as the rounds go.
results="$builds/results.txt"
: >"$results"
for round in $(seq "$rounds"); do
  count=${#variants[@]}
  for k in $(seq 0 $((count - 1))); do
    variant=${variants[$(((k + round) % count))]}
    build=${build_of[$variant]}
    printf '%s %s key %s\n' "$round" "$variant" "$(key_to_picture "$build")" >>"$results"
    printf '%s %s summary %s\n' "$round" "$variant" "$(summary_throughput "$build")" >>"$results"
    printf '%s %s above %s\n' "$round" "$variant" "$(horizontal_picture "$build")" >>"$results"
  done
  echo "round $round done" >&2
done
python3 - "$results" "${variants[0]}" <<'PY'
import statistics, sys
# A measurement that failed leaves its line without a value.
rows = [fields for fields in (line.split() for line in open(sys.argv[1])) if len(fields) == 4]
values, byRound = {}, {}
for round_, variant, measure, value in rows:
    values.setdefault((variant, measure), []).append(float(value))
    byRound[(round_, variant, measure)] = float(value)
variants = list(dict.fromkeys(r[1] for r in rows))
# Measured against the first build named on the command line: "all", or the first compared.
reference = sys.argv[2]
units = {"key": "ms", "summary": "MB/s", "above": "ms"}
def quartiles(v):
    if len(v) < 2:
        return v[0], v[0], v[0]
    q = statistics.quantiles(v, n=4, method="inclusive")
    return q[0], statistics.median(v), q[2]
print(f"{'build':16} {'measure':8} {'median':>9} {'IQR':>19}  cost")
for measure in ("key", "summary", "above"):
    q1a, ma, q3a = quartiles(values[(reference, measure)])
    for variant in variants:
        q1, m, q3 = quartiles(values[(variant, measure)])
        # The cost of leaving it out: slower key-to-picture, lower throughput.
        cost = (m / ma - 1) if measure != "summary" else (ma / m - 1)
        inside = q1a <= m <= q3a
        note = "" if variant == reference else f"{cost:+6.1%}{' (inside the IQR)' if inside else ''}"
        print(f"{variant:16} {measure:8} {m:9.3f} {q1:9.3f}-{q3:<9.3f} {units[measure]:5} {note}")
# The same cost round by round: each build against the reference in the same round.
print()
print(f"{'build':16} {'measure':8} {'cost, median of the rounds':>27} {'IQR':>17}")
rounds = sorted({r[0] for r in rows}, key=int)
for measure in ("key", "summary", "above"):
    for variant in variants:
        if variant == reference:
            continue
        costs = []
        for r in rounds:
            a, b = byRound.get((r, reference, measure)), byRound.get((r, variant, measure))
            if a and b:
                costs.append((b / a if measure != "summary" else a / b) - 1)
        if costs:
            q1, m, q3 = quartiles(costs)
            print(f"{variant:16} {measure:8} {m:+27.1%} {q1:+8.1%} to {q3:+.1%}")
PY
