# A run-time error while the pattern is drawn: an angle of 1E12 degrees in the table, whose
# sine cannot be taken ("Illegal function call"). The report stands on the terminal while the
# window still shows the plot; after a key the window is closed and the terminal cleared, exit
# code 0, the terminal's settings as they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux /usr/bin/import /usr/bin/convert
start_x

dir="$WORK/run"
make_listing "$dir" DIPOLE.OUT
set_data_item "$dir/DIPOLE.OUT" 3 1 1E12
grep -q '^ *1E12 ' "$dir/DIPOLE.OUT" || skip "could not plant the angle"

run_in_pane "$dir"
wait_for_text "Archivo de entrada:" || e2e_finish
type_text dipole
press Enter
type_text "$NEC_THETA_COUNT"
press Enter
type_text 2
press Enter
wait_for_text "Hit any key to return to system" || e2e_finish
grep -q "Illegal function call in module RADVIEW  at address [0-9A-F]\{4\}:[0-9A-F]\{4\}" \
  <<<"$(pane_text)" && pass "the report is on the terminal" || {
  fail "no report of the angle"
  pane_text | sed 's/^/  | /' >&2
}
[ -n "$(window_id 5)" ] && pass "the window still shows during the key wait" ||
  fail "the window is gone before the key"
# The frame was drawn before the error: grey (the outer circle) and green (the axes). The
# window is presented again once the key wait begins, after the pause.
colours=""
for _ in $(seq 40); do
  if window_shot "$WORK/plot.png"; then
    colours=$(/usr/bin/convert "$WORK/plot.png" -format %c histogram:info:- 2>/dev/null)
    grep -q '#AAAAAA' <<<"$colours" && grep -q '#00AA00' <<<"$colours" && break
  fi
  sleep 0.25
done
grep -q '#AAAAAA' <<<"$colours" && grep -q '#00AA00' <<<"$colours" &&
  pass "the window shows the plot" || fail "the window does not show the frame: $colours"
sleep 0.3
running && pass "the report waits for a key" || fail "the program did not wait for a key"
press q
wait_for_exit 5 || e2e_finish
expect_clean_exit "error while drawing"
expect_window_gone "after the key"
expect_equal "$(pane_text | tr -d '[:space:]')" "" "the terminal is cleared"
e2e_finish
