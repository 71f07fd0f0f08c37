# Hostile names and places for the real binary, answers from a file, the report on standard
# output: a listing it may not read (as a user other than root), a FIFO that no one writes and
# a device in the listing's place (75, never waiting), and a whole view in a read-only
# directory, after which nothing anywhere has been written.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "wine runs in root's prefix only, not as nobody, and Windows has no FIFOs or /dev"
need setsid timeout

address='[0-9A-F]\{4\}:[0-9A-F]\{4\}'
chmod 755 "$WORK"
dir="$WORK/run"
mkdir -p "$dir"
chmod 755 "$dir"

# Runs radview in DIR with ANSWERS on standard input, as nobody when we are root; standard
# output into $WORK/out. Gives the exit code; 124 when it had to be stopped.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  need setpriv
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
run_radview() {
  local in_dir=$1 answers=$2
  printf '%s' "$answers" >"$WORK/answers"
  chmod 644 "$WORK/answers"
  (cd "$in_dir" && HOME="$WORK/home" TMPDIR="$WORK/tmp" setsid -w timeout 15 \
    "${as_user[@]}" "$RADVIEW" <"$WORK/answers" >"$WORK/out" 2>"$WORK/err")
}
mkdir -p "$WORK/home" "$WORK/tmp"
chmod 555 "$WORK/home"
chmod 1777 "$WORK/tmp"

expect_report() {
  local what=$1 message=$2 rc=$3
  expect_equal "$rc" 0 "$what: exit code 0"
  if grep -q "^$message in module RADVIEW  at address $address"$'\r'"\?\$" "$WORK/out"; then
    pass "$what: \"$message\" reported"
  else
    fail "$what: standard output holds: $(od -c "$WORK/out" | head -4)"
  fi
}

# --- a listing that may not be read ---------------------------------------------------------
printf -- '- - - RADIATION PATTERNS - - -\r\n' >"$dir/SECRET.OUT"
chmod 000 "$dir/SECRET.OUT"
run_radview "$dir" $'secret\r19\r2\r'
expect_report "a listing without read permission" "Path/File access error" $?
rm -f "$dir/SECRET.OUT"

# --- a FIFO that no one writes, a device: refused, never waited on --------------------------
mkfifo "$dir/FIFO.OUT"
start=$SECONDS
run_radview "$dir" $'fifo\r19\r2\r'
rc=$?
expect_report "a FIFO as the listing" "Path/File access error" "$rc"
[ $((SECONDS - start)) -lt 10 ] && pass "the FIFO is not waited on" || fail "it waited on the FIFO"
rm -f "$dir/FIFO.OUT"
for device in /dev/zero /dev/null /dev/tty; do
  [ -e "$device" ] || continue
  ln -s "$device" "$dir/DEVICE.OUT"
  run_radview "$dir" $'device\r19\r2\r'
  expect_report "$device as the listing" "Path/File access error" $?
  rm -f "$dir/DEVICE.OUT"
done
mkdir "$dir/FOLDER.OUT"
run_radview "$dir" $'folder\r19\r2\r'
expect_report "a directory as the listing" "Path/File access error" $?
rmdir "$dir/FOLDER.OUT"

# --- a whole view in a read-only directory writes nothing, anywhere -------------------------
if command -v Xvfb >/dev/null && command -v nec2c >/dev/null; then
  start_x
  make_listing "$dir" DIPOLE.OUT
  chmod 444 "$dir/DIPOLE.OUT"
  chmod 555 "$dir"
  before=$(ls -la --time-style=full-iso "$dir" "$WORK/home" "$WORK/tmp")
  run_radview "$dir" "dipole"$'\r'"$NEC_THETA_COUNT"$'\r2\rq'
  rc=$?
  expect_equal "$rc" 0 "a view in a read-only directory: exit code 0"
  [ ! -s "$WORK/out" ] && pass "nothing on standard output" || fail "output: $(head -3 "$WORK/out")"
  after=$(ls -la --time-style=full-iso "$dir" "$WORK/home" "$WORK/tmp")
  expect_equal "$after" "$before" "nothing written beside the listing, in HOME or TMPDIR"
  chmod 755 "$dir"
fi
e2e_finish
