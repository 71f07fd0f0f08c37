# The fatal report in a real terminal: a listing that is not there, and a base name typed with
# an extension. Below the last answer an empty row, the report, an empty row and "Hit any key
# to return to system"; keys typed before the key wait do not end it; one key does, the text
# stays, exit code 0 and the terminal as it was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux

address='[0-9A-F]\{4\}:[0-9A-F]\{4\}'

fatal_case() {
  local answer=$1 message=$2 row
  mkdir -p "$WORK/run"
  run_in_pane "$WORK/run"
  wait_for_text "Archivo de entrada:" || return
  type_text "$answer"
  press Enter
  wait_for_text "computados:?" || return
  type_text 19
  press Enter
  wait_for_text "Vertical:?" || return
  # A key typed right behind the last answer is still waiting when the report is written: the
  # pause throws it away, so it must not end the key wait.
  type_text 2
  press Enter x
  wait_for_text "Hit any key to return to system" || return

  expect_row 1 "Archivo de entrada:$answer"
  expect_row 2 "Cantidad de valores de Theta computados:? 19"
  expect_row 3 "Diagrama (1)-Horizontal (2)-Vertical:? 2"
  expect_row 4 ""
  row=$(pane_row 5)
  if grep -qx "$message in module RADVIEW  at address $address" <<<"$row"; then
    pass "report row: $row"
  else
    fail "report row is \"$row\""
  fi
  expect_row 6 ""
  expect_row 7 "Hit any key to return to system"

  sleep 1
  running && pass "$message: a key typed before the wait does not end it" ||
    fail "$message: the program ended on a key typed before the key wait"
  press q
  wait_for_exit 5 || return
  expect_clean_exit "$message"
  expect_row 7 "Hit any key to return to system"
  expect_row 5 "$row"
  # The key is not echoed, and the cursor has gone on to the next row.
  expect_row 8 ""
  expect_equal "$(tm display-message -p -t e2e '#{cursor_y}')" 7 "$message: cursor on row 8"
}

fatal_case nothere "File not found"
fatal_case dipole.out "Bad file name"
fatal_case abcdefghi "Bad file name"
e2e_finish
