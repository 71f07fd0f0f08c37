#!/usr/bin/env bash
# The folders depend in one direction: viewer/ and platform/ on services/, app/ on all three.
# The build already refuses an include from a folder a library may not use; this also keeps the
# operating system out of services/ and viewer/: threads, signals, terminals, descriptors and
# windows are platform/'s business.
# Usage: layers_test.sh SOURCE-ROOT
set -uo pipefail
cd "${1:?source root}" || exit 1

failures=0
refuse() { # folder pattern why
  local hits
  hits=$(grep -n -E "$2" "$1"/*.h "$1"/*.cpp 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$1/ $3:"
    echo "$hits"
    failures=$((failures + 1))
  fi
}

system_headers='#include <(unistd\.h|fcntl\.h|poll\.h|termios\.h|signal\.h|csignal|sched\.h|pthread\.h|thread|mutex|condition_variable|future|sys/[a-z_]+\.h|SDL[^>]*|X11/[^>]*)>'

refuse services '#include "(viewer|platform|app)/' "includes a folder above it"
refuse services "$system_headers" "calls the operating system"
refuse viewer '#include "(platform|app)/' "includes a folder it may not use"
refuse viewer "$system_headers" "calls the operating system"
refuse platform '#include "(viewer|app)/' "includes a folder it may not use"

[ "$failures" -eq 0 ] && echo "layers as they should be"
exit $((failures > 0))
