#!/usr/bin/env bash
# Builds Velbrook in Release into build-bench/ and runs the benchmarks. Tables go to stdout,
# everything else to stderr.
#
#   bash bench/run.sh                        both tables
#   bash bench/run.sh in-process [args]      the operations timed inside the program, beside
#                                            QPlainTextEdit (--repetitions 1 for a quick look)
#   bash bench/run.sh whole-process [args]   the real program started with a page, beside SciTE
#                                            and FeatherPad, accessibility bus off and on (--runs N)
#   bash bench/run.sh site-check [args]      Check site beside linkchecker on a generated site
#                                            and /usr/share/doc HTML (--pages N for a smaller site)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
[ $# -gt 0 ] && shift
bash scripts/install-deps.sh --bench >&2
if [ "$which" = site-check ]; then
  command -v linkchecker >/dev/null || apt-get install -y linkchecker >&2
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-bench --target site_check_bench >&2
  exec python3 bench/site_check.py --bench build-bench/bench/site_check_bench "$@"
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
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
