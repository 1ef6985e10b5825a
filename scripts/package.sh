#!/usr/bin/env bash
# Installs what the build needs (scripts/setup.sh), builds the programs and the Debian package
# (CPack) in build/, checks the package with lintian and prints the path of the .deb.
# Progress goes to stderr; stdout is only that path.
#   Install: apt-get install ./build/package/vantrix_VERSION_amd64.deb
#   Remove:  apt-get remove vantrix
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "==> $*" >&2; }

step "Installing the Debian packages the build needs (scripts/setup.sh)"
scripts/setup.sh >&2
step "Configuring the release tree in build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRIX_HARDEN=ON >&2
step "Building the programs, manual pages and icons"
cmake --build build --target vantrix_installables >&2
step "Making the package with CPack"
rm -f build/package/vantrix_*.deb
log=$(cd build && cpack -G DEB -B "$PWD/package" 2>&1) || { echo "$log" >&2; exit 1; }
deb=$(ls build/package/vantrix_*.deb)
step "Checking $deb with lintian"
lintian --fail-on error "$deb" >&2
step "Done"
echo "$PWD/$deb"
