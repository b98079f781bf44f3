#!/usr/bin/env bash
# The editing engine is private to src/editor/: no other source names its classes (Qsci...) or
# its messages (SCI_...). The editor's own tests may.
set -uo pipefail
cd "$1"
found=$(grep -rnE 'Qsci|SCI_' --include='*.cpp' --include='*.h' --include='*.in' src tests bench tools \
        | grep -vE '^(src/editor/|tests/editor/)')
if [ -n "$found" ]; then
  echo "The engine is named outside src/editor/; go through TPlusMemo instead:"
  echo "$found"
  exit 1
fi
echo "The engine is named in src/editor/ and its tests only."
