# A drawing written as SVG renders in a browser as the picture would: headless Chromium takes a
# screenshot of the sample that radview_svg_sample writes, and a few known pixels are checked.
# The lines and the circle have their exact colours (crispEdges: no anti-aliasing), both end
# pixels of a line are covered and the pixels beside them are not; a caption's cells are black
# behind its glyphs, over the line drawn before it. Skipped when Chromium is not installed.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need chromium /usr/bin/convert

sample="$BUILD_DIR/radview_svg_sample"
[ -x "$sample" ] || skip "no radview_svg_sample beside the binary"
"$sample" "$WORK/sample.svg" || {
  fail "radview_svg_sample failed"
  e2e_finish
}

# The sandbox needs user namespaces, which a root process in a container may lack.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
mkdir -p "$WORK/home"
HOME="$WORK/home" timeout 120 chromium --headless --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --hide-scrollbars --force-device-scale-factor=1 "${sandbox[@]}" \
  --user-data-dir="$(mktemp -d "$WORK/profile.XXXXXX")" --screenshot="$WORK/shot.png" \
  --window-size=640,480 "file://$WORK/sample.svg" >"$WORK/chromium.log" 2>&1
if [ ! -s "$WORK/shot.png" ]; then
  fail "no screenshot: $(tail -5 "$WORK/chromium.log")"
  e2e_finish
fi

size=$(/usr/bin/convert "$WORK/shot.png" -format '%wx%h' info:)
expect_equal "$size" "640x480" "screenshot size"

# One call for every pixel: "x,y=RRGGBB" lines.
# shellcheck disable=SC2054  # the commas are inside the elements
pixels=(
  # the background
  5,400=000000 639,479=000000
  # the green line from (100, 100) to (500, 100): both ends covered, nothing beside it
  100,100=55FF55 300,100=55FF55 500,100=55FF55
  99,100=000000 501,100=000000 300,99=000000 300,101=000000
  # the yellow circle about (320, 300), radius 50: top, bottom, left, right; inside and outside
  320,250=FFFF55 320,350=FFFF55 270,300=FFFF55 370,300=FFFF55
  320,249=000000 320,251=000000 320,300=000000
  # the magenta line along row 8: under the caption's blank cell black, right of it magenta
  12,8=000000 60,8=FF55FF 120,8=FF55FF 121,8=000000
  # the blue diagonal: both ends and the middle
  600,400=5555FF 610,410=5555FF 620,420=5555FF 621,421=000000
)
format=""
for pixel in "${pixels[@]}"; do
  format+="${pixel%%=*}=%[hex:p{${pixel%%=*}}]\n"
done
actual=$(/usr/bin/convert "$WORK/shot.png" -format "$format" info: 2>&1)
for pixel in "${pixels[@]}"; do
  got=$(grep -m1 "^${pixel%%=*}=" <<<"$actual" | cut -d= -f2)
  expect_equal "$got" "${pixel#*=}" "pixel ${pixel%%=*}"
done

# The caption's first cell holds the glyph "A": some ink, whatever the font.
ink=$(/usr/bin/convert "$WORK/shot.png" -crop 8x16+0+0 +repage -colorspace gray -format '%[fx:maxima]' info:)
if awk -v m="$ink" 'BEGIN { exit !(m > 0.5) }'; then
  pass "the caption's first cell has ink"
else
  fail "the caption's first cell is blank (brightest $ink)"
fi

e2e_finish
