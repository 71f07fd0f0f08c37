# What the program writes when it only shows a picture: nothing. The dialogue and the command
# line's window, each in a real window under Xvfb, with the user's cache folder and home folder
# pointed at empty folders of the test's own (graphics drivers keep their shader caches there),
# leave those folders and the working folder as they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need xdotool
start_x

dir="$WORK/run"
mkdir -p "$dir" "$WORK/cache" "$WORK/home"
cp "$SOURCE_DIR/examples/dipole.out" "$dir/DIPOLE.OUT"
cd "$dir" || exit 1

# Runs radview with the private folders and no renderer chosen from outside.
radview_private() {
  env -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION \
    XDG_CACHE_HOME="$WORK/cache" HOME="$WORK/home" "$RADVIEW" "$@"
}

expect_nothing_written() {
  local what=$1
  [ -z "$(find "$WORK/cache" "$WORK/home" -mindepth 1 | head -3)" ] &&
    pass "$what: nothing in the cache or home folder" ||
    fail "$what wrote $(find "$WORK/cache" "$WORK/home" -mindepth 1 | head -3)"
  expect_equal "$(ls -A "$dir")" "DIPOLE.OUT" "$what: nothing in the working folder"
}

# The dialogue: the answers from a pipe, the first picture in the window, the end when the pipe
# runs out.
printf 'dipole\r37\r2\r' | radview_private >"$WORK/dialogue.out" 2>"$WORK/dialogue.err"
expect_equal "$?" 0 "the dialogue ends with 0"
grep -q . "$WORK/dialogue.err" && fail "the dialogue said $(head -3 "$WORK/dialogue.err")"
expect_nothing_written "the dialogue"

# The command line's window, started as from a launcher and ended with q.
radview_private DIPOLE.OUT </dev/null >"$WORK/window.out" 2>&1 &
shown=$!
E2E_PIDS+=("$shown")
if id=$(window_id 15) && [ -n "$id" ]; then
  window_key q
  wait "$shown"
  expect_equal "$?" 0 "the command line's window ends with 0"
  expect_nothing_written "the command line's window"
else
  fail "radview LISTING opened no window"
fi
e2e_finish
