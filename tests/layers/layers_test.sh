#!/usr/bin/env bash
# The libraries depend in the directions that layers.txt declares, and the operating system
# stays in platform/: threads, signals, terminals, descriptors and windows are its business.
#
# With the source root alone (the build runs it so before compiling), it checks the sources:
# every product folder is a library of the table, a library uses only libraries listed above
# it, and each include names a folder its library may use, by its path from the source root,
# never through "..". With the build directory too, it also checks the build: each include root
# holds links to just the folders of its library's line, and every product file is compiled
# against its own library's root and nothing of the source tree (the source root included).
# Usage: layers_test.sh SOURCE-ROOT [BUILD-DIR]
set -uo pipefail
source_root=$(cd "${1:?source root}" && pwd) || exit 1
build=${2:-}
cd "$source_root" || exit 1

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# Folders that hold no product code.
not_product=" tests bench fuzz examples docs scripts completions cmake build "

declare -A uses
libraries=()
while read -r name rest; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  for used in $rest; do
    [[ -n "${uses[$used]:-}" ]] || fail "layers.txt: $name uses $used, which is not on a line above it"
  done
  [[ -d "$name" ]] || fail "layers.txt: there is no folder $name/"
  uses[$name]=" $name $rest "
  libraries+=("$name")
done <layers.txt

for folder in */; do
  folder=${folder%/}
  [[ "$not_product" == *" $folder "* || "$folder" == build* ]] && continue
  compgen -G "$folder/*.[hc]*" >/dev/null || continue
  [[ -n "${uses[$folder]:-}" ]] || fail "$folder/ holds code but is no library of layers.txt"
done

system_headers='^(unistd\.h|fcntl\.h|poll\.h|termios\.h|signal\.h|csignal|sched\.h|pthread\.h|thread|mutex|condition_variable|future|sys/[a-z_]+\.h|SDL.*|X11/.*|windows\.h|winsock2?\.h|io\.h|conio\.h|direct\.h|shellapi\.h|process\.h)$'

for library in "${libraries[@]}"; do
  for file in "$library"/*.h "$library"/*.cpp; do
    [[ -e "$file" ]] || continue
    while IFS=: read -r line text; do
      include=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$text")
      folder=${include%%/*}
      if [[ "$include" == *..* ]]; then
        fail "$file:$line: includes $include through \"..\""
      elif [[ "$text" == *'"'* && "$include" != */* ]]; then
        fail "$file:$line: includes $include without its folder"
      elif [[ "$text" == *'"'* || -n "${uses[$folder]:-}" ]]; then
        [[ "${uses[$library]}" == *" $folder "* ]] ||
          fail "$file:$line: includes $include, but $library/ may not use $folder/"
      elif [[ "$library" != platform && "$include" =~ $system_headers ]]; then
        fail "$file:$line: includes <$include>: only platform/ calls the operating system"
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file")
  done
done

if [[ -n "$build" ]]; then
  build=$(cd "$build" && pwd) || exit 1
  for library in "${libraries[@]}"; do
    root="$build/include/$library"
    expected=$(tr ' ' '\n' <<<"${uses[$library]}" | sed '/^$/d' | sort | tr '\n' ' ')
    found=$(ls -A "$root" 2>/dev/null | sort | tr '\n' ' ')
    [[ "$found" == "$expected" ]] || fail "$root holds $found, not $expected"
    for link in "$root"/*; do
      [[ "$(readlink "$link")" == "$source_root/${link##*/}" ]] ||
        fail "$link does not lead to $source_root/${link##*/}"
    done
  done
  # Every product file compiled, with the include directories it was given.
  problems=$(python3 - "$source_root" "$build" "${libraries[@]}" <<'EOF'
import json, os, shlex, sys

source_root, build, libraries = sys.argv[1], sys.argv[2], sys.argv[3:]
compiled = set()
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    library = os.path.relpath(path, source_root).split(os.sep)[0]
    if library not in libraries:
        continue
    compiled.add(path)
    words = entry.get("arguments") or shlex.split(entry["command"])
    directories = []
    for i, word in enumerate(words):
        for flag in ("-I", "-iquote", "-isystem", "-idirafter"):
            if word == flag and i + 1 < len(words):
                directories.append(words[i + 1])
            elif word.startswith(flag) and len(word) > len(flag) and flag == "-I":
                directories.append(word[len(flag):])
    own = os.path.join(build, "include", library)
    directories = [os.path.normpath(os.path.join(entry["directory"], d)) for d in directories]
    for directory in directories:
        under = lambda top: directory == top or directory.startswith(top + os.sep)
        if under(build) and directory != own or not under(build) and under(source_root):
            print(f"{path} is compiled against {directory}, not {own} alone")
    if own not in directories:
        print(f"{path} is compiled without {own}")
# Files with a twin for each system: a build for Windows compiles the win_ ones, any other
# build the posix_ ones.
windows = any(os.path.basename(path).startswith("win_") for path in compiled)
other_system = "posix_" if windows else "win_"
for library in libraries:
    for name in sorted(os.listdir(os.path.join(source_root, library))):
        path = os.path.join(source_root, library, name)
        if name.startswith(other_system):
            if path in compiled:
                print(f"{path} is compiled, but its system is not the build's")
            continue
        if name.endswith(".cpp") and path not in compiled:
            print(f"{path} is not compiled")
EOF
)
  [[ -z "$problems" ]] || fail "$problems"
fi

[[ "$failures" -eq 0 ]] && echo "layers as they should be"
exit $((failures > 0))
