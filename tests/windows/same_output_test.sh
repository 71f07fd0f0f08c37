# radview.exe under wine prints and writes the same bytes as the Linux build: every
# machine-readable output (--list, --summary, --summary --json, --help, --version, the usage
# errors and the failures, each with its exit status), and every file it writes (PNG, SVG, GIF,
# scaled, cuts), for a listing as nec2c's layout has it, the same with CR LF line ends, and the
# same under a name with non-ASCII letters; and the in-process dialogue's pictures, which the
# window tests compare the window with, are the same files.
# Usage: bash same_output_test.sh <radview.exe> <the Linux build's folder>   (RADVIEW_RUNNER: wine)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
reference=${2:-}
[ -n "$reference" ] || skip "no Linux build to compare with"
[ -x "$reference/radview" ] || skip "no radview in $reference"
[ -n "${RADVIEW_RUNNER:-}" ] || skip "runs the Windows build through RADVIEW_RUNNER"
e2e_init "$1"
linux=$(readlink -f "$reference/radview")

dir="$WORK/run"
mkdir -p "$dir/linux" "$dir/windows"
cd "$dir" || exit 1
cp "$SOURCE_DIR/examples/yagi5.out" yagi5.out
sed 's/$/\r/' yagi5.out >crlf.out
cp yagi5.out "antena_ñandú_Ω.out"
cp "$SOURCE_DIR/tests/cli/command_line/fixtures/azimuth_cut.out" cut.out
cp "$SOURCE_DIR/tests/viewer/sections/fixtures/dipole_sweep_rp.out" sweep.out
cp "$SOURCE_DIR/tests/viewer/sections/fixtures/two_sources.out" sources.out
mkdir folder

# Runs both with ARGS in their own folders; compares standard output, standard error, the exit
# status and every file written.
compare() {
  local what=$1 side
  shift
  for side in linux windows; do
    rm -rf "${side:?}"/*
    cp yagi5.out crlf.out "antena_ñandú_Ω.out" cut.out sweep.out sources.out "$side/"
    cp yagi5.out "$side/same.png"
    mkdir "$side/folder"
  done
  (cd linux && env -u DISPLAY "$linux" "$@" >../linux.out 2>../linux.err </dev/null; echo $? >../linux.status)
  (cd windows && env -u DISPLAY "$RADVIEW" "$@" >../windows.out 2>../windows.err </dev/null; echo $? >../windows.status)
  local same=1 file
  for file in out err status; do
    cmp -s "linux.$file" "windows.$file" || {
      same=0
      fail "$what: the standard ${file} differs"
      diff "linux.$file" "windows.$file" | head -5 >&2
    }
  done
  if ! diff -r linux windows >/dev/null; then
    same=0
    fail "$what: the files written differ: $(diff -rq linux windows | head -3)"
  fi
  [ "$same" = 1 ] && pass "$what: the same bytes (status $(cat linux.status))"
}

for listing in yagi5.out crlf.out "antena_ñandú_Ω.out"; do
  compare "--list $listing" --list "$listing"
  compare "--summary $listing" --summary "$listing"
  compare "--summary --json $listing" --summary --json "$listing"
  compare "--list --table 2 $listing" --list --table 2 "$listing"
  compare "--summary --json --gain horizontal $listing" --summary --json --gain horizontal "$listing"
  compare "--summary --cut elevation=90 $listing" --summary --cut elevation=90 "$listing"
  compare "--output PNG $listing" --output picture.png "$listing"
  compare "--output SVG $listing" --output picture.svg "$listing"
  compare "--output non-ASCII name $listing" --output "diagrama_ñ.png" "$listing"
done
compare "--output GIF" --output turning.gif yagi5.out
compare "--summary --csv --sources --z0 75" --summary --csv --sources --z0 75 sources.out
compare "--summary --json --sources" --summary --json --sources sources.out
compare "--list --csv" --list --csv sweep.out
compare "--chart --csv" --chart=gain,fb,fr,swr,r,x --csv sweep.out
compare "--chart PNG" --chart=gain,swr,r,x --output chart.png sweep.out
compare "--chart SVG" --chart --output chart.svg sweep.out
compare "--chart of one frequency" --chart --output chart.png sources.out
compare "--cut --csv" --cut elevation --csv cut.out
compare "--output PNG --scale 3 --horizontal" --output big.png --scale 3 --horizontal yagi5.out
compare "--output a cut" --output cut.png --cut azimuth cut.out
compare "--summary of a cut listing" --summary --json cut.out
compare "--help" --help
compare "--version" --version
compare "a usage error" --table x yagi5.out
compare "no listing" --list
compare "a listing that is not there" --list missing.out
compare "a folder as the listing" --summary folder
compare "a folder as the output" --output folder yagi5.out
compare "the listing as the output" --output same.png same.png
compare "an output in no folder" --output nowhere/picture.png yagi5.out

# The pictures the dialogue shows, as the window tests expect them.
tool_linux="$reference/radview_expected_picture"
if [ -x "$tool_linux" ] && [ -x "$BUILD_DIR/radview_expected_picture" ]; then
  cp yagi5.out YAGI5.OUT
  for answers in $'yagi5\r37\r2\r' $'yagi5\r37\r1\r'; do
    "$tool_linux" "$dir" "$WORK/expected-linux.png" "$answers" "<left><left>" 2>/dev/null
    "$BUILD_DIR/radview_expected_picture" "$dir" "$WORK/expected-windows.png" "$answers" "<left><left>" 2>/dev/null
    if [ -s "$WORK/expected-linux.png" ] && cmp -s "$WORK/expected-linux.png" "$WORK/expected-windows.png"; then
      pass "the dialogue's picture for ${answers//$'\r'/ }: the same PNG"
    else
      fail "the dialogue's picture for ${answers//$'\r'/ } differs"
    fi
  done
else
  e2e_log "no radview_expected_picture in both builds: the dialogue's pictures are not compared"
fi
e2e_finish
