# Standard input and output that are not the terminal. Answers and keys come from standard
# input as bytes (line feeds ignored) and show on the terminal as if typed; the end of that
# input during an answer is "Input past end of file", while the picture is shown a normal
# end. The report goes to standard output, wherever that leads, with no key wait.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux setsid

dir="$WORK/run"
mkdir -p "$dir"
address='[0-9A-F]\{4\}:[0-9A-F]\{4\}'

# --- answers from a file, the report on the terminal, no key wait -------------------------
printf 'nothere\r\n19\r\n' >"$WORK/short"
run_in_pane "$dir" "$WORK/short"
wait_for_exit 10 && {
  expect_row 1 "Archivo de entrada:nothere"
  expect_row 2 "Cantidad de valores de Theta computados:? 19"
  # The report's own line break leaves the unfinished answer's row.
  expect_row 3 "Diagrama (1)-Horizontal (2)-Vertical:?"
  row=$(pane_row 4)
  grep -qx "Input past end of file in module RADVIEW  at address $address" <<<"$row" &&
    pass "report of the exhausted input: $row" || fail "row 4 is \"$row\""
  expect_pane_lacks "Hit any key" "a key wait"
  expect_clean_exit "input exhausted during an answer"
}

# --- an erase and a backspace in the bytes, then the missing file ---------------------------
printf 'xyz\033nothx\bere\r19\r2\r' >"$WORK/edited"
run_in_pane "$dir" "$WORK/edited"
wait_for_exit 10 && {
  expect_row 1 "Archivo de entrada:nothere"
  grep -q "^File not found in module RADVIEW  at address $address\$" <<<"$(pane_text)" &&
    pass "Esc and Backspace bytes edit the answer" || fail "no report of NOTHERE.OUT"
  expect_pane_lacks "Hit any key" "a key wait"
  expect_clean_exit "edited answers from a file"
}

# --- standard output into a file, answers typed: the report lands in the file ---------------
run_in_pane "$dir" "" "$WORK/stdout"
wait_for_text "Archivo de entrada:" && {
  type_text nothere
  press Enter
  wait_for_text "computados:?"
  type_text 19
  press Enter
  wait_for_text "Vertical:?"
  type_text 2
  press Enter
  # No key wait: it ends by itself, at once.
  wait_for_exit 3
  expect_clean_exit "standard output redirected"
  expect_pane_lacks "File not found" "the report on the terminal"
  expect_pane_lacks "Hit any key" "a key wait"
  expect_row 3 "Diagrama (1)-Horizontal (2)-Vertical:? 2"
  content=$(cat "$WORK/stdout"; echo .)
  content=${content%.}
  report=$'\r\n'"File not found in module RADVIEW  at address "'[0-9A-F]{4}:[0-9A-F]{4}'$'\r\n'
  if [[ $content =~ ^$report$ ]]; then
    pass "the report, with its line breaks, is the whole of standard output"
  else
    fail "standard output holds: $(od -c "$WORK/stdout" | head -5)"
  fi
}

# --- no terminal at all: both redirected, in a session of its own ---------------------------
printf 'nothere\r19\r2\r' >"$WORK/answers"
(cd "$dir" && setsid -w timeout 20 "$RADVIEW" <"$WORK/answers" >"$WORK/out" 2>"$WORK/err")
rc=$?
expect_equal "$rc" 0 "without a terminal: exit code 0"
grep -q "File not found in module RADVIEW  at address $address" "$WORK/out" &&
  pass "without a terminal: the report on standard output" ||
  fail "without a terminal, standard output holds: $(od -c "$WORK/out" | head -5)"
[ ! -s "$WORK/err" ] && pass "nothing on standard error" || fail "standard error: $(cat "$WORK/err")"

# --- answers and keys as bytes through a pipe, while the picture shows ----------------------
if command -v Xvfb >/dev/null && command -v nec2c >/dev/null; then
  start_x
  make_listing "$dir" DIPOLE.OUT
  mkfifo "$WORK/keys"
  run_in_pane "$dir" "$WORK/keys"
  exec 5>"$WORK/keys"
  # Line feeds after CRs are nothing in an answer; after the last answer one would be a key.
  printf 'dipole\r\n%s\r\n2\r' "$NEC_THETA_COUNT" >&5
  id=$(window_id 15)
  if [ -n "$id" ]; then
    pass "the window opens on answers from a pipe"
    # The frame's clear, still on the text screen, has emptied the terminal.
    expect_equal "$(pane_text | tr -d '[:space:]')" "" "the dialogue is cleared for the picture"
    sleep 1
    running && pass "the picture waits for a key" || fail "the program ended without a key"
    # The left arrow's bytes are plain keys from a pipe: ESC ends the view at once.
    printf '\033[D' >&5
    wait_for_exit 5
    expect_clean_exit "keys from a pipe"
  else
    fail "no window on answers from a pipe"
  fi
  exec 5>&-
  expect_window_gone "keys from a pipe"
  expect_equal "$(pane_text | tr -d '[:space:]')" "" "the terminal is cleared after the picture"

  # The end of standard input while the picture shows is a normal end.
  rm -f "$WORK/keys"
  mkfifo "$WORK/keys"
  run_in_pane "$dir" "$WORK/keys"
  exec 5>"$WORK/keys"
  printf 'dipole\r%s\r1\r' "$NEC_THETA_COUNT" >&5
  id=$(window_id 15)
  [ -n "$id" ] && pass "the horizontal picture opens" || fail "no window for the horizontal view"
  exec 5>&-
  wait_for_exit 5
  expect_clean_exit "standard input ended during the picture"
  expect_pane_lacks "Input past end" "a report"

  # Unix line ends from a pipe: each line feed ends an answer, and the picture is drawn.
  rm -f "$WORK/keys"
  mkfifo "$WORK/keys"
  run_in_pane "$dir" "$WORK/keys"
  exec 5>"$WORK/keys"
  printf 'dipole\n%s\n2\n' "$NEC_THETA_COUNT" >&5
  id=$(window_id 15)
  [ -n "$id" ] && pass "answers ended by line feeds open the picture" ||
    fail "no window on answers ended by line feeds"
  sleep 0.5
  running && pass "the picture waits for a key after LF answers" ||
    fail "the program ended without a key after LF answers"
  printf 'q' >&5
  exec 5>&-
  wait_for_exit 5
  expect_clean_exit "answers ended by line feeds"
  expect_pane_lacks "Input past end" "a report after LF answers"
fi
e2e_finish
