#!/usr/bin/env bash
# Builds the programs and the Debian package (CPack) in build/ and prints the path of the .deb.
# Install it with: apt-get install ./build/package/vantrix_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target vantrix_installables >/dev/null
rm -f build/package/vantrix_*.deb
log=$(cd build && cpack -G DEB -B "$PWD/package" 2>&1) || { echo "$log" >&2; exit 1; }
deb=$(ls build/package/vantrix_*.deb)
echo "$PWD/$deb"
