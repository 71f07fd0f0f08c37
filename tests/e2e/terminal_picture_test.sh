# The picture inside the terminal, for runs without a window system: radview started with no
# DISPLAY inside real terminals on a private Xvfb, xterm as a VT340 (sixel) and kitty (kitty
# graphics), answered as a user does; the terminal's window read back and the picture's region
# compared pixel for pixel with the picture that the same answers and keys give in process; an
# arrow from the terminal turns the view, and in xterm a drag with the mouse too, q ends it, the screen is left clear and the terminal's
# settings as they were. A SIGTERM while the picture shows takes it off as well. In tmux, which
# draws no pictures, the switch to graphics is refused with error 5 as before, and no byte of
# the terminal's answers shows on the screen.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "wine's console shows no pictures and answers no queries of the terminal"
need tmux /usr/bin/import /usr/bin/compare /usr/bin/identify /usr/bin/convert
tool="$BUILD_DIR/radview_expected_picture"
[ -x "$tool" ] || skip "no $tool (it is built with the tests)"
start_x

dir="$WORK/run"
make_listing "$dir" DIPOLE.OUT
vertical=$'dipole\r'"$NEC_THETA_COUNT"$'\r2\r'

# The picture the viewer shows in process after ANSWERS and KEYS, into $WORK/NAME.png.
expected() {
  local name=$1 answers=$2 keys=${3:-}
  "$tool" "$dir" "$WORK/$name.png" "$answers" "$keys" 2>"$WORK/$name.log" ||
    fail "the in-process viewer did not give the picture $name: $(cat "$WORK/$name.log")"
}

# ---- radview inside a terminal window -------------------------------------------------------

# The script the terminal runs: radview without a display (or with the environment in
# RADVIEW_ENVIRONMENT), `stty -g` before and after, the exit code; then it stays, so that the
# window can be read after the end.
TERM_RUN="$WORK/term"
RADVIEW_ENVIRONMENT=(-u DISPLAY -u WAYLAND_DISPLAY)
RADVIEW_ARGUMENTS=()
# A line the shell prints before radview starts, when set: it reaches past the picture's right
# edge, where the screen must show nothing of it while the picture is up.
TERM_MARKER=""
write_terminal_script() {
  rm -rf "$TERM_RUN"
  mkdir -p "$TERM_RUN"
  {
    echo '#!/usr/bin/env bash'
    echo 'ulimit -c 0'
    printf 'cd %q || exit 1\n' "$dir"
    printf 'echo $$ >%q\n' "$TERM_RUN/shell.pid"
    printf 'stty -g >%q\n' "$TERM_RUN/stty.before"
    [ -n "$TERM_MARKER" ] && printf 'echo %q\n' "$TERM_MARKER"
    printf 'env'
    printf ' %q' "${RADVIEW_ENVIRONMENT[@]}" "$RADVIEW" "${RADVIEW_ARGUMENTS[@]}"
    printf '\n'
    printf 'echo $? >%q\n' "$TERM_RUN/rc"
    printf 'stty -g >%q\n' "$TERM_RUN/stty.after"
    echo 'exec sleep 100000'
  } >"$TERM_RUN/run.sh"
}

# The pid of radview started by the terminal's shell, empty when it does not run.
terminal_radview_pid() {
  local shell entry stat fields
  shell=$(cat "$TERM_RUN/shell.pid" 2>/dev/null) || return
  for entry in /proc/[0-9]*; do
    read -r stat 2>/dev/null <"$entry/stat" || continue
    [[ $stat == *" (radview) "* ]] || continue
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[1]}" = "$shell" ] && {
      echo "${entry#/proc/}"
      return
    }
  done
}

# Until radview runs in the terminal and has had the moment it needs to put the terminal in raw
# mode (keys typed before would be cooked by the line discipline).
wait_for_radview() {
  for _ in $(seq 100); do
    [ -n "$(terminal_radview_pid)" ] && {
      sleep 0.5
      return 0
    }
    sleep 0.1
  done
  fail "radview did not start in the terminal"
  return 1
}

TERM_WINDOW=""
terminal_window() {
  local class=$1
  for _ in $(seq 100); do
    TERM_WINDOW=$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -1)
    [ -n "$TERM_WINDOW" ] && return 0
    sleep 0.1
  done
  return 1
}

keys_to_terminal() {
  xdotool windowfocus --sync "$TERM_WINDOW" >/dev/null 2>&1 || xdotool windowfocus "$TERM_WINDOW"
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.1
  done
}

text_to_terminal() {
  xdotool windowfocus --sync "$TERM_WINDOW" >/dev/null 2>&1 || xdotool windowfocus "$TERM_WINDOW"
  xdotool type --delay 40 "$1"
}

answer_in_terminal() {
  text_to_terminal dipole
  keys_to_terminal Return
  text_to_terminal "$NEC_THETA_COUNT"
  keys_to_terminal Return
  text_to_terminal 2
  keys_to_terminal Return
}

# The terminal window's region of the picture (640 × 480 at X,Y) into FILE.
picture_region() {
  local file=$1 x=$2 y=$3 shot="$WORK/terminal-shot.png"
  /usr/bin/import -window "$TERM_WINDOW" "png:$shot" 2>/dev/null || return 1
  /usr/bin/convert "$shot" -crop "640x480+$x+$y" +repage "png:$file" 2>/dev/null
}

# Pixels of two pictures of one size that differ by more than the rounding of sixel's
# percentages (85 is sent as 33 % and comes back as 84).
region_difference() {
  /usr/bin/compare -fuzz 2% -metric AE "$1" "$2" null: 2>&1 | awk '{print $1}'
}

# Waits until the picture's region shows EXPECTED.
expect_terminal_shows() {
  local expected=$1 what=$2 x=$3 y=$4 seconds=${5:-15}
  local region="$WORK/region-$RANDOM.png" diff=""
  for _ in $(seq $((seconds * 4))); do
    if picture_region "$region" "$x" "$y"; then
      diff=$(region_difference "$region" "$expected")
      [ "$diff" = 0 ] && {
        pass "$what"
        return 0
      }
    fi
    sleep 0.25
  done
  cp "$region" "$WORK/failed-$(basename "$expected")" 2>/dev/null
  cp "$WORK/terminal-shot.png" "$WORK/failed-shot-$(basename "$expected")" 2>/dev/null
  fail "$what: the terminal's picture differs from the expected one ($diff pixels)"
  return 1
}

wait_for_terminal_exit() {
  for _ in $(seq 100); do
    [ -s "$TERM_RUN/stty.after" ] && return 0
    sleep 0.1
  done
  fail "radview did not end in the terminal"
  return 1
}

# The exit code, the settings as they were, and no picture left in the window: past the cursor
# at the top left, the region is the terminal's background.
expect_terminal_clean() {
  local what=$1 status=${2:-0} region="$WORK/after-$RANDOM.png" others=""
  expect_equal "$(cat "$TERM_RUN/rc" 2>/dev/null)" "$status" "$what: exit code $status"
  if cmp -s "$TERM_RUN/stty.before" "$TERM_RUN/stty.after"; then
    pass "$what: terminal settings restored"
  else
    fail "$what: terminal settings changed"
  fi
  for _ in $(seq 20); do
    picture_region "$region" "$3" "$4" || break
    # Everything but the first text row, where the cursor stands.
    others=$(/usr/bin/convert "$region" -crop 640x440+0+40 +repage -format '%k' info:)
    [ "$others" = 1 ] && break
    sleep 0.25
  done
  expect_equal "$others" 1 "$what: the picture is gone, the screen cleared"
}

# One terminal: the vertical view, a left arrow that turns it, an up arrow that redraws it,
# q that ends it.
view_in_terminal() {
  local name=$1 class=$2 x=$3 y=$4
  shift 4
  write_terminal_script
  "$@" >"$WORK/$name.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  if ! terminal_window "$class"; then
    kill "$pid" 2>/dev/null
    return 2
  fi
  wait_for_radview || return 1
  answer_in_terminal
  expected v0 "$vertical"
  expect_terminal_shows "$WORK/v0.png" "$name: the vertical view from phi 0" "$x" "$y" || return 1
  window_exists && fail "$name: radview opened a window as well"
  keys_to_terminal Left
  expected v1 "$vertical" "<left>"
  expect_terminal_shows "$WORK/v1.png" "$name: a left arrow from the terminal turns it" "$x" "$y"
  keys_to_terminal Up
  expect_terminal_shows "$WORK/v1.png" "$name: an up arrow redraws it as it was" "$x" "$y"
  keys_to_terminal q
  wait_for_terminal_exit && expect_terminal_clean "$name: q ends the view" 0 "$x" "$y"
  kill "$pid" 2>/dev/null
  return 0
}

# The same terminal, ended by SIGTERM while the picture shows.
terminated_in_terminal() {
  local name=$1 class=$2 x=$3 y=$4
  shift 4
  write_terminal_script
  "$@" >"$WORK/$name-term.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  terminal_window "$class" || return 1
  wait_for_radview || return 1
  answer_in_terminal
  expected v0 "$vertical"
  expect_terminal_shows "$WORK/v0.png" "$name: the picture before SIGTERM" "$x" "$y" || return 1
  kill -TERM "$(terminal_radview_pid)"
  wait_for_terminal_exit && expect_terminal_clean "$name: SIGTERM while the picture shows" 143 "$x" "$y"
  kill "$pid" 2>/dev/null
}

# The picture that `radview --output` writes with ARGUMENTS, as 24-bit RGB into $WORK/NAME.png.
written() {
  local name=$1
  shift
  (cd "$dir" && env -u DISPLAY "$RADVIEW" -o "$WORK/$name-indexed.png" "$@" DIPOLE.OUT) &&
    /usr/bin/convert "$WORK/$name-indexed.png" "PNG24:$WORK/$name.png" ||
    fail "radview --output did not write the picture $name"
}

# The command line in one terminal: radview --terminal LISTING shows the picture there, a left
# arrow turns it, and where CELL (a character cell's width in pixels) is given, a drag with the
# mouse across 10 cells turns it on through the terminal's mouse reports; q ends it.
command_line_in_terminal() {
  local name=$1 class=$2 x=$3 y=$4 cell=${CELL_WIDTH:-}
  shift 4
  RADVIEW_ARGUMENTS=(--terminal DIPOLE.OUT)
  write_terminal_script
  RADVIEW_ARGUMENTS=()
  "$@" >"$WORK/$name-cli.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  terminal_window "$class" || return 1
  wait_for_radview || return 1
  written c0
  expect_terminal_shows "$WORK/c0.png" "$name: radview --terminal LISTING" "$x" "$y" || return 1
  if [ -n "$TERM_MARKER" ]; then
    # Right of the picture, down to its bottom: the shell's line before radview is gone.
    local shot="$WORK/terminal-shot.png" beside
    beside=$(/usr/bin/convert "$shot" -crop "$((${RIGHT_ROOM:-100}))x480+$((x + 644))+$y" +repage \
      -format '%k' info: 2>/dev/null)
    expect_equal "$beside" 1 "$name: the shell's earlier text is not shown beside the picture"
  fi
  keys_to_terminal Left
  written c1 --azimuth 5
  expect_terminal_shows "$WORK/c1.png" "$name: the command line's left arrow turns it" "$x" "$y"
  if [ -n "$cell" ]; then
    # From the middle of a cell 10 cells on: 10 cells of the picture's pixels at scale 1, at
    # 0.5 degrees a pixel, rightwards lowering the azimuth.
    local from=$((x + 20 * cell + cell / 2)) row=$((y + 200))
    xdotool mousemove --window "$TERM_WINDOW" "$from" "$row" mousedown 1 \
      mousemove --window "$TERM_WINDOW" $((from + 5 * cell)) "$row" \
      mousemove --window "$TERM_WINDOW" $((from + 10 * cell)) "$row" mouseup 1
    written c2 --azimuth $((5 - 5 * cell))
    expect_terminal_shows "$WORK/c2.png" "$name: a drag with the mouse turns it" "$x" "$y"
  fi
  keys_to_terminal q
  wait_for_terminal_exit && expect_terminal_clean "$name: q ends the command line's view" 0 "$x" "$y"
  kill "$pid" 2>/dev/null
}

# --- xterm as a VT340: sixel, with 256 colour registers -------------------------------------
if command -v xterm >/dev/null; then
  # An inner border of 4 pixels: the picture's top left corner is at (4, 4) in the window.
  xterm_command=(xterm -ti vt340 -xrm 'XTerm*numColorRegisters: 256' -class RadviewSixel
    -geometry 120x45+0+0 -fn fixed -b 4 +sb -bg black -fg grey -e bash "$TERM_RUN/run.sh")
  view_in_terminal xterm RadviewSixel 4 4 "${xterm_command[@]}"
  [ $? = 2 ] && fail "xterm did not open a window: $(tail -3 "$WORK/xterm.log")"
  terminated_in_terminal xterm RadviewSixel 4 4 "${xterm_command[@]}"
  # With a display that would give a window, RADVIEW_GRAPHICS=terminal keeps the picture in the
  # terminal.
  RADVIEW_ENVIRONMENT=(RADVIEW_GRAPHICS=terminal)
  view_in_terminal "xterm, RADVIEW_GRAPHICS=terminal" RadviewSixel 4 4 "${xterm_command[@]}"
  RADVIEW_ENVIRONMENT=(-u DISPLAY -u WAYLAND_DISPLAY)
  # The font "fixed" has cells 6 pixels wide.
  CELL_WIDTH=6 command_line_in_terminal xterm RadviewSixel 4 4 "${xterm_command[@]}"
else
  e2e_log "no xterm: the sixel picture is not tried"
fi

# --- kitty: kitty graphics, on Mesa's software rendering ------------------------------------
if command -v kitty >/dev/null; then
  kitty_command=(env LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE --class RadviewKitty
    -o font_size=10 -o initial_window_width=800 -o initial_window_height=600
    -o remember_window_size=no -o window_padding_width=0 -o background=#000000
    -o placement_strategy=top-left -o update_check_interval=0 bash "$TERM_RUN/run.sh")
  view_in_terminal kitty RadviewKitty 0 0 "${kitty_command[@]}"
  case $? in
    2) e2e_log "kitty cannot open a window under this Xvfb: $(tail -3 "$WORK/kitty.log")" ;;
    *)
      terminated_in_terminal kitty RadviewKitty 0 0 "${kitty_command[@]}"
      TERM_MARKER="MARKER-$(printf '%.0s=' $(seq 150))" \
        command_line_in_terminal kitty RadviewKitty 0 0 "${kitty_command[@]}"
      ;;
  esac
else
  e2e_log "no kitty: the kitty picture is not tried"
fi

# --- tmux: no pictures, the refusal as before -----------------------------------------------
# Without the X server, which the tmux server would otherwise hand on to radview.
x_display=$DISPLAY
unset DISPLAY
run_in_pane "$dir"
export DISPLAY=$x_display
if wait_for_text "Archivo de entrada:"; then
  type_text dipole
  press Enter
  wait_for_text "computados:?" && type_text "$NEC_THETA_COUNT" && press Enter
  wait_for_text "Vertical:?" && type_text 2 && press Enter
  if wait_for_text "Hit any key to return to system"; then
    expect_pane_has "Illegal function call in module RADVIEW  at address" "error 5 at the switch"
    # The screen was cleared for the picture: the report, the key wait and nothing else, no
    # byte of the terminal's answers among them.
    expect_equal "$(pane_text | grep -v -e '^$' -e 'Illegal function call' -e 'Hit any key')" "" \
      "tmux: nothing stray on the screen"
    # Past the pause in which keys typed ahead are thrown away.
    sleep 1
    press x
    wait_for_exit 5 && expect_clean_exit "tmux: a key ends it"
  fi
fi

# The command line in tmux without a window system: a Unix error that says what is missing.
unset DISPLAY
RUN_ARGS=(DIPOLE.OUT)
run_in_pane "$dir"
RUN_ARGS=()
export DISPLAY=$x_display
if wait_for_exit 10; then
  expect_equal "$(cat "$PANE/rc")" 1 "tmux, the command line: exit status 1"
  expect_pane_has "radview: no window system and the terminal shows no pictures" \
    "the command line's reason"
  cmp -s "$PANE/stty.before" "$PANE/stty.after" && pass "tmux, the command line: settings kept" ||
    fail "tmux, the command line: the terminal's settings changed"
fi
e2e_finish
