# Comparisons through the real binary: --rings sqrt is the single picture byte for byte; several
# listings list with a file column; the window of two tables shows what --output draws of them,
# Page Down moves each one table on, and s saves what it shows.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

dir="$WORK/run"
mkdir -p "$dir"
cp "$SOURCE_DIR/examples/yagi5.out" "$SOURCE_DIR/examples/dipole.out" "$dir/"
cd "$dir" || exit 1

# The default ring scale, named, changes no byte of a cut, a side view or a view from above.
for view in "--cut azimuth" "--cut elevation" "--vertical" "--horizontal"; do
  # shellcheck disable=SC2086
  "$RADVIEW" $view -o plain.png yagi5.out && "$RADVIEW" --rings sqrt $view -o sqrt.png yagi5.out
  cmp -s plain.png sqrt.png && pass "--rings sqrt $view: the same bytes" ||
    fail "--rings sqrt $view differs from the picture without it"
done
"$RADVIEW" --rings sqrt --cut azimuth -o sqrt.svg yagi5.out && "$RADVIEW" --cut azimuth -o plain.svg yagi5.out
cmp -s plain.svg sqrt.svg && pass "--rings sqrt: the same SVG" || fail "--rings sqrt: another SVG"

out=$("$RADVIEW" --list yagi5.out dipole.out)
expect_equal "$?" 0 "--list of two listings ends with 0"
expect_equal "$(printf '%s\n' "$out" | awk '{print $1, $2}' | tr '\n' ' ')" \
  "file table yagi5.out 1 yagi5.out 2 yagi5.out 3 dipole.out 1 " "--list of two listings: a file column"

"$RADVIEW" -o dipole.out yagi5.out dipole.out 2>err.txt
expect_equal "$?" 2 "an --output of the listing's extension is a usage error"
cp dipole.out dipole.png
"$RADVIEW" -o dipole.png yagi5.out dipole.png 2>err.txt
expect_equal "$?" 1 "--output onto the second listing fails"
expect_equal "$(cat err.txt)" "radview: dipole.png: is the listing being read" "and says why"
cmp -s dipole.out dipole.png && pass "the listing is untouched" || fail "the listing was changed"

need xdotool
start_x
"$RADVIEW" --table 1,2 --cut azimuth -o first.png yagi5.out
"$RADVIEW" --table 2,3 --cut azimuth -o next.png yagi5.out
"$RADVIEW" --window --table 1,2 --cut azimuth yagi5.out </dev/null >window.out 2>&1 &
shown=$!
E2E_PIDS+=("$shown")
if id=$(window_id 15) && [ -n "$id" ]; then
  expect_window_shows first.png "the window shows the two tables as --output draws them"
  window_key Next
  expect_window_shows next.png "Page Down: each pattern one table on"
  window_key s
  for _ in $(seq 40); do [ -s yagi5-az-90.png ] && break; sleep 0.05; done
  cmp -s yagi5-az-90.png next.png && pass "s saves the comparison as the first listing's cut" ||
    fail "s saved no yagi5-az-90.png of the picture shown: $(ls)"
  window_key q
  wait "$shown"
  expect_equal "$?" 0 "q ends the comparison's window with 0"
else
  fail "no window for the comparison"
fi
e2e_finish
