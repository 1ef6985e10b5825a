#!/usr/bin/env bash
# Usage: cli_test.sh CASE VANTRIX_CLI CLI_TEST_DIR EXAMPLES_DIR
set -u
case_name=$1 cli=$2 here=$3 examples=$4
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"

case $case_name in
asm_ok)
    cp "$examples/hello.asm" "$work/hello.asm"
    printf '%s\n' '[ Last compiled "hello.asm"   is compiled successfully with a object code length of 10 byte(s) ]' >"$work/want"
    (cd "$work" && expect 0 "$work/want" "" -- asm hello.asm) || exit 1
    [ ! -e "$work/hello.lst" ] || fail "list file written without --lst"
    ;;
asm_errors)
    cp "$here/errors.asm" "$work/e.asm"
    printf '%s\n' '[ Last compiled "e.asm"   with  3  error(s) ]' \
        'Line(2) : The parameter must be in the byte-range (<256)' \
        'Line(4) : Not a command' 'Line(5) : Syntax error in "DB" line' >"$work/want"
    (cd "$work" && expect 1 "$work/want" "" -- asm --lst --obj e.asm) || exit 1
    [ ! -e "$work/e.lst" ] || fail "list file written for a failed compilation"
    printf 'MOV M,M\n' >"$work/m.asm"
    printf '%s\n' '[ Last compiled "m.asm"   with  1  error(s) ]' 'Line(1) FATAL ERROR : Not a command' >"$work/want"
    (cd "$work" && expect 1 "$work/want" "Please e-mail me this error immediately." -- asm m.asm) || exit 1
    ;;
asm_files)
    printf 'MVI A,05H\r\nJMP 2000H\r\nDb '"'"'Hi'"'"'\r\n' >"$work/demo.test.asm"
    expect 0 "" "" -- asm --lst --obj "$work/demo.test.asm"
    cmp "$work/demo.lst" "$here/../fixtures/three_lines.lst" || fail "list file differs"
    printf '3E05C300204869\r\n' | cmp - "$work/demo.obj" || fail "object file differs"
    printf 'Org 0\nNOP\n' >"$work/ce.asm"
    expect 0 "" "" -- asm --code-entry 4000 --obj "$work/ce.asm"
    printf '00\r\n' | cmp - "$work/ce.obj" || fail "object file with Org 0 differs"
    # Latin-1 source: the byte E9h is the character U+00E9 and places E9h.
    printf "Db '\xe9'\n" >"$work/l1.asm"
    expect 0 "" "" -- asm --obj "$work/l1.asm"
    printf 'E9\r\n' | cmp - "$work/l1.obj" || fail "Latin-1 source"
    # A source named only by its extension: the outputs take the whole file name.
    printf 'NOP\n' >"$work/.asm"
    expect 0 "" "" -- asm --obj "$work/.asm"
    printf '00\r\n' | cmp - "$work/.asm.obj" || fail "object file of .asm"
    mkdir "$work/ro" && cp "$work/ce.asm" "$work/ro/x.asm" && chmod 500 "$work/ro"
    if [ "$(id -u)" != 0 ]; then expect 2 "" "cannot write" -- asm --lst "$work/ro/x.asm"; fi
    chmod 700 "$work/ro"
    # A disk that fills up: the old list file stays whole and stderr says why.
    for i in $(seq 300); do echo 'MVI A,05H'; done >"$work/full.asm"
    printf 'old\r\n' >"$work/full.lst"
    (trap '' XFSZ; ulimit -f 1; expect 2 "" "cannot write '$work/full.lst': File too large" -- \
        asm --lst "$work/full.asm") || exit 1
    [ ! -s "$work/out" ] || fail "stdout not empty after a failed write"
    printf 'old\r\n' | cmp - "$work/full.lst" || fail "old list file damaged"
    [ "$(ls -A "$work" | grep -c '^\.full')" = 0 ] || fail "temporary file left"
    ;;
asm_exports)
    printf 'KickOff 2000H\nSTART: MVI A,05H\nLOOP: JMP LOOP\n' >"$work/lab.v1.asm"
    expect 0 "" "" -- asm --hex --sym --prn "$work/lab.v1.asm"
    printf ':052000003E05C30220B3\r\n:0400000300002000D9\r\n:00000001FF\r\n' | cmp - "$work/lab.hex" ||
        fail "Intel HEX file differs"
    printf '2000 START\r\n2002 LOOP\r\n' | cmp - "$work/lab.sym" || fail "symbol file differs"
    head -2 "$work/lab.prn" | tr -d '\r' >"$work/got"
    printf '%s\n' '    1  2000               KickOff 2000H' '    2  2000  3E 05        START: MVI A,05H' |
        diff -u - "$work/got" || fail "source listing differs"
    [ ! -e "$work/lab.lst" ] || fail "list file written without --lst"
    printf 'MVI A,300\n' >"$work/bad.asm"
    expect 1 "" "" -- asm --hex --sym --prn "$work/bad.asm"
    [ ! -e "$work/bad.hex" ] && [ ! -e "$work/bad.sym" ] && [ ! -e "$work/bad.prn" ] ||
        fail "files written for a failed compilation"
    ;;
asm_dialect)
    cp "$examples/textbook.asm" "$work/t.asm"
    printf '%s\n' '[ Last compiled "t.asm"   is compiled successfully with a object code length of 10 byte(s) ]' >"$work/want"
    (cd "$work" && expect 0 "$work/want" "" -- asm --dialect intel --hex t.asm) || exit 1
    grep -q '^:0400000300002000D9' "$work/t.hex" || fail "END START gives no start record"
    # The default dialect reads the same file as the specified one does.
    expect 1 "" "" -- asm "$work/t.asm"
    grep -q '^Line(3) : Not a command$' "$work/out" || fail "default dialect took the textbook source"
    printf '\tCPM B\n\tMVI A,300\n\tJMP SKP\n' >"$work/e.asm"
    printf '%s\n' '[ Last compiled "e.asm"   with  3  error(s) ]' \
        "Line(1) : Unknown instruction 'CPM'" 'Line(2) : Value 300 does not fit in a byte' \
        "Line(3) : Undefined label 'SKP'" >"$work/want"
    (cd "$work" && expect 1 "$work/want" "" -- asm --dialect Intel e.asm) || exit 1
    printf '%s\n' '2000  0605       MVI B,05' '2002  78         MOV A,B' >"$work/want"
    expect 0 "$work/want" "" -- listing --dialect intel --count 2 "$work/t.asm"
    "$cli" run --dialect intel "$work/t.asm" >"$work/out" 2>&1 || fail "run exit $?"
    grep -q '^stop=halt steps=22 A=01 B=00' "$work/out" || fail "run: $(cat "$work/out")"
    ;;
asm_usage)
    expect 2 "" "expects default or intel" -- asm --dialect zilog x.asm
    expect 2 "" "--dialect needs a value" -- listing x.asm --dialect
    expect 2 "" "expects default or intel" -- run --dialect 8086 x.asm
    expect 2 "" "usage" -- asm
    expect 2 "" "unknown option" -- asm --bogus x.asm
    expect 2 "" "only one FILE may be given" -- asm x.asm y.asm
    expect 2 "" "hexadecimal" -- asm --code-entry 12345 x.asm
    expect 2 "" "cannot read" -- asm "$work/missing.asm"
    expect 2 "" "unknown command" -- frobnicate
    ;;
listing)
    printf '%s\n' '2000  0605       MVI B,05' '2002  78         MOV A,B' '2003  D321       OUT 21' >"$work/want"
    expect 0 "$work/want" "" -- listing --count 3 "$examples/hello.asm"
    printf '%s\n' '2003  D321       OUT 21' '2005  05         DCR B' >"$work/want"
    expect 0 "$work/want" "" -- listing --from 2004 --count 2 "$examples/hello.asm"
    printf 'KickOff 3000H\nNOP\n' >"$work/k.asm"
    printf '%s\n' '3000  00         NOP' >"$work/want"
    expect 0 "$work/want" "" -- listing --code-entry 3000 --count 1 "$work/k.asm"
    printf '%s\n' 'FFFF  00         NOP' >"$work/want"
    expect 0 "$work/want" "" -- listing --from FFFF "$work/k.asm"
    expect 2 "" "--count" -- listing --count 0 "$work/k.asm"
    expect 2 "" "--from needs a value" -- listing "$work/k.asm" --from
    ;;
listing_errors)
    cp "$here/errors.asm" "$work/e.asm"
    (cd "$work" && "$cli" listing e.asm >"$work/out" 2>&1; [ $? = 1 ]) || fail "exit code"
    head -1 "$work/out" | grep -q '^\[ Last compiled "e.asm"   with  3  error(s) \]$' || fail "summary"
    ;;
unreadable)
    # Each is refused at once with its reason; nothing waits on a FIFO or a device.
    mkdir "$work/dir.asm"
    expect 2 "" "cannot read '$work/dir.asm': it is a directory" -- asm "$work/dir.asm"
    expect 2 "" "cannot read '/proc/self/mem': input/output error" -- asm /proc/self/mem
    mkfifo "$work/pipe.asm"
    timeout 10 "$cli" asm "$work/pipe.asm" >"$work/out" 2>"$work/err"
    [ $? = 2 ] && grep -q "not a regular file" "$work/err" || fail "FIFO: $(cat "$work/err")"
    expect 2 "" "cannot read '/dev/zero': not a regular file" -- listing /dev/zero
    truncate -s 9M "$work/big.asm"
    expect 2 "" "larger than 8 MiB" -- run "$work/big.asm"
    [ ! -s "$work/out" ] || fail "stdout not empty"
    ;;
output_fails)
    # A report that cannot be written is never exit 0.
    "$cli" asm "$examples/hello.asm" >/dev/full 2>"$work/err"
    [ $? = 2 ] && grep -q "no space left on device" "$work/err" || fail "full disk"
    "$cli" run --console 21 "$examples/hello.asm" >/dev/full 2>"$work/err"
    [ $? = 2 ] && grep -q "no space left on device" "$work/err" || fail "full disk (run)"
    "$cli" asm "$examples/hello.asm" >&- 2>"$work/err"
    [ $? = 2 ] && grep -q "standard output: it is closed" "$work/err" || fail "closed stdout"
    ;;
own_source)
    # A list or object file named like its source is never written over it.
    printf 'NOP\n' >"$work/demo.lst"
    cp "$work/demo.lst" "$work/keep"
    expect 2 "" "The list file would overwrite its own source \"$work/demo.lst\"" -- \
        asm --lst "$work/demo.lst"
    [ ! -s "$work/out" ] || fail "stdout not empty"
    cmp "$work/demo.lst" "$work/keep" || fail "source overwritten"
    # Also through a link, and the list file is not written when the object file is refused.
    printf 'NOP\n' >"$work/real.asm"
    ln -s real.asm "$work/prog.obj"
    expect 2 "" "object file would overwrite its own source" -- asm --lst --obj "$work/prog.obj"
    [ ! -e "$work/prog.lst" ] || fail "list file written beside a refused object file"
    printf 'NOP\n' | cmp - "$work/real.asm" || fail "linked source overwritten"
    ;;
names)
    # "--" ends the options; control characters of a name are escaped in line 0.
    printf 'NOP\n' >"$work/-x.asm"
    printf '%s\n' '[ Last compiled "-x.asm"   is compiled successfully with a object code length of 1 byte(s) ]' >"$work/want"
    (cd "$work" && expect 0 "$work/want" "" -- asm -- -x.asm) || exit 1
    (cd "$work" && expect 2 "" "unknown option '-x.asm'" -- asm -x.asm) || exit 1
    name=$(printf 'a\nb\tc\001.asm')
    printf 'NOP\n' >"$work/$name"
    printf '%s\n' '[ Last compiled "a\nb\tc\x01.asm"   is compiled successfully with a object code length of 1 byte(s) ]' >"$work/want"
    (cd "$work" && expect 0 "$work/want" "" -- asm "$name") || exit 1
    (cd "$work" && expect 2 "" "cannot read 'a.nmissing': no such file" -- asm "$(printf 'a\nmissing')") || exit 1
    ;;
encodings)
    # One rule for every reader: a file that is not valid UTF-8 as a whole is Latin-1, so an
    # overlong sequence in a comment makes the UTF-8 letter two Latin-1 characters.
    printf "Db '\xc3\xa9' ;\xc0\xaf\n" >"$work/mixed.asm"
    expect 0 "" "" -- asm --obj "$work/mixed.asm"
    printf 'C3A9\r\n' | cmp - "$work/mixed.obj" || fail "mixed file"
    printf "Db '\xc3\xa9'\n" >"$work/utf8.asm"
    expect 0 "" "" -- asm --obj "$work/utf8.asm"
    printf 'E9\r\n' | cmp - "$work/utf8.obj" || fail "UTF-8 file"
    # UTF-16 with a byte-order mark; a NUL in a line is data, not the end of the text.
    printf "\xff\xfeD\0b\0 \0'\0\xe9\0'\0\n\0" >"$work/u16.asm"
    expect 0 "" "" -- asm --obj "$work/u16.asm"
    printf 'E9\r\n' | cmp - "$work/u16.obj" || fail "UTF-16 file"
    printf 'NOP\nDb 1 \000\nNOP\n' >"$work/nul.asm"
    "$cli" asm "$work/nul.asm" >"$work/out" 2>&1
    grep -q '^Line(2) : ' "$work/out" || fail "NUL ended the text: $(cat "$work/out")"
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok $case_name"
