#!/usr/bin/env bash
# Fresh machine to running program: install, build, start Vantrix with an example. Without a
# display, show what the core does with the example instead and end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
example="${1:-examples/hello.asm}"
if [ -x build/apps/vantrix/vantrix ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/apps/vantrix/vantrix "$example"
fi
cli=build/apps/vantrix-cli/vantrix-cli
if [ -x build/apps/vantrix/vantrix ]; then
  echo "No display: the Vantrix window needs a desktop. Here is what vantrix-cli makes of $example:"
fi
echo "\$ vantrix-cli asm $example"
"$cli" asm "$example" || exit $?
echo "\$ vantrix-cli run $example"
exec "$cli" run "$example"
