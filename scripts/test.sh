#!/usr/bin/env bash
# Installs what is missing, builds radview with its tests and runs the whole suite:
#   1. the unit and end-to-end tests (under Xvfb when there is no display),
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. every fuzz target for a bounded time (RADVIEW_FUZZ_SECONDS, 60 by default),
#   4. the format check,
#   5. radview.exe for Windows, cross-built, with its tests under wine (scripts/test-windows.sh).
# Usage: scripts/test.sh [--quick|--windows|--no-windows]
#   --quick: step 1 only; --windows: steps 1 and 5; --no-windows: steps 1 to 4.
#   RADVIEW_JOBS: parallel jobs, nproc by default.
# Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
quick=0
windows=1
case ${1:-} in
  --quick) quick=1 windows=0 ;;
  --windows) quick=1 ;;
  --no-windows) windows=0 ;;
esac
jobs=${RADVIEW_JOBS:-$(nproc)}
failures=()

scripts/deps.sh test || exit 1

step() { printf '\n==== %s (%ds in)\n' "$*" "$SECONDS"; }
fail() { failures+=("$1"); echo "FAILED: $1"; }

# A display for the window tests, unless one is there already.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi

step "build and test"
if cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADVIEW_WERROR=ON >/dev/null &&
   cmake --build build-test -j"$jobs"; then
  ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600 || fail "tests"
else
  fail "build"
fi

if [ "$quick" = 0 ]; then
  step "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  if cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRADVIEW_SANITIZE=ON -DRADVIEW_BENCH=OFF \
       -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null &&
     cmake --build build-asan -j"$jobs"; then
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE e2e --timeout 900 || fail "sanitizer tests"
  else
    fail "sanitizer build"
  fi

  if [ -f fuzz/CMakeLists.txt ]; then
    step "fuzzing"
    seconds=${RADVIEW_FUZZ_SECONDS:-60}
    if cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADVIEW_FUZZ=ON -DRADVIEW_TESTS=OFF \
         -DRADVIEW_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null &&
       cmake --build build-fuzz -j"$jobs" --target fuzz_all; then
      for target in build-fuzz/fuzz/fuzz_*; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        corpus="build-fuzz/corpus/$name"
        mkdir -p "$corpus"
        echo "-- $name for ${seconds}s"
        if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
             -artifact_prefix="build-fuzz/$name-" "$corpus" "fuzz/corpus/${name#fuzz_}" \
             >"build-fuzz/$name.log" 2>&1; then
          tail -40 "build-fuzz/$name.log"
          fail "$name"
        else
          # Executions, coverage and the corpus at the end, and the time it ran.
          grep -E '^#[0-9]+[[:space:]]+DONE' "build-fuzz/$name.log" | tail -1 || true
          grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$name.log" || true
          echo "corpus: $(find "$corpus" -type f | wc -l) files, seeds: $(find "fuzz/corpus/${name#fuzz_}" -type f 2>/dev/null | wc -l)"
        fi
      done
    else
      fail "fuzz build"
    fi
  fi

  step "format check"
  sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null)
  if [ -n "$sources" ]; then
    # shellcheck disable=SC2086
    clang-format-14 --dry-run -Werror $sources || fail "format"
  fi
fi

if [ "$windows" = 1 ]; then
  # After the Linux suite, whose radview the Windows build's output is compared with.
  step "Windows: radview.exe cross-built, its tests under wine"
  scripts/test-windows.sh build-windows build-test || fail "windows"
fi

step "summary"
echo "took ${SECONDS}s"
if [ ${#failures[@]} -eq 0 ]; then
  echo "all passed"
  exit 0
fi
echo "failed: ${failures[*]}"
exit 1
