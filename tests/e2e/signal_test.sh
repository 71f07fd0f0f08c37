# Every signal that ends the program gives the terminal back as it was found and ends it by
# that signal, for the shell's 128 + n: in the dialogue while the answer is typed (terminal in
# raw mode) and while the picture shows; in the command line's picture in the terminal (sixel,
# which tmux takes without drawing), with the mouse's reports stopped and the status line gone;
# in the command line's window, with the window closed and the status line erased. Ctrl-C typed
# in the command line's views ends them as SIGINT does. A signal that the program was started
# ignoring stays ignored.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "Windows has no POSIX signals (the console's control events end it instead)"
need tmux

dir="$WORK/run"
mkdir -p "$dir"

terminated() {
  local what=$1 status=${2:-143} rc
  rc=$(cat "$PANE/rc")
  expect_equal "$rc" "$status" "$what: ended by the signal"
  if cmp -s "$PANE/stty.before" "$PANE/stty.after"; then
    pass "$what: terminal settings restored"
  else
    fail "$what: terminal settings changed: $(cat "$PANE/stty.before") -> $(cat "$PANE/stty.after")"
  fi
  expect_terminal_modes "$what"
}

for signal in TERM:143 HUP:129 QUIT:131 USR1:138 USR2:140 ALRM:142 VTALRM:154 XFSZ:153 PIPE:141; do
  run_in_pane "$dir"
  wait_for_text "Archivo de entrada:" || continue
  type_text dipo
  wait_for_text "Archivo de entrada:dipo"
  pid=$(radview_pid)
  if [ -n "$pid" ]; then
    kill -"${signal%:*}" "$pid"
    wait_for_exit 5 && terminated "SIG${signal%:*} during an answer" "${signal#*:}"
  else
    fail "no radview process in the pane"
  fi
done

# Started with the hang-up ignored, as nohup starts it: the hang-up ends nothing, and a TERM
# still ends it.
if env --ignore-signal=HUP true 2>/dev/null; then
  printf 'exec env --ignore-signal=HUP %q "$@"\n' "$RADVIEW" >"$WORK/ignoring"
  chmod +x "$WORK/ignoring"
  real_radview=$RADVIEW
  RADVIEW="$WORK/ignoring"
  run_in_pane "$dir"
  RADVIEW=$real_radview
  if wait_for_text "Archivo de entrada:"; then
    pid=$(radview_pid)
    kill -HUP "$pid"
    type_text dipo
    wait_for_text "Archivo de entrada:dipo" && pass "an ignored SIGHUP: the dialogue goes on"
    kill -TERM "$pid"
    wait_for_exit 5 && terminated "SIGTERM after an ignored SIGHUP"
  fi
else
  e2e_log "env cannot ignore a signal: the ignored hang-up is not tried"
fi

command -v nec2c >/dev/null || {
  e2e_log "no nec2c: the pictures are not tried"
  e2e_finish
}
make_listing "$dir" DIPOLE.OUT

# The command line's picture in the terminal: the picture up, its mouse reports on, the status
# line on the bottom row; then the end by SIGNAL:STATUS, or by Ctrl-C typed.
x_display=${DISPLAY:-}
unset DISPLAY
export RADVIEW_GRAPHICS=sixel
RUN_ARGS=(--terminal DIPOLE.OUT)
for end in TERM:143 USR1:138 ALRM:142 PIPE:141 XFSZ:153 INT:130 C-c:130; do
  run_in_pane "$dir"
  what="--terminal, ${end%:*}"
  wait_for_text "theta 90.0  ? keys" && wait_for_mouse 11 "$what" || continue
  if [ "${end%:*}" = C-c ]; then
    press C-c
  else
    kill -"${end%:*}" "$(radview_pid)"
  fi
  wait_for_exit 5 || continue
  terminated "$what" "${end#*:}"
  wait_for_mouse 00 "$what"
  expect_pane_lacks "theta 90.0  ? keys" "the status line after $what"
done
unset RADVIEW_GRAPHICS
RUN_ARGS=()
[ -n "$x_display" ] && export DISPLAY=$x_display

if command -v Xvfb >/dev/null; then
  start_x
  run_in_pane "$dir"
  wait_for_text "Archivo de entrada:" && {
    type_text dipole
    press Enter
    type_text "$NEC_THETA_COUNT"
    press Enter
    type_text 2
    press Enter
    if [ -n "$(window_id 15)" ]; then
      kill -TERM "$(radview_pid)"
      wait_for_exit 5 && terminated "while the picture shows"
      expect_window_gone "SIGTERM while the picture shows"
    else
      fail "no window"
    fi
  }

  # The command line's window: a signal from outside, and Ctrl-C typed in the window.
  RUN_ARGS=(DIPOLE.OUT)
  for end in USR2:140 ctrl+c:130; do
    run_in_pane "$dir"
    what="the command line's window, ${end%:*}"
    wait_for_text "theta 90.0  ? keys" && [ -n "$(window_id 15)" ] || {
      fail "$what: no window"
      continue
    }
    if [ "${end%:*}" = ctrl+c ]; then
      window_key ctrl+c
    else
      kill -"${end%:*}" "$(radview_pid)"
    fi
    wait_for_exit 5 || continue
    terminated "$what" "${end#*:}"
    expect_window_gone "$what"
    expect_pane_lacks "theta 90.0  ? keys" "the status line after $what"
  done
  RUN_ARGS=()
fi
e2e_finish
