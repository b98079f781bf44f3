#!/usr/bin/env bash
# Starts the real program on the X11 platform with a page on its command line (a relative path,
# with a blank in its name) and waits for the page's full path in the caption; also checks the
# --version and --help output; a second page opens in a tab, and a later start hands its page to the
# running program and ends.
set -euo pipefail
program=$(realpath "$1")
export TITLE="Velbrook $2" # the version the build was given
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/site"
printf '<html><head><title>Smoke</title></head>\n<body>hello</body></html>\n' > "$work/site/my page.htm"
printf 'second\n' > "$work/site/other.htm"

[ "$("$program" --version)" = "$TITLE" ] || { echo "--version printed: $("$program" --version)"; exit 1; }
"$program" --help | grep -q "FILE" || { echo "--help does not name FILE"; exit 1; }

cd "$work/site"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  program=$0; work=$1
  wait_for() { # window name pattern
    for i in $(seq 1 100); do
      xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\"" && return 0
      sleep 0.2
    done
    echo "no window \"$1\" appeared" >&2; xwininfo -root -tree >&2; return 1
  }
  if "$program" --no-such-option 2>/dev/null; then echo "an unknown option was accepted"; exit 1; fi
  "$program" "my page.htm" other.htm & pid=$!
  status=0
  # The last page named is shown; the first waits in its tab.
  wait_for "$TITLE - $work/site/other.htm" || status=1
  # A later start hands its page over and ends; the running window shows the page.
  timeout 20 "$program" "my page.htm" || { echo "the later start did not end well"; status=1; }
  wait_for "$TITLE - $work/site/my page.htm" || status=1
  [ $status = 0 ] && echo "both pages shown in one window"
  kill $pid 2>/dev/null || true
  exit $status
' "$program" "$work"
