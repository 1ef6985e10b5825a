#!/usr/bin/env bash
# Fresh machine to running program: install, build, start Vantrix with an example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
example="${1:-examples/hello.asm}"
if [ -x build/apps/vantrix/vantrix ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a build/apps/vantrix/vantrix "$example"
  fi
  exec build/apps/vantrix/vantrix "$example"
fi
# Until the window program is built, show what the core does with the example.
build/apps/vantrix-cli/vantrix-cli asm "$example"
