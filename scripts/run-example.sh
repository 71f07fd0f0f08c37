#!/usr/bin/env bash
# Builds radview and starts it in examples/, where the bundled listings are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cat <<'TXT'
Answer the three questions, for example:
  Archivo de entrada: yagi3
  Cantidad de valores de Theta computados? 37
  Diagrama (1)-Horizontal (2)-Vertical? 2
Left and right arrows turn the view; any other key ends.
TXT
cd examples
exec ../build/radview
