# --output against the file-size limit (ulimit -f): a failure of the command with the system's
# words, status 1, nothing left beside the target (no hidden temporary file, no partial
# picture), an old file of the target's name untouched; and a command whose reader goes away
# ends quietly by SIGPIPE, as a Unix filter does.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "Windows has neither the file-size limit (ulimit -f) nor SIGPIPE"

dir="$WORK/run"
mkdir -p "$dir"
cp "$SOURCE_DIR/examples/yagi5.out" "$dir/"
cd "$dir" || exit 1

# The names in the folder, hidden ones included, on one line.
names() { ls -A | tr '\n' ' '; }

# A GIF of 72 frames at scale 4 is some megabytes: far beyond a limit of 100 blocks of 1 KiB.
for target in new.gif old.gif; do
  [ "$target" = old.gif ] && printf 'the old picture' >old.gif
  before=$(names)
  (
    ulimit -f 100
    exec env -u DISPLAY -u WAYLAND_DISPLAY "$RADVIEW" --scale 4 -o "$target" yagi5.out
  ) </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  expect_equal "$status" 1 "$target past the file-size limit: status 1"
  expect_equal "$(cat "$WORK/err")" "radview: $target: File too large" \
    "$target past the file-size limit: the message"
  expect_equal "$(names)" "$before" "$target past the file-size limit: nothing left"
done
expect_equal "$(cat old.gif)" "the old picture" "the old file is untouched"

# The same picture without the limit is written whole.
env -u DISPLAY -u WAYLAND_DISPLAY "$RADVIEW" --scale 4 -o whole.gif yagi5.out </dev/null
expect_equal "$?" 0 "without the limit: status 0"
[ "$(stat -c %s whole.gif 2>/dev/null || echo 0)" -gt 102400 ] && pass "without the limit: written" ||
  fail "without the limit: whole.gif is missing or small"

# --list into a pipe whose reader has gone: no message, the end by SIGPIPE (141), as a Unix
# filter's in `radview --list | head -1`; started with SIGPIPE ignored, the failed write is
# said instead, status 1. The pipe is a FIFO whose only reader is closed before the run.
mkfifo "$WORK/pipe"
exec 3<>"$WORK/pipe" 4>"$WORK/pipe" 3<&-
env -u DISPLAY "$RADVIEW" --list yagi5.out >&4 2>"$WORK/err"
expect_equal "$?" 141 "--list into a closed pipe: ended by SIGPIPE"
expect_equal "$(cat "$WORK/err")" "" "--list into a closed pipe: nothing on standard error"
if env --ignore-signal=PIPE true 2>/dev/null; then
  env -u DISPLAY --ignore-signal=PIPE "$RADVIEW" --list yagi5.out >&4 2>"$WORK/err"
  expect_equal "$?" 1 "--list into a closed pipe, SIGPIPE ignored: status 1"
  expect_equal "$(cat "$WORK/err")" "radview: write error: Broken pipe" \
    "--list into a closed pipe, SIGPIPE ignored: the message"
fi
exec 4>&-
e2e_finish
