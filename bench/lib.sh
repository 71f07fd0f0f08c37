# What the whole-process benchmark scripts share: the programs they time, a scratch folder
# removed at the end, the wall time of one run and the median of a list of times.
# Sourced by a script after `set -euo pipefail`.

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Sets radview and make_listing from the script's first two arguments, the build's own by
# default, and checks that both can run.
bench_programs() {
  radview=$(readlink -f "${1:-$bench_here/../build/radview}")
  make_listing=$(readlink -f "${2:-$(dirname "$radview")/bench/radview_make_listing}")
  bench_require "$radview" "$make_listing"
}

# Ends the script with status 2 when a program given cannot run.
bench_require() {
  local tool
  for tool in "$@"; do
    [ -x "$tool" ] || { echo "not found: $tool" >&2; exit 2; }
  done
}

# Makes a scratch folder named after `$1`, removed when the script ends, and goes into it.
bench_scratch() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/radview-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# Prints the wall time of one run of the command, with no display, in microseconds.
time_once() {
  local start end
  start=$(date +%s%N)
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# Prints the median of the numbers on standard input, one a line.
median() { sort -n | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
