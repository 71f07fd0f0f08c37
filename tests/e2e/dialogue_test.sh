# The whole dialogue in a real terminal, on a listing that holds no pattern table: answers
# edited with the terminal's keys, the function-key line, rejected numbers with their rows,
# and the silent end that leaves the dialogue on the terminal (no message, no key wait, exit
# code 0, the terminal's settings as they were).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need tmux

dir="$WORK/run"
mkdir -p "$dir"
# A listing without the table: plain text, CR LF line ends.
printf 'NO PATTERN HERE\r\n\r\n - - - STRUCTURE SPECIFICATION - - -\r\n   1   2   3\r\n' \
  >"$dir/NOTABLE.OUT"
before=$(stat -c '%Y %s' "$dir/NOTABLE.OUT")

run_in_pane "$dir"
wait_for_text "Archivo de entrada:" || e2e_finish
expect_row 1 "Archivo de entrada:"
expect_equal "$(tm display-message -p -t e2e '#{cursor_x},#{cursor_y}')" "19,0" \
  "the answer starts at row 1, column 20"

# The function-key line comes and goes with Ctrl-T, in the bottom row.
press C-t
wait_for_row 25 "1       2       3       4       5       6       7       8       9       10"
press C-t
wait_for_row 25 ""

# Edited in place: "ntabel", Home, Right, Ins, "o" (inserted), End, two Backspaces, "le".
type_text ntabel
if [ -n "${RADVIEW_RUNNER:-}" ]; then
  # wine's console takes the Home and End that tmux sends (ESC [ 1 ~, ESC [ 4 ~) for no key,
  # and loses the keys that come with them: arrows stand in for them.
  e2e_log "under ${RADVIEW_RUNNER##*/}: Home and End typed as arrows, which its console reads"
  press Left Left Left Left Left IC
  type_text o
  press Right Right Right Right Right BSpace BSpace
else
  press Home Right IC
  type_text o
  press End BSpace BSpace
fi
type_text le
wait_for_row 1 "Archivo de entrada:notable"
press Enter
wait_for_text "computados:?" || e2e_finish


# Rejected: no number (no message), beyond 16 bits (Overflow), a bad suffix (Type mismatch).
type_text abc
press Enter
wait_for_text "Redo from start" || e2e_finish
type_text 32768
press Enter
wait_for_text "Overflow" || e2e_finish
type_text "1.5%"
press Enter
wait_for_text "Type mismatch" || e2e_finish
# Blanks inside a decimal number are ignored: "1 9" is 19.
type_text "1 9"
press Enter
wait_for_text "Vertical:?" || e2e_finish
type_text 2
press Enter
wait_for_exit 5 || e2e_finish

expected=(
  "Archivo de entrada:notable"
  "Cantidad de valores de Theta computados:? abc"
  ""
  "Redo from start"
  "Cantidad de valores de Theta computados:? 32768"
  ""
  "Overflow"
  "Redo from start"
  "Cantidad de valores de Theta computados:? 1.5%"
  ""
  "Type mismatch"
  "Redo from start"
  "Cantidad de valores de Theta computados:? 1 9"
  "Diagrama (1)-Horizontal (2)-Vertical:? 2"
)
for i in "${!expected[@]}"; do
  expect_row $((i + 1)) "${expected[$i]}"
done
for n in $(seq $((${#expected[@]} + 1)) 25); do
  [ -n "$(pane_row "$n")" ] && fail "row $n is not empty: $(pane_row "$n")"
done
expect_pane_lacks "Hit any key" "a key wait"
expect_clean_exit "no pattern table"
expect_equal "$(stat -c '%Y %s' "$dir/NOTABLE.OUT")" "$before" "the listing is left untouched"
expect_equal "$(ls "$dir")" "NOTABLE.OUT" "nothing is written beside the listing"
e2e_finish
