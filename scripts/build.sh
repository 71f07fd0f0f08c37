#!/usr/bin/env bash
# Installs what is missing, configures and builds radview into build/.
# Usage: scripts/build.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADVIEW_TESTS=OFF -DRADVIEW_BENCH=OFF "$@" >/dev/null
cmake --build build --target radview -j"$(nproc)"
