# A drawing written as SVG renders in a browser as the picture would: headless Chromium takes a
# screenshot of the sample that radview_svg_sample writes, and a few known pixels are checked.
# The lines and the circle have their exact colours (crispEdges: no anti-aliasing), both end
# pixels of a line are covered and the pixels beside them are not; a caption's cells are black
# behind its glyphs, over the line drawn before it. Then radview's own pictures (the side view
# and the view from above, in English and Spanish, the cuts and the sweep chart), rendered by
# Chromium and by librsvg (rsvg-convert), are compared with the PNG of the same picture: every
# text cell inked where the PNG has a character and blank where it has a blank, and the lines
# where the PNG has them (radview_render_compare). Each renderer that is not installed is
# skipped, saying so.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
need /usr/bin/convert
command -v chromium >/dev/null || command -v rsvg-convert >/dev/null ||
  skip "neither chromium nor rsvg-convert is installed"
compare_tool="$BUILD_DIR/radview_render_compare"
[ -x "$compare_tool" ] || skip "no radview_render_compare beside the binary"

# The sandbox needs user namespaces, which a root process in a container may lack.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
mkdir -p "$WORK/home"

# Chromium's screenshot of the SVG at SVG into SHOT; 640 × 480, as the picture.
chromium_shot() {
  local svg=$1 shot=$2
  HOME="$WORK/home" timeout 120 chromium --headless --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --hide-scrollbars --force-device-scale-factor=1 "${sandbox[@]}" \
    --user-data-dir="$(mktemp -d "$WORK/profile.XXXXXX")" --screenshot="$shot" \
    --window-size=640,480 "file://$svg" >"$WORK/chromium.log" 2>&1
  [ -s "$shot" ]
}

# --- radview's pictures, each renderer against the PNG ----------------------------------------
dir="$WORK/pictures"
mkdir -p "$dir"
cp "$SOURCE_DIR/examples/yagi5.out" "$dir/"
pictures=(
  "side|"
  "side, Spanish|--lang es"
  "from above, turned|--horizontal"
  "side at azimuth 200, tilted|--azimuth 200 --tilt 60 --mesh"
  "azimuth cut|--cut azimuth"
  "elevation cut, Spanish|--cut elevation --lang es"
  "sweep chart|--chart"
  "vertical gain|--gain vertical"
)
for renderer in chromium rsvg-convert; do
  if ! command -v "$renderer" >/dev/null; then
    e2e_log "no $renderer: its rendering of the pictures is not compared"
    continue
  fi
  for entry in "${pictures[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<<"${entry#*|}"
    picture="$dir/p-$RANDOM"
    (cd "$dir" && "$RADVIEW" "${arguments[@]}" -o "$picture.png" yagi5.out &&
      "$RADVIEW" "${arguments[@]}" -o "$picture.svg" yagi5.out) ||
      {
        fail "$name: radview did not write the PNG and the SVG"
        continue
      }
    if [ "$renderer" = chromium ]; then
      chromium_shot "$picture.svg" "$picture-shot.png" ||
        {
          fail "$name: no screenshot: $(tail -5 "$WORK/chromium.log")"
          continue
        }
    else
      rsvg-convert -o "$picture-shot.png" "$picture.svg" 2>"$WORK/rsvg.log" ||
        {
          fail "$name: rsvg-convert failed: $(tail -3 "$WORK/rsvg.log")"
          continue
        }
    fi
    if "$compare_tool" "$picture.png" "$picture.svg" "$picture-shot.png" >"$picture.diff" 2>&1; then
      pass "$renderer: $name: text cells and lines where the PNG has them"
    else
      fail "$renderer: $name: $(head -5 "$picture.diff")"
    fi
  done
done

# --- The sample's known pixels, in Chromium -------------------------------------------------
command -v chromium >/dev/null || {
  e2e_log "no chromium: the sample's pixels are not checked"
  e2e_finish
}

sample="$BUILD_DIR/radview_svg_sample"
[ -x "$sample" ] || skip "no radview_svg_sample beside the binary"
"$sample" "$WORK/sample.svg" || {
  fail "radview_svg_sample failed"
  e2e_finish
}

if ! chromium_shot "$WORK/sample.svg" "$WORK/shot.png"; then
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
