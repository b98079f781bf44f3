#!/usr/bin/env bash
# Builds, in the build folder given, the one-line programs that tests/CMakeLists.txt writes for
# the floors: each downward include must compile, each upward or sideways include must fail
# because its header is not found.
set -uo pipefail
build=$1; shift
status=0
for entry in "$@"; do
  kind=${entry%%:*}; rest=${entry#*:}; target=${rest%%:*}; header=${rest#*:}
  output=$(cmake --build "$build" --target "$target" 2>&1)
  built=$?
  if [ "$kind" = down ]; then
    if [ $built -ne 0 ]; then echo "$target: $header should compile:"; echo "$output"; status=1; fi
  elif [ $built -eq 0 ]; then
    echo "$target: $header compiled, but it is above or beside its floor"; status=1
  elif ! grep -q "$header: No such file or directory" <<<"$output"; then
    echo "$target: failed for another reason than a hidden header:"; echo "$output"; status=1
  else
    echo "$target: $header is not found, as it should be"
  fi
done
exit $status
