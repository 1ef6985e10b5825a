#!/usr/bin/env bash
# A lab example assembles cleanly and runs to the result its header states:
#   ; Expected result, from: vantrix-cli run [OPTIONS] FILE
#   ;   <a line the output must hold>
#   ;   NAME=VALUE ...      (each must be a field of the last line, the register report)
# Usage: examples_test.sh VANTRIX_CLI EXAMPLE
set -u
cli=$1 example=$2
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"

command=$(grep -m1 '^; Expected result, from: vantrix-cli run' "$example") ||
    fail "no expected result in $example"
read -r -a words <<<"${command#*vantrix-cli run}"
[ "${words[-1]}" = "$(basename "$example")" ] || fail "the command does not name the file"
unset 'words[-1]'

"$cli" asm "$example" >"$work/asm" || fail "does not assemble: $(cat "$work/asm")"
grep -q 'is compiled successfully' "$work/asm" || fail "no success line: $(cat "$work/asm")"

"$cli" run "${words[@]}" "$example" >"$work/out" 2>"$work/err" || fail "run exit $?: $(cat "$work/err")"
[ -s "$work/err" ] && fail "messages on stderr: $(cat "$work/err")"
report=$(tail -n1 "$work/out")

sed -n '/^; Expected result, from:/,/^;\?$/p' "$example" | sed -n 's/^;   //p' >"$work/expected"
[ -s "$work/expected" ] || fail "no expected lines"
while IFS= read -r line; do
    if [[ $line =~ ^([A-Za-z]+=[^ ]+ *)+$ ]]; then
        for field in $line; do
            [[ " $report " == *" $field "* ]] || fail "$field not in: $report"
        done
    else
        grep -qxF -- "$line" "$work/out" || fail "line '$line' not in output:
$(cat "$work/out")"
    fi
done <"$work/expected"
echo "ok: $(basename "$example"): $report"
