#!/usr/bin/env bash
# Builds radview and starts it in examples/, where the bundled listings are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cat <<'TXT'
Answer the three questions with one of the bundled listings, for example:
  Archivo de entrada:yagi3
  Cantidad de valores de Theta computados:? 37
  Diagrama (1)-Horizontal (2)-Vertical:? 2
The listings and their theta counts: dipole 37, yagi3 37, vertical 19.
The third answer: 1 looks from above, 2 from the side. In the side view the left and right
arrows turn the viewpoint 5 degrees a key; any other key ends (in the view from above, any key).
TXT
cd examples
exec ../build/radview
