# The user break in a real terminal: Ctrl-C after "AB" in the first question leaves
# "AB*Break*" on the answer's row and "Hit any key to return to system" on the next; keys
# typed before the key wait are thrown away; one key ends it with exit code 0 and the
# terminal's settings as they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "its console takes Ctrl-C for itself rather than as a key"
need tmux

mkdir -p "$WORK/run"
run_in_pane "$WORK/run"
wait_for_text "Archivo de entrada:" || e2e_finish
type_text AB
press C-c z
wait_for_text "Hit any key to return to system" || e2e_finish
expect_row 1 "Archivo de entrada:AB*Break*"
expect_row 2 "Hit any key to return to system"
expect_row 3 ""
sleep 1
running && pass "the key typed behind Ctrl-C does not end the wait" ||
  fail "the program ended on a key typed before the key wait"
press Space
wait_for_exit 5 || e2e_finish
expect_clean_exit "break"
expect_row 1 "Archivo de entrada:AB*Break*"
expect_row 2 "Hit any key to return to system"
expect_equal "$(tm display-message -p -t e2e '#{cursor_y}')" 2 "cursor on row 3 afterwards"

# Ctrl-C in a numeric question, after a rejected answer: the same end.
run_in_pane "$WORK/run"
wait_for_text "Archivo de entrada:" || e2e_finish
type_text X
press Enter
wait_for_text "computados:?" || e2e_finish
type_text 12
press C-c
wait_for_text "Hit any key to return to system" || e2e_finish
expect_row 2 "Cantidad de valores de Theta computados:? 12*Break*"
expect_row 3 "Hit any key to return to system"
# After the pause: keys typed during it are thrown away.
sleep 1
press Enter
wait_for_exit 5 || e2e_finish
expect_clean_exit "break in a numeric answer"
e2e_finish
