# SIGTERM, SIGHUP and SIGQUIT while the answer is typed (terminal in raw mode), and SIGTERM
# while the picture shows: the program gives the terminal back as it was found and ends by the
# signal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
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

for signal in TERM:143 HUP:129 QUIT:131; do
  run_in_pane "$dir"
  wait_for_text "Archivo de entrada:" || continue
  type_text dipo
  sleep 0.3
  pid=$(radview_pid)
  if [ -n "$pid" ]; then
    kill -"${signal%:*}" "$pid"
    wait_for_exit 5 && terminated "SIG${signal%:*} during an answer" "${signal#*:}"
  else
    fail "no radview process in the pane"
  fi
done

if command -v Xvfb >/dev/null && command -v nec2c >/dev/null; then
  start_x
  make_listing "$dir" DIPOLE.OUT
  run_in_pane "$dir"
  wait_for_text "Archivo de entrada:" && {
    type_text dipole
    press Enter
    type_text "$NEC_THETA_COUNT"
    press Enter
    type_text 2
    press Enter
    if [ -n "$(window_id 15)" ]; then
      sleep 0.5
      kill -TERM "$(radview_pid)"
      wait_for_exit 5 && terminated "while the picture shows"
      expect_window_gone "SIGTERM while the picture shows"
    else
      fail "no window"
    fi
  }
fi
e2e_finish
