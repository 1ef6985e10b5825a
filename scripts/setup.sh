#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build clang clang-format
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev qt6-multimedia-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtomlplusplus-dev pkg-config fonts-liberation xvfb xauth imagemagick
  xdg-utils libxcb1-dev librsvg2-bin desktop-file-utils shared-mime-info dpkg-dev jq
  poppler-utils lintian)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${PACKAGES[@]}"
fi
