#!/usr/bin/env bash
# Usage: asm80_check.sh VANTRIX_CLI LABS_DIR
# Assembles each lab program in the textbook dialect and with the independent asm80 assembler
# (npm package asm80; test-only, never used by the programs) and compares the memory images
# their Intel HEX files describe. Skipped (exit 77) when asm80 is not installed: put it on
# PATH, or `npm install --prefix build/asm80 asm80`, or name it in $ASM80.
set -u
cli=$1 labs=$2
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"

asm80=${ASM80:-}
[ -n "$asm80" ] || asm80=$(command -v asm80 2>/dev/null || true)
build_asm80="$(dirname "$(dirname "$(dirname "$cli")")")/asm80/node_modules/.bin/asm80"
[ -n "$asm80" ] || { [ -x "$build_asm80" ] && asm80=$build_asm80; }
if [ -z "$asm80" ]; then
    echo "skipped: asm80 is not installed"
    exit 77
fi

# The bytes of an Intel HEX file as sorted "AAAA BB" lines.
image() {
    local line n a i
    tr -d '\r' <"$1" | while read -r line; do
        [ "${line:0:1}" = ":" ] && [ "${line:7:2}" = "00" ] || continue
        n=$((16#${line:1:2})) a=$((16#${line:3:4}))
        for ((i = 0; i < n; i++)); do printf '%04X %s\n' $((a + i)) "${line:$((9 + 2 * i)):2}"; done
    done | sort
}

count=0
for lab in "$labs"/*.asm; do
    name=$(basename "$lab" .asm)
    cp "$lab" "$work/$name.asm"
    cp "$lab" "$work/$name.a80"
    expect 0 "" "" -- asm --dialect intel --hex "$work/$name.asm"
    (cd "$work" && "$asm80" -m I8080 -t hex -o "$name.ref.hex" "$name.a80" >"$work/asm80.log" 2>&1) ||
        fail "asm80 refused $name: $(tail -3 "$work/asm80.log")"
    image "$work/$name.hex" >"$work/ours"
    image "$work/$name.ref.hex" >"$work/theirs"
    [ -s "$work/ours" ] || fail "$name: no bytes"
    diff -u "$work/theirs" "$work/ours" || fail "$name: bytes differ from asm80"
    count=$((count + 1))
done
echo "ok asm80_check ($count programs)"
