#!/usr/bin/env bash
# Builds Velbrook in Release into build-bench/ and runs the benchmark; the table goes to stdout.
# Extra arguments go to the benchmark (for example --repetitions 1 for a quick look).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target velbrook_bench
QT_QPA_PLATFORM=offscreen exec build-bench/bench/velbrook_bench "$@"
