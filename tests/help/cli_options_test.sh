#!/usr/bin/env bash
# Every subcommand and option of vantrix-cli's usage text, as the program prints it, is named in
# the manual (help/*.htm) and in the manual page. Usage: cli_options_test.sh VANTRIX_CLI
# HELP_FOLDER MAN_PAGE
set -u
cli=$1 help=$2 man=$3
usage=$("$cli" --help) || { echo "FAIL: $cli --help failed"; exit 1; }
options=$(grep -o -- '--[a-z][a-z0-9.-]*' <<<"$usage" | sort -u)
commands=$(grep -o 'vantrix-cli [a-z][a-z]*' <<<"$usage" | sort -u)
[ "$(wc -l <<<"$options")" -ge 20 ] || { echo "FAIL: too few options read from the usage"; exit 1; }

# The pages' text without tags; the man page with roff's escaped hyphens as plain ones.
manual=$(cat "$help"/*.htm | sed 's/<[^>]*>//g; s/&nbsp;/ /g')
page=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$man")
failed=0
while IFS= read -r word; do
    [ -n "$word" ] || continue
    # The whole word: --in is not found inside --interrupt.
    pattern="(^|[^a-z0-9-])${word//./\\.}([^a-z0-9-]|\$)"
    grep -qE -- "$pattern" <<<"$manual" || { echo "FAIL: the manual does not name $word"; failed=1; }
    grep -qE -- "$pattern" <<<"$page" || { echo "FAIL: the manual page does not name $word"; failed=1; }
done <<<"$options
$commands"
exit $failed
