#!/usr/bin/env bash
# Starts the real program under a virtual X server and waits for its main window; the graphics
# stack (Mesa, LLVM), which only the live preview needs, is not loaded at start.
set -euo pipefail
program=$1
# The caption starts with the program's name and version.
export TITLE=$("$program" --version)
# The program runs on the virtual X server, whatever platform the caller chose for the tests.
export QT_QPA_PLATFORM=xcb
export VELBROOK_SMOKE_LOG=$(mktemp)
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  "$0" & pid=$!
  for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"$TITLE - Untitled\""; then
      echo "main window shown"
      loaded=$(grep -oE "[^/]*(libGLX_mesa|swrast_dri|libLLVM)[^ ]*" /proc/$pid/maps | sort -u | tr "\n" " " || true)
      kill $pid
      [ -z "$loaded" ] || { echo "graphics libraries loaded at start: $loaded"; exit 1; }
      exit 0
    fi
    sleep 0.2
  done
  echo "no window \"$TITLE - Untitled\" appeared"; xwininfo -root -tree || true; kill $pid; exit 1
' "$program"
