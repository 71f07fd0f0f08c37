# The picture in a real window under Xvfb, read back pixel for pixel against the picture that
# the same answers and keys give in process: a nec2c listing in the vertical projection, turned
# by arrows sent to the window (and one from the terminal), an Up arrow that redraws without
# turning, a letter that ends it; the horizontal projection, which any key ends; the real
# listing of the classic engine. Each run ends with exit code 0, the window closed, the
# terminal cleared and its settings as they were, and the listing untouched.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux /usr/bin/import /usr/bin/compare /usr/bin/identify
tool="$BUILD_DIR/radview_expected_picture"
[ -x "$tool" ] || skip "no $tool (it is built with the tests)"
start_x

dir="$WORK/run"
make_listing "$dir" DIPOLE.OUT
stamp=$(stat -c '%Y %s' "$dir/DIPOLE.OUT")

# The picture the viewer shows in process after ANSWERS and KEYS, into $WORK/NAME.png.
expected() {
  local name=$1 answers=$2 keys=${3:-}
  "$tool" "$dir" "$WORK/$name.png" "$answers" "$keys" 2>"$WORK/$name.log" ||
    fail "the in-process viewer did not give the picture $name: $(cat "$WORK/$name.log")"
}

answer_in_pane() {
  local name=$1 count=$2 kind=$3
  wait_for_text "Archivo de entrada:" || return 1
  type_text "$name"
  press Enter
  wait_for_text "computados:?" || return 1
  type_text "$count"
  press Enter
  wait_for_text "Vertical:?" || return 1
  type_text "$kind"
  press Enter
}

ended_cleanly() {
  local what=$1
  wait_for_exit 5 || return
  expect_clean_exit "$what"
  expect_window_gone "$what"
  expect_equal "$(pane_text | tr -d '[:space:]')" "" "$what: the terminal is cleared"
}

# --- vertical projection, turned ------------------------------------------------------------
vertical=$'dipole\r'"$NEC_THETA_COUNT"$'\r2\r'
run_in_pane "$dir"
if answer_in_pane dipole "$NEC_THETA_COUNT" 2 && [ -n "$(window_id 15)" ]; then
  pass "the window opens"
  expected v0 "$vertical"
  expect_window_shows "$WORK/v0.png" "vertical view from phi 0"

  window_key Left
  expected v1 "$vertical" "<left>"
  expect_window_shows "$WORK/v1.png" "one left arrow turns the view by 5 degrees"
  cmp -s "$WORK/v0.png" "$WORK/v1.png" && fail "the turned picture equals the first one"

  window_key Left Left Right
  expected v2 "$vertical" "<left><left><left><right>"
  expect_window_shows "$WORK/v2.png" "two more left arrows and a right one"

  window_key Up
  expected v3 "$vertical" "<left><left><left><right><up>"
  expect_window_shows "$WORK/v3.png" "an up arrow redraws without turning"
  [ "$(picture_difference "$WORK/v2.png" "$WORK/v3.png")" = 0 ] &&
    pass "the up arrow leaves the view as it was" || fail "the up arrow changed the view"

  # Keys typed on the terminal turn the view as well.
  press Right Right Right
  expected v4 "$vertical" "<left><left><left><right><up><right><right><right>"
  expect_window_shows "$WORK/v4.png" "right arrows from the terminal, through 0 to 355"

  window_key q
  ended_cleanly "a letter ends the vertical view"
else
  fail "no window for the vertical view"
fi

# --- horizontal projection: any key, an arrow too, ends it ----------------------------------
horizontal=$'dipole\r'"$NEC_THETA_COUNT"$'\r1\r'
run_in_pane "$dir"
if answer_in_pane dipole "$NEC_THETA_COUNT" 1 && [ -n "$(window_id 15)" ]; then
  expected h0 "$horizontal"
  expect_window_shows "$WORK/h0.png" "horizontal view"
  window_key Left
  ended_cleanly "an arrow ends the horizontal view"
else
  fail "no window for the horizontal view"
fi

# --- the window closed by its close button, or destroyed from outside: a normal end ---------
closer="$SOURCE_DIR/tests/platform/window/close_window.py"
for how in button destroy; do
  [ "$how" = button ] && { [ -f "$closer" ] && command -v python3 >/dev/null || continue; }
  if [ "$how" = destroy ] && [ -n "${RADVIEW_RUNNER:-}" ]; then
    # wine keeps a program's window when the X server destroys it, and tells the program nothing.
    e2e_log "under ${RADVIEW_RUNNER##*/}: the window destroyed from outside is not tried (wine does not pass it on)"
    continue
  fi
  run_in_pane "$dir"
  if answer_in_pane dipole "$NEC_THETA_COUNT" 2 && id=$(window_id 15) && [ -n "$id" ]; then
    expected c0 "$vertical"
    expect_window_shows "$WORK/c0.png" "the picture before the window is closed ($how)"
    if [ "$how" = button ]; then
      python3 "$closer" "$id"
    else
      xdotool windowclose "$id"
    fi
    ended_cleanly "the window closed ($how)"
  else
    fail "no window to close ($how)"
  fi
done

# --- the real listing of the classic engine -------------------------------------------------
real="$SHARED_DIR/listings/dip-4n.4out"
if [ -f "$real" ]; then
  cp "$real" "$dir/DIP4N.OUT"
  run_in_pane "$dir"
  if answer_in_pane dip4n 37 2 && [ -n "$(window_id 15)" ]; then
    expected r0 $'dip4n\r37\r2\r'
    expect_window_shows "$WORK/r0.png" "the classic engine's listing, vertical"
    window_key Left
    expected r1 $'dip4n\r37\r2\r' "<left>"
    expect_window_shows "$WORK/r1.png" "the classic engine's listing turned"
    press x
    ended_cleanly "a letter from the terminal ends it"
  else
    fail "no window for the classic engine's listing"
  fi
  cmp -s "$real" "$dir/DIP4N.OUT" && pass "the real listing is untouched" ||
    fail "the real listing changed"
else
  e2e_log "no $real: the classic engine's listing is not viewed"
fi

expect_equal "$(stat -c '%Y %s' "$dir/DIPOLE.OUT")" "$stamp" "the listing is untouched"
extra=$(ls "$dir" | grep -vx -e DIPOLE.OUT -e DIP4N.OUT)
expect_equal "$extra" "" "nothing is written beside the listings"
e2e_finish
