# Listings too big to hold, on real files: a sweep repeated past 2 GiB, listed and drawn, the
# late tables as well as the first, with the memory of a small listing; the list's first line
# out long before the listing is read through; and a listing of very many tiny tables, listed
# and summed up with no more memory than one table takes.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "wine's own memory hides the program's peak (and its reads of a FIFO are not a listing's)"
need /usr/bin/time mkfifo

dir="$WORK/run"
mkdir -p "$dir"
cp "$SOURCE_DIR/examples/yagi5.out" "$dir/"
cd "$dir" || exit 1

# The repeated sweep takes 2.2 GB of disk for a few seconds.
available=$(df -Pk . | awk 'NR == 2 { print $4 }')
[ "${available:-0}" -gt $((3 * 1024 * 1024)) ] || skip "less than 3 GiB free for the big listing"

# The fields of a line, single blanks between them.
fields() { tr -s ' ' | sed 's/^ //'; }

# Peak resident memory in kB of one run, its status in $WORK/status.
peak_memory() { # output-file command...
  local output=$1
  shift
  /usr/bin/time -f %M -o "$WORK/memory" env -u DISPLAY "$@" >"$output" 2>"$WORK/err"
  echo $? >"$WORK/status"
  tail -1 "$WORK/memory"
}

# --- a sweep past 2 GiB ------------------------------------------------------------------------
# yagi5.out is a sweep of three tables; 7100 of them in a row are 2 156 625 000 bytes.
for _ in $(seq 100); do cat yagi5.out; done >hundred.out
for _ in $(seq 71); do cat hundred.out; done >big.out
rm hundred.out
size=$(stat -c %s big.out)
[ "$size" -gt 2147483648 ] && pass "the listing is over 2 GiB ($size bytes)" ||
  fail "the listing is only $size bytes"
lines=$(wc -l <yagi5.out)   # its last line has no line end: each copy's runs into the next
tables=$((3 * 7100))

small=$(peak_memory small.list "$RADVIEW" --list yagi5.out)
big=$(peak_memory big.list "$RADVIEW" --list big.out)
expect_equal "$(cat "$WORK/status")" 0 "--list of the big listing: exit status"
expect_equal "$(cat "$WORK/err")" "" "--list of the big listing: nothing on standard error"
expect_equal "$(($(wc -l <big.list) - 1))" "$tables" "--list of the big listing: every table"
last_heading=$(((7100 - 1) * lines + 2012))
expect_equal "$(tail -1 big.list | fields)" "$tables 14.2000 19x37 703 9.95 $last_heading 42.471 7.3288 1.255" \
  "--list of the big listing: its last table"
[ "$big" -le $((small + 20 * 1024)) ] &&
  pass "--list takes ${big} kB on the big listing, ${small} kB on one sweep" ||
  fail "--list takes ${big} kB on the big listing, ${small} kB on one sweep"

# The pictures of the first table and of the last are those of the sweep's own.
{ env -u DISPLAY "$RADVIEW" -o first.png yagi5.out &&
  env -u DISPLAY "$RADVIEW" -n 3 -o third.png yagi5.out; } || fail "the sweep's pictures"
for case in "1 first.png" "$tables third.png"; do
  set -- $case
  rm -f drawn.png
  env -u DISPLAY "$RADVIEW" -n "$1" -o drawn.png big.out 2>"$WORK/err"
  status=$?
  expect_equal "$status $(cat "$WORK/err")" "0 " "--output of table $1 of the big listing"
  cmp -s drawn.png "$2" && pass "table $1 of the big listing is drawn as the sweep's" ||
    fail "table $1 of the big listing is not drawn as the sweep's"
done

# The first line comes while the listing is still being read.
mkfifo list.fifo
env -u DISPLAY "$RADVIEW" --list big.out >list.fifo 2>/dev/null &
pid=$!
E2E_PIDS+=("$pid")
exec 3<list.fifo
read -r header <&3
read -r first <&3
if kill -0 "$pid" 2>/dev/null; then
  pass "--list gave its first table before reading the listing through"
else
  fail "--list ended before its first line was read"
fi
expect_equal "$(echo "$first" | fields)" "1 14.0000 19x37 703 9.69 300 43.054 -5.8534 1.216" \
  "--list's first table"
exec 3<&-
wait "$pid" 2>/dev/null
rm -f big.out

# --- very many tiny tables -----------------------------------------------------------------
# Each a heading, its header lines and two records, after a FREQUENCY line: 100 000 of them.
awk 'BEGIN {
  for (k = 0; k < 100000; k++) {
    printf "                                FREQUENCY : %.4E MHz\n", 1 + k / 1000
    print "                             ---------- RADIATION PATTERNS -----------"
    print ""
    print " ---- ANGLES -----     ----- POWER GAINS -----"
    print "  THETA      PHI       VERTC    HORIZ    TOTAL"
    print " DEGREES   DEGREES        DB       DB       DB"
    print "   90.00      0.00   -999.99     6.20     6.20      0.0000    -90.00 LINEAR"
    print "   90.00    180.00   -999.99     1.10     1.10      0.0000    -90.00 LINEAR"
    print ""
  }
}' >tiny.out
head -9 tiny.out >one.out
for mode in "--list" "--summary" "--summary --json"; do
  # shellcheck disable=SC2086
  one=$(peak_memory one.txt "$RADVIEW" $mode one.out)
  # shellcheck disable=SC2086
  many=$(peak_memory many.txt "$RADVIEW" $mode tiny.out)
  count=$(grep -c '^ *[0-9{]' many.txt)
  expect_equal "$(cat "$WORK/status") $count" "0 100000" "$mode of 100000 tables: every one"
  [ "$many" -le $((one + 4 * 1024)) ] &&
    pass "$mode takes ${many} kB for 100000 tables, ${one} kB for one" ||
    fail "$mode takes ${many} kB for 100000 tables, ${one} kB for one"
done

e2e_finish
