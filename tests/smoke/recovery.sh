#!/usr/bin/env bash
# Kills the real program with unsaved typing and checks that the next start brings it back.
set -euo pipefail
program=$1
# The caption starts with the program's name and version.
export TITLE=$("$program" --version)
# The program runs on the virtual X server, whatever platform the caller chose for the tests.
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$0; work=$1
  wait_for() { # window name pattern; a loaded machine may take many seconds to show a window
    for i in $(seq 1 600); do
      id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return 0; }
      sleep 0.1
    done
    echo "no window matching \"$1\"" >&2; xwininfo -root -tree >&2; return 1
  }
  "$program" & pid=$!
  win=$(wait_for "^$TITLE - Untitled$")
  xdotool windowfocus "$win"
  xdotool type --delay 20 "precious words"
  wait_for "Untitled \[modified\]" >/dev/null
  sleep 3.5                       # the first recovery copy is written within two seconds
  kill -9 $pid; wait $pid 2>/dev/null || true

  "$program" & pid=$!
  ask=$(wait_for "^Recover$")
  sleep 0.5
  xdotool windowfocus "$ask" 2>/dev/null || true
  xdotool key Return
  win=$(wait_for "^$TITLE - Untitled \[modified\]$")
  xdotool windowfocus "$win"
  xdotool key ctrl+s
  dialog=$(wait_for "^Save As$")
  sleep 1
  xdotool windowfocus "$dialog" 2>/dev/null || true
  xdotool type --delay 10 "$work/recovered.htm"
  xdotool key Return
  wait_for "recovered.htm$" >/dev/null
  kill $pid
  content=$(cat "$work/recovered.htm")
  [ "$content" = "precious words" ] || { echo "recovered \"$content\""; exit 1; }
  echo "recovered the unsaved page"
' "$program" "$work"
