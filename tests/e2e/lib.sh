# shellcheck shell=bash
# Helpers of the end-to-end tests, sourced by every tests/e2e/*_test.sh.
#
# Each script runs the real binary as a user meets it: in a tmux pane of its own (80 × 25, a
# private tmux server), with a private Xvfb for the window, keys typed into the pane with
# `tmux send-keys` or sent to the window with xdotool, the pane read back with `capture-pane`.
# The scripts are run as `bash script <path-of-radview>`; exit 77 means skipped. With
# RADVIEW_RUNNER set (a cross-built radview.exe and its tools, run by wine), each program of the
# build runs through it, from a wrapper of the same name without ".exe".
#
#   e2e_init "$@"           binary, scratch directory, cleanup on exit
#   need cmd...             skip unless every command is there
#   not_under_runner REASON skip, saying why, when the programs run through RADVIEW_RUNNER
#   start_x                 a private X server (under a runner, its display); exports DISPLAY
#   make_listing DIR NAME   a real nec2c listing, turned into the layout the viewer reads
#   run_in_pane DIR [stdin-file [stdout-file]]
#                           starts radview in DIR inside a fresh tmux pane; records `stty -g`
#                           before and after and the exit code
#   type_text TEXT / press KEY...   keys into the pane (literal text / tmux key names)
#   wait_for_text TEXT [s]  until the pane shows TEXT
#   wait_for_exit [s]       until radview has ended
#   pane_text               the pane's text now
#   window_id, window_key KEY..., window_shot FILE
#   expect_* / check_*      record a failure and go on; e2e_finish gives the verdict

set -uo pipefail

E2E_FAILURES=0
E2E_PIDS=()
RUN_ARGS=()
E2E_TMUX=""

e2e_log() { printf '%s\n' "$*" >&2; }
skip() {
  e2e_log "SKIP: $*"
  exit 77
}
fail() {
  e2e_log "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}
pass() { e2e_log "ok: $*"; }

need() {
  local c
  for c in "$@"; do command -v "$c" >/dev/null 2>&1 || skip "$c is not installed"; done
}

not_under_runner() {
  [ -z "${RADVIEW_RUNNER:-}" ] || skip "under ${RADVIEW_RUNNER##*/}, $*"
}

# Wrappers that run the build's .exe programs through RADVIEW_RUNNER, in $WORK/bin, which takes
# the build directory's place.
wrap_for_runner() {
  local program name
  mkdir -p "$WORK/bin"
  for program in "$BUILD_DIR"/*.exe; do
    [ -f "$program" ] || continue
    name=$(basename "$program" .exe)
    # sh rather than bash, which would warn on standard error of a locale that the tests set
    # and the machine lacks (LC_ALL=es_MX).
    printf '#!/bin/sh\nexec %s %q "$@"\n' "$RADVIEW_RUNNER" "$program" >"$WORK/bin/$name"
    chmod +x "$WORK/bin/$name"
  done
  RADVIEW="$WORK/bin/$(basename "$RADVIEW" .exe)"
  BUILD_DIR="$WORK/bin"
}

e2e_cleanup() {
  local pid
  [ -n "$E2E_TMUX" ] && tmux -S "$E2E_TMUX" kill-server >/dev/null 2>&1
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" >/dev/null 2>&1; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" >/dev/null 2>&1; done
  if [ "${E2E_KEEP:-0}" = 1 ]; then
    e2e_log "scratch kept in $WORK"
  else
    chmod -R u+rwX "$WORK" 2>/dev/null
    rm -rf "$WORK"
  fi
}

e2e_init() {
  [ $# -ge 1 ] || {
    echo "usage: bash $0 <path-of-radview>" >&2
    exit 2
  }
  RADVIEW=$(readlink -f "$1")
  [ -x "$RADVIEW" ] || {
    echo "no radview binary at $1" >&2
    exit 2
  }
  BUILD_DIR=$(dirname "$RADVIEW")
  SOURCE_DIR=${RADVIEW_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
  SHARED_DIR=${RADVIEW_SHARED_DIR:-$SOURCE_DIR/../shared}
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/radview-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  [ -n "${RADVIEW_RUNNER:-}" ] && wrap_for_runner
  # The program must never see a display it was not given by the test.
  unset DISPLAY
  # Its words in English, whatever the machine's locale; a test that wants another language
  # sets the variables for its command.
  export LC_ALL=C.UTF-8
  unset LC_MESSAGES
}

e2e_finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    e2e_log "$E2E_FAILURES check(s) failed"
    [ "${E2E_KEEP:-0}" = 1 ] || e2e_log "(E2E_KEEP=1 keeps the scratch directory)"
    exit 1
  fi
  exit 0
}

# ---- the X server -------------------------------------------------------------------------

start_x() {
  need Xvfb xdotool
  # Under wine every window goes to the one desktop its server started on, so the tests (one
  # at a time there) share that display instead of a private one.
  if [ -n "${RADVIEW_RUNNER:-}" ] && [ -n "${RADVIEW_RUNNER_DISPLAY:-}" ]; then
    export DISPLAY=$RADVIEW_RUNNER_DISPLAY
    # A desktop that wine started for an earlier run without a display lingers for a few
    # seconds and refuses every window meanwhile: wait until none is left but this display's.
    local i pid stale
    for i in $(seq 100); do
      stale=0
      for pid in $(pgrep -f 'explorer.exe /desktop'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" || stale=1
      done
      [ "$stale" = 0 ] && break
      sleep 0.2
    done
    return
  fi
  local fdfile="$WORK/xvfb.display"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >"$WORK/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  [ -s "$fdfile" ] || skip "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
}

# The radview window, once it is mapped; empty after the timeout. wine's first window in a new
# prefix takes longer (its fonts are looked over then).
window_id() {
  local seconds=${1:-15}
  [ -n "${RADVIEW_RUNNER:-}" ] && [ "$seconds" -lt 60 ] && seconds=60
  timeout "$seconds" xdotool search --sync --onlyvisible --name radview 2>/dev/null | head -1
}

window_exists() { xdotool search --onlyvisible --name radview >/dev/null 2>&1; }

# The window is gone (given a moment for the X server to unmap it).
expect_window_gone() {
  local what=$1 i
  for i in $(seq 40); do
    window_exists || {
      pass "$what: the window is closed"
      return 0
    }
    sleep 0.05
  done
  fail "$what: the window is still open"
}

# Keys to the window, through the XTEST extension with the window focused, as a user types.
window_key() {
  local id
  id=$(window_id 10)
  [ -n "$id" ] || {
    fail "no window to send keys to"
    return 1
  }
  xdotool windowfocus --sync "$id" >/dev/null 2>&1 || xdotool windowfocus "$id"
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

# The window's client area as a PNG (ImageMagick by its full path).
window_shot() {
  local id
  id=$(window_id 10)
  [ -n "$id" ] || return 1
  /usr/bin/import -window "$id" "png:$1" 2>/dev/null
}

# Number of pixels in which two pictures differ; "size" when their sizes differ.
picture_difference() {
  local a b
  a=$(/usr/bin/identify -format '%wx%h' "$1" 2>/dev/null)
  b=$(/usr/bin/identify -format '%wx%h' "$2" 2>/dev/null)
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "size:$a/$b"
    return
  fi
  /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1}'
}

# Waits until the window shows exactly the picture in EXPECTED (a PNG); the window presents
# asynchronously, so a redraw may still be on its way.
expect_window_shows() {
  local expected=$1 what=$2 seconds=${3:-15}
  local shot="$WORK/shot-$RANDOM.png" diff="" i
  for i in $(seq $((seconds * 4))); do
    if window_shot "$shot"; then
      diff=$(picture_difference "$shot" "$expected")
      [ "$diff" = 0 ] && {
        pass "$what"
        return 0
      }
    fi
    sleep 0.25
  done
  cp "$shot" "$WORK/failed-$(basename "$expected")" 2>/dev/null
  fail "$what: the window differs from the expected picture ($diff pixels)"
  return 1
}

# ---- listings -----------------------------------------------------------------------------

# A small half-wave dipole deck run through nec2c; nec2c writes LF line ends and its own form
# of the heading, so the listing is turned into the classic engine's layout that the viewer
# reads (CR LF, "- - - RADIATION PATTERNS - - -"). Theta 0…90 in 19 steps, phi 0…360 in 13.
NEC_THETA_COUNT=19
make_listing() {
  need nec2c
  local dir=$1 name=$2
  mkdir -p "$dir"
  cat >"$WORK/deck.nec" <<'DECK'
CM half-wave dipole in free space, tilted so that the pattern has no symmetry to hide in
CE
GW 1 21 0 -0.05 -0.25 0 0.05 0.25 0.001
GE 0
EX 0 1 11 0 1 0
FR 0 1 0 0 299.8 0
RP 0 19 13 1000 0 0 5 30
EN
DECK
  (cd "$WORK" && nec2c -i deck.nec -o deck.lf) >/dev/null 2>&1 || skip "nec2c failed"
  # nec2c leaves the last line without a line end; every line gets CR LF.
  { cat "$WORK/deck.lf" && [ -n "$(tail -c 1 "$WORK/deck.lf")" ] && echo; } |
    sed -e 's/-\{5,\} RADIATION PATTERNS -\{5,\}/- - - RADIATION PATTERNS - - -/' -e 's/$/\r/' \
      >"$dir/$name"
  grep -q -- '- - - RADIATION PATTERNS - - -' "$dir/$name" || skip "nec2c wrote no pattern table"
}

# ---- the terminal -------------------------------------------------------------------------

tm() { tmux -S "$E2E_TMUX" "$@"; }

# Ends the tmux server of an earlier pane and readies the next one: its socket, an empty
# $PANE folder and the tmux configuration the panes share.
fresh_pane() {
  [ -n "$E2E_TMUX" ] && tm kill-server >/dev/null 2>&1
  E2E_TMUX="$WORK/tmux.sock"
  PANE="$WORK/pane"
  rm -rf "$PANE"
  mkdir -p "$PANE"
  cat >"$WORK/tmux.conf" <<'CONF'
set -s escape-time 0
set -g status off
set -g history-limit 2000
set -g default-terminal "screen"
CONF
}

# Starts radview in DIR in a fresh 80 × 25 pane, with the arguments in the array RUN_ARGS (none
# by default: the dialogue), after echoing RUN_BEFORE when it is set. With STDIN (a file)
# standard input comes from it; with STDOUT standard output goes to it. Records `stty -g` of the pane before and after
# the run and the exit code into $WORK/pane/.
run_in_pane() {
  need tmux
  local dir=$1 stdin=${2:-} stdout=${3:-}
  fresh_pane
  {
    echo '#!/usr/bin/env bash'
    echo 'ulimit -c 0'
    printf 'cd %q || exit 1\n' "$dir"
    printf 'stty -g >%q\n' "$PANE/stty.before"
    printf 'touch %q\n' "$PANE/started"
    local redirect=""
    [ -n "$stdin" ] && redirect+=" <$(printf %q "$stdin")"
    [ -n "$stdout" ] && redirect+=" >$(printf %q "$stdout")"
    [ -n "${RUN_BEFORE:-}" ] && printf 'echo %q\n' "$RUN_BEFORE"
    printf '%q' "$RADVIEW"
    local argument
    for argument in "${RUN_ARGS[@]}"; do printf ' %q' "$argument"; done
    printf '%s\n' "$redirect"
    printf 'echo $? >%q\n' "$PANE/rc"
    printf 'stty -g >%q\n' "$PANE/stty.after"
    # Keep the pane, and what radview left on it, for capture-pane.
    echo 'exec sleep 100000'
  } >"$WORK/run.sh"
  tmux -S "$E2E_TMUX" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -s e2e \
    "bash --norc --noprofile $WORK/run.sh" || skip "tmux cannot start a session"
  local i
  for i in $(seq 100); do
    [ -e "$PANE/started" ] && break
    sleep 0.05
  done
}

pane_text() { tm capture-pane -p -t e2e; }

# Pane rows as they are, one per line, trailing blanks dropped.
pane_row() { pane_text | sed -n "${1}p"; }

type_text() { tm send-keys -t e2e -l "$1"; }
press() { tm send-keys -t e2e "$@"; }

wait_for_text() {
  local text=$1 seconds=${2:-10} i
  for i in $(seq $((seconds * 20))); do
    pane_text | grep -qF -- "$text" && return 0
    [ -e "$PANE/rc" ] && pane_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "the pane never showed \"$text\"; it shows:"
  pane_text | sed 's/^/  | /' >&2
  return 1
}

wait_for_exit() {
  local seconds=${1:-10} i
  for i in $(seq $((seconds * 20))); do
    [ -s "$PANE/stty.after" ] && return 0
    sleep 0.05
  done
  fail "radview did not end within ${seconds}s"
  return 1
}

running() { [ -e "$PANE/started" ] && [ ! -e "$PANE/rc" ]; }

# Exit code 0 and the terminal's settings as they were before the run.
expect_clean_exit() {
  local what=$1
  if [ ! -e "$PANE/rc" ]; then
    fail "$what: radview still runs"
    return
  fi
  local rc
  rc=$(cat "$PANE/rc")
  [ "$rc" = 0 ] && pass "$what: exit code 0" || fail "$what: exit code $rc"
  if cmp -s "$PANE/stty.before" "$PANE/stty.after"; then
    pass "$what: terminal settings restored"
  else
    fail "$what: terminal settings changed: $(cat "$PANE/stty.before") -> $(cat "$PANE/stty.after")"
  fi
  expect_terminal_modes "$what"
}

# The pane's modes as a program should leave them: the whole screen as the scroll region, the
# cursor shown, no insert or application-cursor mode, the main screen.
expect_terminal_modes() {
  local what=$1 modes
  modes=$(tm display-message -p -t e2e \
    '#{scroll_region_upper},#{scroll_region_lower},#{cursor_flag},#{insert_flag},#{keypad_cursor_flag},#{alternate_on}')
  expect_equal "$modes" "0,24,1,0,0,0" "$what: scroll region, cursor and modes given back"
}

# The pane, rows joined by newlines, holds TEXT (fixed string, may span rows).
expect_pane_has() {
  local text=$1 what=${2:-$1}
  if pane_text | grep -qF -- "$text"; then
    pass "pane shows $what"
  else
    fail "pane lacks $what (\"$text\"); it shows:"
    pane_text | sed 's/^/  | /' >&2
  fi
}

expect_pane_lacks() {
  local text=$1 what=${2:-$1}
  if pane_text | grep -qF -- "$text"; then
    fail "pane shows $what (\"$text\"), which it should not"
  else
    pass "pane does not show $what"
  fi
}

# Row N of the pane equals TEXT exactly (trailing blanks aside).
expect_row() {
  local n=$1 text=$2 row
  row=$(pane_row "$n")
  if [ "$row" = "$text" ]; then
    pass "row $n is \"$text\""
  else
    fail "row $n is \"$row\", not \"$text\""
    pane_text | sed 's/^/  | /' >&2
  fi
}

# Waits until row N equals TEXT, then checks it (a failure shows the pane).
wait_for_row() {
  local n=$1 text=$2 seconds=${3:-5} i
  for i in $(seq $((seconds * 20))); do
    [ "$(pane_row "$n")" = "$text" ] && break
    sleep 0.05
  done
  expect_row "$n" "$text"
}

# The first row at or below FROM that equals TEXT, or nothing.
find_row() {
  local text=$1 from=${2:-1}
  pane_text | awk -v t="$text" -v f="$from" 'NR >= f && $0 == t { print NR; exit }'
}

expect_equal() {
  local got=$1 want=$2 what=$3
  if [ "$got" = "$want" ]; then
    pass "$what"
  else
    fail "$what: got \"$got\", want \"$want\""
  fi
}

# The pid of radview in the pane (the wrapper's child), empty when it is not running. Read
# from /proc, so that no procps is needed.
radview_pid() {
  local shell_pid entry stat fields
  shell_pid=$(tm display-message -p -t e2e '#{pane_pid}' 2>/dev/null) || return
  for entry in /proc/[0-9]*; do
    read -r stat 2>/dev/null <"$entry/stat" || continue
    [[ $stat == *" (radview) "* ]] || continue
    # pid (comm) state ppid …
    read -r -a fields <<<"${stat##*) }"
    if [ "${fields[1]}" = "$shell_pid" ]; then
      echo "${entry#/proc/}"
      return
    fi
  done
}

# Changes the first item of data line N (from 1) of a classic listing, keeping its width.
set_data_item() {
  local file=$1 n=$2 item=$3 value=$4
  awk -v n="$n" -v item="$item" -v value="$value" '
    BEGIN { RS = "\r\n"; ORS = "\r\n" }
    /- - - RADIATION PATTERNS - - -/ { heading = NR }
    heading && NR == heading + 4 + n {
      line = $0; out = ""
      for (i = 1; i <= item; i++) {
        match(line, /^ *[^ ]+/)
        field = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1)
        if (i == item) field = sprintf("%" length(field) "s", value)
        out = out field
      }
      $0 = out line
    }
    { print }' "$file" >"$file.new" && mv "$file.new" "$file"
}

# ---- an interactive shell -----------------------------------------------------------------

# Starts an interactive bash with job control in DIR in a fresh 80 × 25 pane, as a user's
# terminal has it: prompt "$ ", no history file. Before every prompt the shell appends the
# status of the last command to $PANE/status and `stty -g` to $PANE/stty, one line each (the
# first before any command), so that a stopped job (148) and the job's end after `fg` can be
# told apart.
shell_in_pane() {
  need tmux
  local dir=$1
  fresh_pane
  {
    echo "PS1='\$ '"
    echo 'HISTFILE=/dev/null'
    printf 'cd %q || exit 1\n' "$dir"
    printf 'PROMPT_COMMAND='\''echo $? >>%q; stty -g >>%q'\''\n' "$PANE/status" "$PANE/stty"
  } >"$WORK/shellrc"
  tmux -S "$E2E_TMUX" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -s e2e \
    "bash --rcfile $(printf %q "$WORK/shellrc") --noprofile -i" || skip "tmux cannot start a session"
  wait_for_prompt 1
}

# Types a command line into the shell and Enter.
shell_run() {
  type_text "$1"
  press Enter
}

# Until the shell has shown its Nth prompt (the first is the one before any command).
wait_for_prompt() {
  local n=$1 seconds=${2:-10} i
  for i in $(seq $((seconds * 20))); do
    [ -s "$PANE/status" ] && [ "$(wc -l <"$PANE/status")" -ge "$n" ] && return 0
    sleep 0.05
  done
  fail "the shell never showed prompt $n; the pane shows:"
  pane_text | sed 's/^/  | /' >&2
  return 1
}

# The status the shell had from the last command.
shell_status() { tail -1 "$PANE/status"; }

# Whether the pane's terminal is in radview's raw mode (no signals from keys, no line editing)
# rather than the shell's (readline keeps the keys' signals).
pane_is_raw() {
  local settings
  settings=$(stty -F "$(tm display-message -p -t e2e '#{pane_tty}')" -a 2>/dev/null) || return 1
  grep -Eq '(^| )-isig( |$)' <<<"$settings" && grep -Eq '(^| )-icanon( |$)' <<<"$settings"
}

# Until the pane's terminal is raw (or, with "cooked", no longer raw).
wait_for_mode() {
  local want=$1 what=$2 seconds=${3:-10} i
  for i in $(seq $((seconds * 20))); do
    if pane_is_raw; then
      [ "$want" = raw ] && {
        pass "$what: the terminal in raw mode"
        return 0
      }
    elif [ "$want" = cooked ]; then
      pass "$what: the terminal out of raw mode"
      return 0
    fi
    sleep 0.05
  done
  fail "$what: the terminal is not $want"
  return 1
}

# The pane's mouse reporting as the program asked for it: any reports (1000, 1002) and their
# SGR form (1006), "11" both on, "00" both off.
pane_mouse() { tm display-message -p -t e2e '#{mouse_any_flag}#{mouse_sgr_flag}'; }

# Until the pane's mouse reporting is WANT.
wait_for_mouse() {
  local want=$1 what=$2 seconds=${3:-10} i
  for i in $(seq $((seconds * 20))); do
    [ "$(pane_mouse)" = "$want" ] && {
      pass "$what: mouse reports $want"
      return 0
    }
    sleep 0.05
  done
  fail "$what: mouse reports $(pane_mouse), not $want"
  return 1
}

# Until the pane no longer shows TEXT.
wait_for_text_gone() {
  local text=$1 seconds=${2:-10} i
  for i in $(seq $((seconds * 20))); do
    pane_text | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  fail "the pane still shows \"$text\"; it shows:"
  pane_text | sed 's/^/  | /' >&2
  return 1
}
