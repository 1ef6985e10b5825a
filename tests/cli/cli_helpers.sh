# Sourced by the vantrix-cli test scripts after they set $cli: a scratch folder $work and
# the checks on one call of the program.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# expect CODE STDOUT_FILE STDERR_PATTERN -- ARGS...   (empty file/pattern: not checked)
expect() {
    local code=$1 out=$2 errpat=$3; shift 4
    "$cli" "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    [ "$rc" = "$code" ] || fail "exit $rc, expected $code for: $*; stderr: $(cat "$work/err")"
    if [ -n "$out" ]; then diff -u "$out" "$work/out" || fail "stdout differs for: $*"; fi
    if [ -n "$errpat" ]; then grep -q -- "$errpat" "$work/err" || fail "stderr lacks '$errpat'"; fi
}
