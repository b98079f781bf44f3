#!/usr/bin/env bash
# Builds Velbrook in Release into build-bench/ and runs the benchmark. The table goes to stdout,
# everything else to stderr. Extra arguments go to the benchmark (--repetitions 1 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target velbrook_bench >&2
QT_QPA_PLATFORM=offscreen exec build-bench/bench/velbrook_bench "$@"
