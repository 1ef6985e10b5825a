#!/usr/bin/env bash
# Builds everything and runs every test: the release tree, then the core under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# The core, vantrix-cli, their tests and the benchmarks stay as clang-format writes them.
mapfile -t formatted < <(find core apps/vantrix-cli tests/text tests/isa tests/machine \
  tests/assembler tests/debugger tests/export bench -name '*.cpp' -o -name '*.h' | sort)
if ! clang-format --dry-run --Werror "${formatted[@]}"; then
  echo "Not formatted: run clang-format -i on the files named above." >&2
  exit 1
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRIX_SANITIZE=ON \
  -DVANTRIX_BUILD_UI=OFF -DVANTRIX_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
