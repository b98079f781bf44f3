#!/usr/bin/env bash
# Builds Velbrook and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (Debug, so Qt's own range checks in its headers are on too) and runs the tests.
# Leaks are not reported: the web engine of the preview leaves some at exit by design.
# The package check is left out (it builds a package, nothing of the program's memory), and the
# floors check, which compiles each header on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j"$(nproc)" -E '^(package_install|floors)$' --timeout 900
