#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test twice: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DDROVANE_WERROR=ON -DDROVANE_TESTS=ON -DDROVANE_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --no-tests=error --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DDROVANE_WERROR=ON -DDROVANE_SANITIZE=ON \
      -DDROVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --no-tests=error --output-on-failure -j "$jobs"
