#!/usr/bin/env bash
# Usage: export_test.sh CASE VANTRIX_CLI GOLDEN_DIR
set -u
case_name=$1 cli=$2 golden=$3
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"

case $case_name in
export_html | export_rtf)
    kind=${case_name#export_}
    ext=$kind; [ "$kind" = html ] && ext=htm
    cp "$golden/tokens.asm" "$work/tokens.asm"
    # The title is FILE as given; stdout without --out.
    (cd "$work" && expect 0 "$golden/tokens.$ext" "" -- export --$kind tokens.asm) || exit 1
    (cd "$work" && expect 0 "" "" -- export --$kind --out "out.$ext" tokens.asm) || exit 1
    cmp "$work/out.$ext" "$golden/tokens.$ext" || fail "--out file differs"
    [ ! -s "$work/out" ] || fail "stdout not empty with --out"
    # CR LF lines and a Latin-1 byte read as the window reads them.
    printf 'Db %s\r\nNOP\r\n' "'$(printf '\xe9')'" >"$work/l1.asm"
    expect 0 "" "" -- export --$kind --out "$work/l1.$ext" "$work/l1.asm"
    if [ "$kind" = html ]; then
        grep -q "<span class=\"string\">'$(printf '\xc3\xa9')'</span>" "$work/l1.$ext" || fail "Latin-1 text"
        [ "$(grep -c $'\r' "$work/l1.$ext")" = 0 ] || fail "CR left in the HTML"
    else
        grep -q "{\\\\cf8 '\\\\u233\\\\'e9'}\\\\par" "$work/l1.$ext" || fail "Latin-1 text"
    fi
    ;;
export_settings)
    # Section Editor's element keys as the options dialog writes them; the rest is ignored.
    printf '[Common]\r\nAutoSaveSettings=1\r\n[Editor]\r\nTabWidth=4\r\nCommentForeground=clRed\r\n' >"$work/v.ini"
    printf 'Reserved wordStyle=6\r\nSpaceBackground=clWhite\r\nNumberForeground=$00123456\r\n' >>"$work/v.ini"
    printf 'RegisterForeground=bogus\r\nSymbolForeground=clWindowText\r\n' >>"$work/v.ini"
    printf 'MVI A,12H ; x\n' >"$work/a.asm"
    expect 0 "" "" -- export --html --settings "$work/v.ini" --out "$work/a.htm" "$work/a.asm"
    for want in 'body { background-color: #FFFFFF; }' 'tab-size: 4;' \
        '.comment { color: #FF0000; font-style: italic; }' \
        '.reserved-word { color: #000000; font-style: italic; text-decoration: underline; }' \
        '.number { color: #563412; }' '.register { color: #0000FF; }' '.symbol { color: #000000; }'; do
        grep -qF -- "$want" "$work/a.htm" || fail "missing: $want"
    done
    expect 0 "" "" -- export --rtf --settings "$work/v.ini" --out "$work/a.rtf" "$work/a.asm"
    grep -q '\\red255\\green255\\blue255;' "$work/a.rtf" || fail "RTF background"
    grep -q '{\\cf[0-9]*\\i\\ul MVI}' "$work/a.rtf" || fail "RTF reserved word style"
    expect 2 "" "cannot read settings" -- export --html --settings "$work/none.ini" "$work/a.asm"
    expect 2 "" "cannot read settings" -- export --html --settings "$work" "$work/a.asm"
    expect 2 "" "--settings needs a file name" -- export --html "$work/a.asm" --settings
    ;;
export_usage)
    printf 'NOP\n' >"$work/a.asm"
    expect 2 "" "needs --html or --rtf" -- export "$work/a.asm"
    expect 2 "" "exclude each other" -- export --html --rtf "$work/a.asm"
    expect 2 "" "--out needs a file name" -- export --html "$work/a.asm" --out
    expect 2 "" "unknown option" -- export --pdf "$work/a.asm"
    expect 2 "" "cannot read" -- export --html "$work/missing.asm"
    expect 2 "" "usage" -- export --html
    # A failed write leaves the old file as it was.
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
*) fail "unknown case $case_name" ;;
esac
echo "ok $case_name"
