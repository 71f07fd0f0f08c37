#!/usr/bin/env bash
# Builds radview and starts it in examples/, where the bundled listings are. The hint below
# stays on screen until Enter is pressed: the viewer clears the screen as it starts, and its
# questions are then asked on a clean screen, exactly as radview asks them anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cat <<'TXT'
Answer the three questions with one of the bundled listings, for example:
  Archivo de entrada:yagi3
  Cantidad de valores de Theta computados:? 37
  Diagrama (1)-Horizontal (2)-Vertical:? 2
The listings and their theta counts: dipole 37, yagi3 37, vertical 19, yagi5 19 (the dialogue
draws the first of its three frequencies).
The third answer: 1 looks from above, 2 from the side. In the side view the left and right
arrows turn the viewpoint 5 degrees a key; any other key ends (in the view from above, any key).
Note the answers above (the screen is cleared when radview starts). The command line needs
none: ../build/radview yagi5.out, and ../build/radview --help for the rest.
TXT
# Only from a terminal: piped answers go to the viewer untouched.
if [ -t 0 ]; then read -r -p "Press Enter to start radview... " _; fi
cd examples
exec ../build/radview
