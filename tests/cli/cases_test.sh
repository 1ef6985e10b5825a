#!/usr/bin/env bash
# The end-to-end cases of vantrix-cli, one per NAME.args in CASES_DIR; a new case is new files.
#   NAME.args   the arguments, one a line; {examples} stands for the examples folder
#   grading/    programs graded together: copied as grading/ beside the source for a case
#               whose arguments name grading/
#   NAME.asm    the source (and NAME.ini a settings file, NAME.toml a test file), copied into
#               an empty folder where the program runs
#   NAME.exit   the exit status (0 without the file)
#   NAME.out    stdout exactly (empty without the file), or
#   NAME.json   stdout as one JSON object: equal to it, in the documented shape (of run, or
#               of test when the arguments begin with test)
#   NAME.err    what stderr begins with (empty without the file)
#   NAME.EXT    any other file: a file the run must write as NAME.EXT; the run writes no other
# Usage: cases_test.sh VANTRIX_CLI CASES_DIR EXAMPLES_DIR
set -u
cli=$1 cases=$2 examples=$3
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"
schemas="${BASH_SOURCE[0]%/*}"

failures=0
report() {
    echo "FAIL $name: $*"
    failures=$((failures + 1))
}
check_case() {
    local dir="$work/$name" args=() line code=0 want
    mkdir "$dir"
    for input in asm ini toml; do
        [ -e "$cases/$name.$input" ] && cp "$cases/$name.$input" "$dir/"
    done
    while IFS= read -r line; do args+=("${line//\{examples\}/$examples}"); done <"$cases/$name.args"
    grep -q '^grading/' "$cases/$name.args" && cp -R "$cases/grading" "$dir/"
    (cd "$dir" && "$cli" "${args[@]}" >"$work/out" 2>"$work/err"; echo $? >"$work/rc")
    [ -e "$cases/$name.exit" ] && code=$(<"$cases/$name.exit")
    [ "$(<"$work/rc")" = "$code" ] || report "exit $(<"$work/rc"), expected $code; stderr: $(cat "$work/err")"
    if [ -e "$cases/$name.json" ]; then
        [ "$(wc -l <"$work/out")" = 1 ] || report "stdout is not one line"
        local schema=run
        [ "${args[0]}" = test ] && schema=test
        jq -e -f "$schemas/${schema}_json_schema.jq" "$work/out" >/dev/null ||
            report "JSON shape: $(cat "$work/out")"
        [ "$(jq -S . "$work/out")" = "$(jq -S . "$cases/$name.json")" ] ||
            report "JSON differs: $(cat "$work/out")"
    else
        want=/dev/null
        [ -e "$cases/$name.out" ] && want="$cases/$name.out"
        diff -u --text "$want" "$work/out" >"$work/diff" || report "stdout differs:
$(cat "$work/diff")"
    fi
    want=/dev/null
    [ -e "$cases/$name.err" ] && want="$cases/$name.err"
    head -c "$(wc -c <"$want")" "$work/err" | cmp -s - "$want" ||
        report "stderr does not begin with $want: $(cat "$work/err")"
    # Written files: exactly the golden ones, with their bytes.
    for written in "$dir"/*; do
        local file=${written##*/}
        case $file in "$name.asm" | "$name.ini" | "$name.toml" | grading) continue ;; esac
        if [ -e "$cases/$file" ]; then
            cmp -s "$written" "$cases/$file" || report "$file differs"
        else
            report "wrote $file"
        fi
    done
    for golden in "$cases/$name".*; do
        case ${golden##*.} in args | asm | ini | toml | exit | out | json | err) continue ;; esac
        [ -e "$dir/${golden##*/}" ] || report "did not write ${golden##*/}"
    done
}

command -v jq >/dev/null || fail "jq is needed (scripts/setup.sh installs it)"
shopt -s nullglob dotglob
count=0
for args_file in "$cases"/*.args; do
    name=${args_file##*/}
    name=${name%.args}
    check_case
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no cases in $cases"
[ "$failures" = 0 ] || fail "$failures failure(s) in $count cases"
echo "ok: $count cases"
