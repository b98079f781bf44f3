#!/usr/bin/env bash
# Builds Velbrook in Release into build-bench/ and runs the benchmarks. Tables go to stdout,
# everything else to stderr.
#
#   bash bench/run.sh                        both tables
#   bash bench/run.sh in-process [args]      the operations timed inside the program, beside
#                                            QPlainTextEdit (--repetitions 1 for a quick look)
#   bash bench/run.sh whole-process [args]   the real program started with a page, beside SciTE
#                                            and FeatherPad, accessibility bus off and on (--runs N)
#   bash bench/run.sh tabs [args]            30 pages in tabs and a 30-page session, whole process,
#                                            beside Geany (--runs N, --pages N)
#   bash bench/run.sh find-in-files [args]   find in files on a generated site of 10,000 pages
#                                            (--pages N for fewer) and /usr/share/doc, beside
#                                            ripgrep and grep -r
#   bash bench/run.sh site-check [args]      Check site beside linkchecker on a generated site
#                                            and /usr/share/doc HTML (--pages N for a smaller site)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
[ $# -gt 0 ] && shift
bash scripts/install-deps.sh --bench >&2
if [ "$which" = site-check ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-bench --target site_check_bench >&2
  exec python3 bench/site_check.py --bench build-bench/bench/site_check_bench "$@"
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$which" = find-in-files ]; then
  cmake --build build-bench --target files_bench >&2
  python3 bench/find_in_files.py --bench build-bench/bench/files_bench "$@"
  exit 0
fi
cmake --build build-bench --target velbrook velbrook_bench >&2

if [ "$which" = both ] || [ "$which" = in-process ]; then
  QT_QPA_PLATFORM=offscreen build-bench/bench/velbrook_bench "$@"
fi
if [ "$which" = both ] || [ "$which" = whole-process ]; then
  pages=$(mktemp -d)
  trap 'rm -rf "$pages"' EXIT
  QT_QPA_PLATFORM=offscreen build-bench/bench/velbrook_bench --write-pages "$pages"
  echo
  python3 bench/whole_process.py --velbrook build-bench/velbrook --pages "$pages" "$@"
fi
if [ "$which" = tabs ]; then
  python3 bench/tabs_process.py --velbrook build-bench/velbrook "$@"
fi
