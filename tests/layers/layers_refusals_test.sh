#!/usr/bin/env bash
# The layers check refuses each kind of wrong include, in a small tree of three libraries of
# its own: clean, it passes; with one wrong line planted, it fails and names the line. Likewise
# for a build of that tree: an include root with a link too many, or a product file compiled
# against the source tree or another library's root.
# Usage: layers_refusals_test.sh SOURCE-ROOT
set -uo pipefail
check="$(cd "${1:?source root}" && pwd)/tests/layers/layers_test.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

plant_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"/{low,high,platform,tests}
  cd "$scratch/tree" || exit 1
  printf '# a comment\nlow\nplatform  low\nhigh      low\n' >layers.txt
  printf '#pragma once\n#include <string>\n' >low/low.h
  printf '#include "low/low.h"\n#include <termios.h>\n' >platform/port.cpp
  printf '#include "high/high.h"\n#include "low/low.h"\n' >high/high.cpp
  printf '#pragma once\n' >high/high.h
  printf '#include "platform/port.h"\n' >tests/any_test.cpp
}

failures=0
plant_tree
if ! output=$(bash "$check" "$scratch/tree" 2>&1); then
  echo "the clean tree is refused: $output"
  failures=$((failures + 1))
fi

# file | line planted | what the refusal says
cases=(
  'high/high.cpp|#include "platform/port.h"|high/ may not use platform/'
  'low/low.h|#include "high/high.h"|low/ may not use high/'
  'high/high.cpp|#include "../platform/port.h"|through ".."'
  'high/high.cpp|#include "low/../platform/port.h"|through ".."'
  'high/high.cpp|#include <platform/port.h>|high/ may not use platform/'
  'high/high.cpp|#include "high.h"|without its folder'
  'high/high.cpp|#include "tests/support/fake.h"|high/ may not use tests/'
  'low/low.h|#include <unistd.h>|only platform/ calls the operating system'
  'high/high.cpp|  #  include <thread>|only platform/ calls the operating system'
  'layers.txt|=low high\nplatform low\nhigh low|low uses high, which is not on a line above it'
  'layers.txt|late  early|late uses early, which is not on a line above it'
  'layers.txt|ghost|there is no folder ghost/'
  'stray/stray.cpp|int x;|stray/ holds code but is no library'
)
for case in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$case"
  plant_tree
  mkdir -p "$(dirname "$file")"
  [[ "$file" == layers.txt && "$line" == late* ]] && mkdir -p late
  # "=…" stands for the whole file.
  if [[ "$line" == =* ]]; then printf '%b\n' "${line#=}" >"$file"; else echo "$line" >>"$file"; fi
  if output=$(bash "$check" "$scratch/tree" 2>&1); then
    echo "not refused: '$line' in $file"
    failures=$((failures + 1))
  elif [[ "$output" != *"$expected"* ]]; then
    echo "'$line' in $file refused as: $output (expected: $expected)"
    failures=$((failures + 1))
  fi
done

# The build: include roots of links, and the compile commands of the product files.
plant_build() { # extra-link include-flag
  plant_tree
  local build="$scratch/build"
  rm -rf "$build"
  for library in low platform high; do mkdir -p "$build/include/$library"; done
  ln -s "$scratch/tree/low" "$build/include/low/low"
  ln -s "$scratch/tree/platform" "$build/include/platform/platform"
  ln -s "$scratch/tree/low" "$build/include/platform/low"
  ln -s "$scratch/tree/high" "$build/include/high/high"
  ln -s "$scratch/tree/low" "$build/include/high/low"
  [[ -n "$1" ]] && ln -s "$scratch/tree/$1" "$build/include/high/$1"
  cat >"$build/compile_commands.json" <<EOF
[{"directory": "$build", "file": "$scratch/tree/platform/port.cpp",
  "command": "c++ -I$build/include/platform -c $scratch/tree/platform/port.cpp"},
 {"directory": "$build", "file": "$scratch/tree/high/high.cpp",
  "command": "c++ -I$build/include/high $2 -c $scratch/tree/high/high.cpp"}]
EOF
  bash "$check" "$scratch/tree" "$build" 2>&1
}
# extra link | include flag | what the refusal says ("" for none)
build_cases=(
  '||'
  'platform||include/high holds high low platform , not high low '
  "|-I $scratch/tree|is compiled against $scratch/tree, not"
  "|-I$scratch/build/include/platform|is compiled against $scratch/build/include/platform"
)
for case in "${build_cases[@]}"; do
  IFS='|' read -r link flag expected <<<"$case"
  if output=$(plant_build "$link" "$flag"); then
    [[ -z "$expected" ]] && continue
    echo "not refused: the build with '$link' '$flag'"
  elif [[ -n "$expected" && "$output" == *"$expected"* ]]; then
    continue
  else
    echo "the build with '$link' '$flag': $output (expected: ${expected:-a pass})"
  fi
  failures=$((failures + 1))
done

[[ "$failures" -eq 0 ]] && echo "every wrong include refused"
exit $((failures > 0))
