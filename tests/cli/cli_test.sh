#!/usr/bin/env bash
# The vantrix-cli checks that a case file cannot hold: names, folders, links, devices and
# streams, the exporter's shared golden files, and runs whose report depends on the clock.
# Usage: cli_test.sh CASE VANTRIX_CLI CLI_TEST_DIR EXAMPLES_DIR
set -u
case_name=$1 cli=$2 here=$3 examples=$4
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"

case $case_name in
asm_files)
    # A name with two dots and CR LF lines, against the shared list-file fixture.
    printf 'MVI A,05H\r\nJMP 2000H\r\nDb '"'"'Hi'"'"'\r\n' >"$work/demo.test.asm"
    expect 0 "" "" -- asm --lst --obj "$work/demo.test.asm"
    cmp "$work/demo.lst" "$here/../fixtures/three_lines.lst" || fail "list file differs"
    printf '3E05C300204869\r\n' | cmp - "$work/demo.obj" || fail "object file differs"
    # A source named only by its extension: the outputs take the whole file name.
    printf 'NOP\n' >"$work/.asm"
    expect 0 "" "" -- asm --obj "$work/.asm"
    printf '00\r\n' | cmp - "$work/.asm.obj" || fail "object file of .asm"
    mkdir "$work/ro" && printf 'Org 0\nNOP\n' >"$work/ro/x.asm" && chmod 500 "$work/ro"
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
export_html | export_rtf)
    kind=${case_name#export_}
    ext=$kind; [ "$kind" = html ] && ext=htm
    golden=$here/../fixtures/export
    cp "$golden/tokens.asm" "$work/tokens.asm"
    # The title is FILE as given; stdout without --out.
    (cd "$work" && expect 0 "$golden/tokens.$ext" "" -- export --$kind tokens.asm) || exit 1
    (cd "$work" && expect 0 "" "" -- export --$kind --out "out.$ext" tokens.asm) || exit 1
    cmp "$work/out.$ext" "$golden/tokens.$ext" || fail "--out file differs"
    [ ! -s "$work/out" ] || fail "stdout not empty with --out"
    ;;
export_write)
    # A failed write leaves the old file as it was.
    printf 'NOP\n' >"$work/a.asm"
    mkdir "$work/ro" && printf 'old' >"$work/ro/x.htm" && chmod 500 "$work/ro"
    if [ "$(id -u)" != 0 ]; then
        expect 2 "" "cannot write" -- export --html --out "$work/ro/x.htm" "$work/a.asm"
        [ "$(cat "$work/ro/x.htm")" = old ] || fail "old file damaged"
    fi
    chmod 700 "$work/ro"
    expect 2 "" "is a folder" -- export --html --out "$work/ro" "$work/a.asm"
    # The output that is the source itself, by its name or through a link: nothing is written.
    ln -s a.asm "$work/link.asm"
    for out in "$work/a.asm" "$work/link.asm"; do
        expect 2 "" "The HTML file would overwrite its own source \"$out\": nothing was written" -- \
            export --html --out "$out" "$work/a.asm"
    done
    expect 2 "" "The RTF file would overwrite" -- export --rtf --out "$work/a.asm" "$work/link.asm"
    printf 'NOP\n' | cmp - "$work/a.asm" || fail "source overwritten by its export"
    ;;
run_stats)
    expect 0 "" "^steps/s: [0-9][0-9]*$" -- run --stats --max-steps 100000 "$examples/forever.asm"
    ;;
run_realtime)
    # Real time paces the run; the report is the one of the same run at full speed (at 1 MHz:
    # about 24 ms).
    expect 0 "" "" -- run "$examples/delay.asm"
    tail -n1 "$work/out" >"$work/fast"
    expect 0 "" "" -- run --realtime --clock 1 "$examples/delay.asm"
    tail -n1 "$work/out" | diff -u "$work/fast" - || fail "real time changed the report"
    ;;
test_junit)
    # The JUnit report as a course's CI reads it: one suite per file, one case per test case,
    # a failure with the reason; an unreadable file is an error of its suite.
    grading="$here/cases/grading"
    expect 2 "" "" -- test --jobs 2 --junit "$work/report.xml" "$grading/sum.toml" \
        "$grading/sum.asm" "$grading/sum_nocarry.asm" "$work/missing.asm"
    python3 - "$work/report.xml" "$grading" "$work" <<'PY' || fail "JUnit report"
import sys
import xml.etree.ElementTree as ET
report, grading, work = sys.argv[1:]
root = ET.parse(report).getroot()
assert root.tag == "testsuites", root.tag
assert (root.get("tests"), root.get("failures"), root.get("errors")) == ("5", "2", "1"), root.attrib
suites = root.findall("testsuite")
names = [s.get("name") for s in suites]
assert names == [grading + "/sum.asm", grading + "/sum_nocarry.asm", work + "/missing.asm"], names
cases = [c.get("name") for c in suites[0].findall("testcase")]
assert cases == ["with carry", "switches and an interrupt"], cases
assert not suites[0].findall(".//failure")
failures = suites[1].findall("testcase/failure")
assert len(failures) == 2
assert failures[0].get("message").startswith("memory 2053 = 00, expected 01"), failures[0].attrib
assert failures[0].text == failures[0].get("message")
assert suites[2].get("errors") == "1" and suites[2].find("testcase/error") is not None
PY
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok $case_name"
