#!/usr/bin/env bash
# Whole-process timings of a drag in the window, measured from outside (radview_window_latency):
# radview shows a generated listing in a private Xvfb, started from a tmux pane as a user
# would, and the pointer is dragged with the left button held.
#   steps: each one-pixel drag step timed from the motion to the window's change (the next
#          picture drawn and presented), with the window quiet between steps
#   flood: 1000 one-pixel motions sent evenly over one second, then the time from the last one
#          to the window's last change, the number of pictures drawn, and the view the status
#          line gives afterwards, checked against the whole displacement
# on the 1° listing (181 × 361 records) and the 5° listing (37 × 73).
#
# Usage: bench/drag.sh [path-of-radview [path-of-radview_make_listing [path-of-radview_window_latency]]]
# RADVIEW_BENCH_STEPS: drag steps timed (200 by default). RADVIEW_BENCH_CPUS: the processors of
# radview, as taskset takes them (4,5 by default); Xvfb and the timing tool get
# RADVIEW_BENCH_X_CPUS (6,7 by default).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
radview=$(readlink -f "${1:-$here/../build/radview}")
make_listing=$(readlink -f "${2:-$(dirname "$radview")/bench/radview_make_listing}")
latency=$(readlink -f "${3:-$(dirname "$radview")/bench/radview_window_latency}")
for tool in "$radview" "$make_listing" "$latency"; do
  [ -x "$tool" ] || { echo "not found: $tool" >&2; exit 2; }
done
for command in Xvfb tmux xdotool taskset; do
  command -v "$command" >/dev/null || { echo "$command is not installed" >&2; exit 2; }
done
steps=${RADVIEW_BENCH_STEPS:-200}
cpus=${RADVIEW_BENCH_CPUS:-4,5}
xcpus=${RADVIEW_BENCH_X_CPUS:-6,7}

work=$(mktemp -d "${TMPDIR:-/tmp}/radview-drag.XXXXXX")
xvfb=""
socket=""
cleanup() {
  local socket
  for socket in "$work"/tmux-*; do tmux -S "$socket" kill-server >/dev/null 2>&1 || true; done
  [ -n "$xvfb" ] && kill "$xvfb" >/dev/null 2>&1 && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
"$make_listing" 1 >g1.out 2>/dev/null
"$make_listing" 5 >g5.out 2>/dev/null

taskset -c "$xcpus" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display \
  >xvfb.log 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s display ] && break
  sleep 0.1
done
[ -s display ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <display)"

status_line() { tmux -S "$socket" capture-pane -p -t drag | head -1; }

# The view the status line gives: "AZIMUTH THETA".
view_of() { status_line | sed -n 's/.*azimuth \([0-9.]*\)  theta \([0-9.]*\).*/\1 \2/p'; }

run_listing() { # label listing
  local label=$1 listing=$2
  # A tmux server of its own for each run; the one before is ended with its radview, and its
  # window is gone before the next one is looked for.
  if [ -n "$socket" ]; then
    tmux -S "$socket" kill-server >/dev/null 2>&1
    for _ in $(seq 50); do
      xdotool search --onlyvisible --name radview >/dev/null 2>&1 || break
      sleep 0.1
    done
  fi
  socket="$work/tmux-$label"
  tmux -S "$socket" new-session -d -x 150 -y 5 -s drag \
    "taskset -c $cpus $radview $listing; sleep 100000"
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name radview 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "$label: no window" >&2; return 1; }
  sleep 0.5
  echo "== $label"
  taskset -c "$xcpus" "$latency" "$id" steps "$steps" >"steps-$label.txt" 2>"steps-$label.log" ||
    true
  sed 's/^/  drag steps: /' "steps-$label.log"
  local before after
  before=$(view_of)
  taskset -c "$xcpus" "$latency" "$id" flood 1000 1000 >"flood-$label.txt" 2>/dev/null
  sleep 0.3
  after=$(view_of)
  sed 's/^/  1000 motions in 1 s: /' "flood-$label.txt" | grep -v displacement
  # The displacement, at 0.5° a pixel: rightwards lowers the azimuth, downwards lowers theta.
  read -r dx dy < <(sed -n 's/^displacement: //p' "flood-$label.txt")
  read -r a0 t0 <<<"$before"
  local expected
  expected=$(awk -v a="$a0" -v t="$t0" -v dx="$dx" -v dy="$dy" 'BEGIN {
    a = a - dx / 2; while (a < 0) a += 360; while (a >= 360) a -= 360
    t = t - dy / 2; if (t < 0) t = 0; if (t > 180) t = 180
    printf "%g %g", a, t }')
  if [ "$after" = "$expected" ]; then
    echo "  final view: azimuth and theta $after, as the displacement says"
  else
    echo "  final view: $after, but the displacement says $expected" >&2
  fi
}

echo "radview $("$radview" --version | cut -d' ' -f2); radview on processors $cpus, Xvfb and the timer on $xcpus"
run_listing 1deg g1.out
run_listing 5deg g5.out
