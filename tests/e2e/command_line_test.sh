# radview [OPTIONS] LISTING as a Unix command, the real binary on real files: --help and
# --version, usage errors and failures with their statuses and messages and nothing else on the
# terminal, the options read as getopt_long reads them, --list and --summary of a frequency
# sweep, pictures written with no display at all and never over the listing, hostile paths, and
# the window of a sweep under Xvfb: its title, its status line, Page Down to the second table,
# pixel for pixel the pictures --output writes, a drag with the mouse that turns the view, s
# that saves what the window shows without ever replacing a file, and a clean end.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux /usr/bin/identify /usr/bin/compare /usr/bin/convert

dir="$WORK/run"
mkdir -p "$dir"
cp "$SOURCE_DIR/examples/yagi5.out" "$SOURCE_DIR/examples/dipole.out" "$dir/"
cd "$dir" || exit 1

# One run with no display and no terminal: its status, its standard output and error.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$RADVIEW" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  echo $? >"$WORK/status"
}
# The same with the variables NAME=VALUE before the arguments set for radview alone (the shell
# keeps its own locale).
run_with() {
  local settings=()
  while [[ ${1:-} == [A-Z_]*=* ]]; do
    settings+=("$1")
    shift
  done
  env -u DISPLAY -u WAYLAND_DISPLAY "${settings[@]}" "$RADVIEW" "$@" </dev/null >"$WORK/out" \
    2>"$WORK/err"
  echo $? >"$WORK/status"
}
expect_run() { # what status stdout-grep stderr-exact
  local what=$1 status=$2 out=$3 err=$4
  expect_equal "$(cat "$WORK/status")" "$status" "$what: exit status"
  if [ -n "$out" ]; then
    grep -qF -- "$out" "$WORK/out" && pass "$what: standard output" ||
      fail "$what: standard output lacks \"$out\": $(head -3 "$WORK/out")"
  else
    [ ! -s "$WORK/out" ] && pass "$what: nothing on standard output" ||
      fail "$what: standard output holds $(head -3 "$WORK/out")"
  fi
  expect_equal "$(cat "$WORK/err")" "$err" "$what: standard error"
}

# --- help, version, usage errors ------------------------------------------------------------
run --help
expect_run "--help" 0 "--theta-count N" ""
run -h
expect_run "-h" 0 "--output FILE" ""
run --version
expect_run "--version" 0 "radview 0." ""
grep -qx 'radview [0-9][0-9.]*' "$WORK/out" && pass "the version is one line" ||
  fail "--version printed $(cat "$WORK/out")"

try="Try 'radview --help' for more information."
run --bogus yagi5.out
expect_run "an unknown option" 2 "" "radview: unknown option '--bogus'
$try"
run --theta-count
expect_run "a missing value" 2 "" "radview: --theta-count needs a value
$try"
run --theta-count 0 yagi5.out
expect_run "--theta-count 0" 2 "" "radview: --theta-count needs a count of at least 1, not '0'
$try"
run --table two yagi5.out
expect_run "a value that is no number" 2 "" "radview: --table needs a whole number, not 'two'
$try"

# The language: --lang, else the first of LC_ALL, LC_MESSAGES and LANG that is set and not
# empty; Spanish for "es...", English for any other value and the C locale.
while IFS='|' read -r all messages lang args err; do
  read -ra argv <<<"$args"
  run_with LC_ALL="$all" LC_MESSAGES="$messages" LANG="$lang" "${argv[@]}"
  expect_equal "$(head -1 "$WORK/err")" "$err" \
    "LC_ALL='$all' LC_MESSAGES='$messages' LANG='$lang' radview $args"
done <<'CASES'
||es_AR.UTF-8|--bogus yagi5.out|radview: opción desconocida '--bogus'
|es||--bogus yagi5.out|radview: opción desconocida '--bogus'
C|es|es_ES|--bogus yagi5.out|radview: unknown option '--bogus'
|en_GB|es|--bogus yagi5.out|radview: unknown option '--bogus'
es_MX||C|--table 9 yagi5.out|radview: yagi5.out: no hay tabla 9: el listado tiene 3 tablas de diagrama
||es|--lang en --bogus yagi5.out|radview: unknown option '--bogus'
CASES
run_with LC_ALL=es_ES.UTF-8 --bogus yagi5.out
expect_equal "$(tail -1 "$WORK/err")" "Pruebe 'radview --help' para más información." \
  "a usage error in Spanish points to --help in Spanish"
run_with LC_ALL=es_ES.UTF-8 --help
grep -q '^Uso: radview' "$WORK/out" && pass "--help in Spanish" || fail "--help is not in Spanish"
run_with LC_ALL=es_ES.UTF-8 --summary yagi5.out
cp "$WORK/out" "$WORK/summary-es"
run --summary yagi5.out
cmp -s "$WORK/out" "$WORK/summary-es" && grep -q ' 9\.81 ' "$WORK/out" &&
  pass "--summary in Spanish: the same bytes, numbers with a decimal point" ||
  fail "--summary differs in Spanish"

# Options read from left to right: a value is the next argument, the first request or error
# decides, prefixes name their option, and --table counts for every verb.
while IFS='|' read -r status args err; do
  read -ra argv <<<"$args"
  run "${argv[@]}"
  expect_equal "$(cat "$WORK/status")" "$status" "radview $args: exit status"
  [ -z "$err" ] || expect_equal "$(head -1 "$WORK/err")" "$err" "radview $args: the message"
done <<'CASES'
2|-o --help yagi5.out|radview: -o writes .png, .svg or .gif files, not '--help'
2|--bogus --help|radview: unknown option '--bogus'
0|--help --bogus|
2|--t 5 yagi5.out|radview: ambiguous option '--t': --theta-count, --tilt, --table or --terminal
2|--table 99999999999999999999 --list yagi5.out|radview: --table '99999999999999999999' is out of range (1 to 2147483647)
2|--theta-count 2147483648 --list yagi5.out|radview: --theta-count '2147483648' is out of range (1 to 2147483647)
0|--summ yagi5.out|
1|--table 7 --summary yagi5.out|radview: yagi5.out: no table 7: the listing has 3 pattern tables
1|--table 7 --list yagi5.out|radview: yagi5.out: no table 7: the listing has 3 pattern tables
0|--table 2 --li yagi5.out|
CASES
expect_equal "$(wc -l <"$WORK/out")" 2 "--table 2 --list: the header and table 2 alone"

# --- failures ---------------------------------------------------------------------------------
run nothere.out
expect_run "a missing file" 1 "" "radview: nothere.out: No such file or directory"
mkdir folder
run folder
expect_run "a directory" 1 "" "radview: folder: Is a directory"
if [ -z "${RADVIEW_RUNNER:-}" ]; then
  mkfifo pipe.out
  timeout 5 env -u DISPLAY "$RADVIEW" pipe.out </dev/null >"$WORK/out" 2>"$WORK/err"
  echo $? >"$WORK/status"
  expect_run "a FIFO, never waited on" 1 "" "radview: pipe.out: not a regular file"
else
  e2e_log "under ${RADVIEW_RUNNER##*/}: no FIFO as the listing (Windows has none)"
fi
run --table 0 yagi5.out
expect_run "--table 0" 1 "" "radview: yagi5.out: no table 0: the listing has 3 pattern tables"
run --table 4 -o x.png yagi5.out
expect_run "--table 4" 1 "" "radview: yagi5.out: no table 4: the listing has 3 pattern tables"
printf 'no pattern here\n' >empty.out
run empty.out
expect_run "a listing without a table" 1 "" "radview: empty.out: no radiation pattern table"
run -o /nonexistent/folder/x.png yagi5.out
expect_run "an output folder that is not there" 1 "" \
  "radview: /nonexistent/folder/x.png: No such file or directory"
run -o /proc/radview-e2e.png yagi5.out
[ "$(cat "$WORK/status")" = 1 ] && grep -q '^radview: /proc/radview-e2e.png: ' "$WORK/err" &&
  pass "an output folder that takes no files: status 1, reported" ||
  fail "an unwritable output folder gave $(cat "$WORK/status"): $(cat "$WORK/err")"
# An output that is the listing being read is refused before anything is drawn, by any path
# that leads to it, and the listing stays as it was.
cp yagi5.out l.png
cp yagi5.out l.svg
cp yagi5.out l.gif
ln -s l.png link.png
for pair in "l.png l.png" "l.png ./l.png" "l.png $dir/l.png" "l.png link.png" "link.png l.png" \
  "./l.png l.png" "l.svg l.svg" "l.gif l.gif"; do
  read -r listing output <<<"$pair"
  run -o "$output" "$listing"
  expect_run "-o $output $listing" 1 "" "radview: $output: is the listing being read"
  cmp -s "${listing#./}" yagi5.out && pass "-o $output $listing: the listing is untouched" ||
    fail "-o $output $listing: the listing was changed"
done
rm -f l.png l.svg l.gif link.png
[ -z "$(ls -A "$dir" | grep -v -e yagi5.out -e dipole.out -e folder -e pipe.out -e empty.out)" ] &&
  pass "no failure left a file behind" || fail "left behind: $(ls -A "$dir")"

# --- listing and figures of a sweep -------------------------------------------------------------
run --list yagi5.out
expect_run "--list" 0 "    2   14.1000  19x37           703      9.81  1156" ""
expect_equal "$(wc -l <"$WORK/out")" 4 "--list: a header and one line per table"
run --summary --json yagi5.out
expect_run "--summary --json" 0 '{"table":3,"frequency_mhz":14.2,' ""

# --- pictures written as files, with no display at all --------------------------------------
run -o side.png --table 2 yagi5.out
expect_run "a PNG" 0 "" ""
expect_equal "$(/usr/bin/identify -format '%w %h %[png:IHDR.bit-depth-orig] %[png:IHDR.color-type-orig]' side.png 2>/dev/null)" \
  "640 480 8 3" "the PNG is 640 x 480, 8-bit indexed"
run -o big.png --scale 3 yagi5.out
expect_equal "$(/usr/bin/identify -format '%w %h' big.png 2>/dev/null)" "1920 1440" "--scale 3"
run -o turn.gif dipole.out
expect_run "a GIF" 0 "" ""
expect_equal "$(/usr/bin/identify turn.gif 2>/dev/null | wc -l)" 72 "the GIF has 72 frames"
run -o side.svg yagi5.out
expect_run "an SVG" 0 "" ""
grep -q '^<svg ' side.svg && pass "the SVG is an SVG document" || fail "side.svg: $(head -2 side.svg)"
run -o narrow.png --theta-count 40000 dipole.out
expect_run "--theta-count 40000" 0 "" \
  "radview: dipole.out: table 1: its 2701 records are not whole phi groups of 40000 theta values; drawn as they are"
run -o cut.png --cut elevation yagi5.out
expect_run "a polar cut" 0 "" ""

# Memory that runs out while a picture is encoded (a GIF at scale 8 holds frames of 20 MB) is a
# failure said as one, not an abort; the same limit leaves room for a PNG.
if [ -z "${RADVIEW_RUNNER:-}" ]; then
  (ulimit -v 40000 && run -o small.png dipole.out)
  expect_run "a PNG within 40 MB" 0 "" ""
  (ulimit -v 40000 && run -o huge.gif --scale 8 dipole.out)
  expect_run "memory running out" 1 "" "radview: out of memory"
  [ ! -e huge.gif ] && pass "memory running out leaves no file" || fail "huge.gif was left"
else
  e2e_log "under ${RADVIEW_RUNNER##*/}: no memory limit (wine reserves its address space at start)"
fi

# --- RADVIEW_GRAPHICS: a value that names nothing, and the options that take its place -------
RADVIEW_GRAPHICS=bogus run yagi5.out
expect_run "RADVIEW_GRAPHICS=bogus" 2 "" "radview: RADVIEW_GRAPHICS names no way to show pictures (window, terminal, kitty or sixel)
Try 'radview --help' for more information."
RADVIEW_GRAPHICS=bogus run --window yagi5.out
expect_run "RADVIEW_GRAPHICS=bogus with --window" 1 "" "radview: no window system"
RADVIEW_GRAPHICS=bogus run -o bogus.png yagi5.out
expect_run "RADVIEW_GRAPHICS=bogus with --output" 0 "" ""

# --- the terminal is left as it was by a failure --------------------------------------------
RUN_ARGS=(--bogus yagi5.out)
RUN_BEFORE="before the run"
run_in_pane "$dir"
wait_for_exit 5 && {
  expect_equal "$(cat "$PANE/rc")" 2 "a usage error in a terminal: status 2"
  cmp -s "$PANE/stty.before" "$PANE/stty.after" && pass "a usage error leaves the terminal's settings" ||
    fail "a usage error changed the terminal's settings"
  expect_pane_has "before the run" "the text from before the run"
  expect_pane_has "radview: unknown option '--bogus'" "the message"
}

# --- the window of a sweep ----------------------------------------------------------------------
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  for k in 1 2; do
    run -o "table$k.png" --table "$k" yagi5.out
    # The window shows the picture as 24-bit RGB; so must the file it is compared with.
    /usr/bin/convert "table$k.png" "PNG24:$WORK/expected$k.png"
    rm -f "table$k.png"
  done
  start_x
  RUN_ARGS=(yagi5.out)
  RUN_BEFORE="the shell's own line"
  run_in_pane "$dir"
  if id=$(window_id 15) && [ -n "$id" ]; then
    pass "radview LISTING opens the window"
    expect_window_shows "$WORK/expected1.png" "the first table, as --output draws it"
    title=$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)
    expect_equal "$title" '_NET_WM_NAME(UTF8_STRING) = "radview — yagi5.out — 1/3, 14.000 MHz"' \
      "the title names the file, the table and its frequency"
    wait_for_text "yagi5.out  table 1/3  14.000 MHz"
    window_key Next
    expect_window_shows "$WORK/expected2.png" "Page Down: the second table"
    wait_for_text "table 2/3  14.100 MHz"
    expect_equal "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" \
      '_NET_WM_NAME(UTF8_STRING) = "radview — yagi5.out — 2/3, 14.100 MHz"' "the title follows"
    window_key q
    wait_for_exit 5 && expect_clean_exit "q ends the window"
    expect_window_gone "q"
    expect_pane_has "the shell's own line" "the terminal's earlier text, kept"
    expect_pane_lacks "table 2/3" "the status line after the end"
  else
    fail "radview LISTING opened no window; the pane shows: $(pane_text | tr -s ' \n' ' ' | head -c 300)"
  fi

  # Started with no terminal at all, as from a launcher: the window waits for its own keys.
  "$RADVIEW" dipole.out </dev/null >"$WORK/launched.out" 2>&1 &
  launched=$!
  E2E_PIDS+=("$launched")
  if id=$(window_id 15) && [ -n "$id" ]; then
    sleep 1
    kill -0 "$launched" 2>/dev/null && pass "without a terminal the window stays" ||
      fail "without a terminal the window closed at once"
    window_key q
    wait "$launched"
    expect_equal "$?" 0 "without a terminal, q in the window ends it with 0"
  else
    fail "radview LISTING with no terminal opened no window"
  fi

  # A drag turns the side view, and s saves what the window shows.
  RUN_ARGS=(--table 2 yagi5.out)
  RUN_BEFORE=""
  run_in_pane "$dir"
  if id=$(window_id 15) && [ -n "$id" ]; then
    expect_window_shows "$WORK/expected2.png" "the side view before the drag"
    xdotool mousemove --window "$id" 200 300 mousedown 1 mousemove --window "$id" 220 290 \
      mousemove --window "$id" 240 280 mouseup 1
    # 40 pixels right and 20 up: the azimuth 20 lower, theta 10 higher.
    wait_for_text "azimuth 340.0  theta 100.0" &&
      pass "the drag turned and tilted the viewpoint"
    window_shot "$WORK/dragged.png"
    [ "$(picture_difference "$WORK/dragged.png" "$WORK/expected2.png")" != 0 ] &&
      pass "the window shows another picture" || fail "the drag left the picture as it was"
    window_key s
    wait_for_text "saved yagi5-t2-340-100.png" && pass "s says what it saved"
    if [ -f yagi5-t2-340-100.png ]; then
      expect_equal "$(/usr/bin/identify -format '%w %h' yagi5-t2-340-100.png 2>/dev/null)" \
        "640 480" "the snapshot is the picture's size"
      /usr/bin/convert yagi5-t2-340-100.png "PNG24:$WORK/snapshot.png"
      expect_window_shows "$WORK/snapshot.png" "the snapshot is the window's picture"
    else
      fail "s wrote no yagi5-t2-340-100.png: $(ls)"
    fi
    window_key Home
    expect_window_shows "$WORK/expected2.png" "Home: back to the side view"
    # Each table's snapshot has a name of its own, and the same view saved again a new one.
    window_key s
    wait_for_text "saved yagi5-t2-0-90.png" && pass "s in table 2"
    window_key Prior
    window_key s
    wait_for_text "saved yagi5-t1-0-90.png" && pass "s in table 1, after Page Up"
    window_key Next
    window_key s
    wait_for_text "saved yagi5-t2-0-90-1.png" && pass "s again in table 2: a new file"
    if [ -f yagi5-t1-0-90.png ] && [ -f yagi5-t2-0-90.png ] && [ -f yagi5-t2-0-90-1.png ]; then
      ! cmp -s yagi5-t1-0-90.png yagi5-t2-0-90.png && cmp -s yagi5-t2-0-90.png yagi5-t2-0-90-1.png &&
        pass "no snapshot replaced another" || fail "the snapshots are not the tables' pictures"
    else
      fail "snapshots missing: $(ls)"
    fi
    window_key q
    wait_for_exit 5 && expect_clean_exit "q after the drag"
  else
    fail "radview --table 2 LISTING opened no window"
  fi
else
  e2e_log "no Xvfb, xdotool or xprop: the window is not tried"
fi
e2e_finish
