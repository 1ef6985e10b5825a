#!/usr/bin/env bash
# Usage: help_test.sh VANTRIX NUMERRA
# --help prints the usage on stdout and ends with 0, opening no window: with no display and
# the X11 platform forced, a program that started its window machinery would fail instead.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for program in "$@"; do
    name=${program##*/}
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" = 0 ] || fail "$name --help: exit $rc; stderr: $(cat "$work/err")"
    grep -q "^usage: $name" "$work/out" || fail "$name --help: $(cat "$work/out")"
    grep -q -- "--help" "$work/out" || fail "$name --help does not name itself"
    [ ! -s "$work/err" ] || fail "$name --help wrote to stderr: $(cat "$work/err")"
done
