#!/usr/bin/env bash
# Builds everything and runs every test: the release tree, then the core under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# Every C++ file (core, programs, windows, tests, benchmarks) stays as clang-format writes it.
mapfile -t formatted < <(find core apps ui tests bench -name '*.cpp' -o -name '*.h' | sort)
if ! clang-format --dry-run --Werror "${formatted[@]}"; then
  echo "Not formatted: run clang-format -i on the files named above." >&2
  exit 1
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
# The textbook dialect's bytes are compared with an independent assembler's (npm package asm80,
# used by that test alone); without npm or the registry the comparison is skipped.
if command -v npm >/dev/null && [ ! -x build/asm80/node_modules/.bin/asm80 ]; then
  timeout 300 npm install --silent --prefix build/asm80 asm80 >/dev/null 2>&1 ||
    echo "asm80 could not be installed: its comparison is skipped" >&2
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRIX_SANITIZE=ON \
  -DVANTRIX_BUILD_UI=OFF -DVANTRIX_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
