# Stopping and continuing, in an interactive shell with job control as a user has it: the
# dialogue stopped by SIGTSTP while an answer is typed, the command line's window stopped by
# Ctrl-Z on the terminal and by SIGSTOP, the picture in the terminal (sixel, which tmux takes
# without drawing) stopped by Ctrl-Z. At the stop the shell gets the terminal back out of raw
# mode, with the mouse's reports off and the picture and the status line gone; after `fg` the
# terminal is raw again, the screen shows the program's text, picture and status line again,
# and the keys work as before. Each run then ends with status 0 and the terminal's settings as
# they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "Windows has no job control (Ctrl-Z, fg and bg)"
need tmux stty
tool="$BUILD_DIR/radview_expected_picture"

dir="$WORK/run"
start_x
make_listing "$dir" DIPOLE.OUT

# The program stopped: the shell says so at its next prompt (N), with the status of the stop
# (148, SIGTSTP, by default), and has the terminal out of raw mode.
stopped() {
  local what=$1 prompt=$2 status=${3:-148}
  wait_for_text "Stopped" && wait_for_prompt "$prompt" || return 1
  expect_equal "$(shell_status)" "$status" "$what: the shell sees the stop"
  wait_for_mode cooked "$what, stopped"
}

# `fg` at the shell's prompt; the program has the terminal again.
brought_back() {
  local what=$1
  shell_run fg
  wait_for_mode raw "$what, continued"
}

# The run ended at prompt N with status 0, the settings as before the run.
ended() {
  local what=$1 prompt=$2
  wait_for_prompt "$prompt" || return 1
  expect_equal "$(shell_status)" 0 "$what: status 0"
  expect_equal "$(tail -1 "$PANE/stty")" "$(head -1 "$PANE/stty")" "$what: settings as before"
  expect_terminal_modes "$what"
}

# ---- the dialogue, stopped while it asks ------------------------------------------------------
shell_in_pane "$dir"
shell_run "$(printf %q "$RADVIEW")"
if wait_for_text "Archivo de entrada:" && wait_for_mode raw "dialogue"; then
  type_text dipo
  wait_for_text "Archivo de entrada:dipo"
  kill -TSTP "$(radview_pid)"
  if stopped "dialogue" 2; then
    brought_back "dialogue"
    # The dialogue's screen again, the shell's lines gone from it, the answer going on.
    wait_for_row 1 "Archivo de entrada:dipo"
    expect_pane_lacks "Stopped" "the shell's lines over the dialogue"
    type_text le
    press Enter
    wait_for_text "computados:?" && type_text "$NEC_THETA_COUNT" && press Enter
    wait_for_text "Vertical:?" && type_text 2 && press Enter
    if [ -n "$(window_id 15)" ]; then
      if [ -x "$tool" ]; then
        "$tool" "$dir" "$WORK/v1.png" $'dipole\r'"$NEC_THETA_COUNT"$'\r2\r' "<left>" \
          2>"$WORK/v1.log" || fail "no expected picture: $(cat "$WORK/v1.log")"
        window_key Left
        expect_window_shows "$WORK/v1.png" "dialogue, continued: the window turns the view"
      fi
      press q
      ended "dialogue" 3
      expect_window_gone "dialogue"
    else
      fail "dialogue: no window after the answers"
    fi
  fi
fi

# ---- the command line's window: Ctrl-Z on the terminal, then SIGSTOP -------------------------
shell_in_pane "$dir"
shell_run "$(printf %q "$RADVIEW") DIPOLE.OUT"
if wait_for_text "theta 90.0  ? keys" && [ -n "$(window_id 15)" ] && wait_for_mode raw "window"; then
  press C-z
  if stopped "window, Ctrl-Z" 2; then
    expect_pane_lacks "theta 90.0  ? keys" "the status line while stopped"
    brought_back "window, Ctrl-Z"
    wait_for_text "azimuth 0.0  theta 90.0" && pass "window, Ctrl-Z: the status line is back"
    window_key Left
    wait_for_text "azimuth 5.0  theta 90.0" && pass "window, Ctrl-Z: the window's keys work again"
  fi
  # A stop that no handler sees: the shell sets its own mode, the continue takes it back.
  kill -STOP "$(radview_pid)"
  if stopped "window, SIGSTOP" 3 147; then
    brought_back "window, SIGSTOP"
    wait_for_text "azimuth 5.0  theta 90.0" && pass "window, SIGSTOP: the status line is back"
    press Right
    wait_for_text "azimuth 0.0  theta 90.0" && pass "window, SIGSTOP: the terminal's keys work again"
  fi
  press q
  ended "window" 4
  expect_window_gone "window"
fi

# ---- the picture in the terminal, Ctrl-Z -----------------------------------------------------
shell_in_pane "$dir"
shell_run "env -u DISPLAY RADVIEW_GRAPHICS=sixel $(printf %q "$RADVIEW") --terminal DIPOLE.OUT"
if wait_for_text "theta 90.0  ? keys" && wait_for_mouse 11 "terminal picture" &&
  wait_for_mode raw "terminal picture"; then
  press C-z
  if stopped "terminal picture" 2; then
    wait_for_mouse 00 "terminal picture, stopped"
    expect_pane_lacks "theta 90.0  ? keys" "the status line while stopped"
    brought_back "terminal picture"
    wait_for_mouse 11 "terminal picture, continued"
    wait_for_text "DIPOLE.OUT  299.800 MHz  azimuth 0.0  theta 90.0" &&
      expect_equal "$(pane_row 25 | cut -c1-48)" "DIPOLE.OUT  299.800 MHz  azimuth 0.0  theta 90.0" \
        "terminal picture, continued: the status line on the bottom row again"
    expect_pane_lacks "Stopped" "the shell's lines over the picture"
    press Left
    wait_for_text "azimuth 5.0  theta 90.0" && pass "terminal picture, continued: the keys work again"
  fi
  press q
  ended "terminal picture" 3
  wait_for_mouse 00 "terminal picture, ended"
fi
e2e_finish
