#!/usr/bin/env bash
# End-to-end checks of vantrix-cli run.
# Usage: run_test.sh CASE VANTRIX_CLI EXAMPLES_DIR
set -u
case_name=$1 cli=$2 examples=$3
source "${BASH_SOURCE[0]%/*}/cli_helpers.sh"
want() { printf '%s\n' "$@" >"$work/want"; }
source_file() { printf '%s\n' "$@" >"$work/p.asm"; }

case $case_name in
run_halt)
    want 'Execution is terminated due to "HLT" instruction' \
        '2100: 37 00' \
        'stop=halt steps=34 A=37 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=200C F=44 tstates=209'
    expect 0 "$work/want" "" -- run --dump 2100:2 "$examples/sum.asm"
    # Entry points move the program and the stack.
    source_file '        PUSH BC' '        HLT'
    want 'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=2 A=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=1FFE PC=4001 F=00 tstates=17'
    expect 0 "$work/want" "" -- run --code-entry 4000 --stack-entry 2000 "$work/p.asm"
    ;;
run_dump)
    source_file '        LXI HL,1234H' '        SHLD 2FFFH' '        HLT'
    "$cli" run --dump 2FF0:18 --dump 0:1 "$work/p.asm" >"$work/out" || fail "exit $?"
    want 'Execution is terminated due to "HLT" instruction' \
        '2FF0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 34' \
        '3000: 12 00' \
        '0000: C9' \
        'stop=halt steps=3 A=00 B=00 C=00 D=00 E=00 H=12 L=34 SP=3000 PC=2006 F=00 tstates=31'
    diff -u "$work/want" "$work/out" || fail "dump differs"
    ;;
run_console)
    want 'Hello, 8085!' 'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=83 A=00 B=00 C=00 D=00 E=00 H=20 L=1D SP=3000 PC=200F F=44 tstates=650'
    expect 0 "$work/want" "" -- run --console 01 "$examples/console_hello.asm"
    # Without the console, port 01h is not a port of the block.
    expect 3 "" "" -- run "$examples/console_hello.asm"
    grep -qx 'Output port is undefined !' "$work/out" || fail "port error line missing"
    # A console write that leaves the line open still gets the report on its own line.
    source_file '        MVI A,41H' '        OUT 0F0H' '        HLT'
    "$cli" run --console F0 "$work/p.asm" >"$work/out" || fail "exit $?"
    [ "$(head -n1 "$work/out")" = "A" ] || fail "console line: $(head -n1 "$work/out")"
    ;;
run_ports)
    want 'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=4 A=A5 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2005 F=00 tstates=29'
    expect 0 "$work/want" "" -- run --in 22=5A "$examples/echo_port.asm"
    expect 2 "" "not an input port" -- run --in 21=01 "$examples/echo_port.asm"
    ;;
run_break)
    want 'stop=breakpoint steps=7 A=06 B=06 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2008 F=04 tstates=57'
    expect 0 "$work/want" "" -- run --break 2008 --break 200E "$examples/subroutine.asm"
    # A breakpoint inside the subroutine stops there with the return address on the stack.
    expect 0 "" "" -- run --break 2010 --dump 2FFE:2 "$examples/subroutine.asm"
    grep -qx '2FFE: 08 20' "$work/out" || fail "return address not on the stack"
    grep -q '^stop=breakpoint steps=4 .* SP=2FFE PC=2010 ' "$work/out" || fail "$(cat "$work/out")"
    expect 2 "" "no listing line starts at 2001" -- run --break 2001 "$examples/subroutine.asm"
    ;;
run_max_steps)
    want 'stop=max-steps steps=10 A=00 B=00 C=05 D=00 E=00 H=00 L=00 SP=3000 PC=2000 F=04 tstates=70'
    expect 0 "$work/want" "" -- run --max-steps 10 "$examples/forever.asm"
    want 'stop=max-steps steps=0 A=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2000 F=00 tstates=0'
    expect 0 "$work/want" "" -- run --max-steps 0 "$examples/forever.asm"
    expect 0 "" "^steps/s: [0-9][0-9]*$" -- run --stats --max-steps 100000 "$examples/forever.asm"
    ;;
run_limits)
    source_file '        LXI HL,1234H' '        SHLD 0FFFFH'
    want 'The parameter of this type instruction must be less than $FFFF' \
        'stop=address-limit steps=2 A=00 B=00 C=00 D=00 E=00 H=12 L=34 SP=3000 PC=2003 F=00 tstates=26'
    expect 3 "$work/want" "" -- run "$work/p.asm"
    source_file '        JMP 0FFFFH'
    want 'Reg PC exceeds 64KB boundary' \
        'stop=pc-limit steps=1 A=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=FFFF F=00 tstates=10'
    expect 3 "$work/want" "" -- run "$work/p.asm"
    source_file '        IN 21H' '        HLT'
    want 'This port has been defined as an "Output Port" !' \
        'stop=port-error steps=1 A=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2002 F=00 tstates=10'
    expect 3 "$work/want" "" -- run "$work/p.asm"
    ;;
run_undefined)
    source_file '        Db 08H' '        MVI A,1' '        HLT'
    want 'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=3 A=01 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2003 F=00 tstates=16'
    expect 0 "$work/want" "This instruction did not included. Please e-mail this error .!" \
        -- run "$work/p.asm"
    ;;
run_errors)
    source_file '        MVI A,300' '        HLT'
    expect 1 "" "Line(1) : The parameter must be in the byte-range (<256)" -- run "$work/p.asm"
    [ ! -s "$work/out" ] || fail "stdout not empty: $(cat "$work/out")"
    grep -q "Could NOT enter into debug mode !" "$work/err" || fail "no debug-mode line"
    ;;
run_usage)
    expect 2 "" "FILE missing" -- run
    expect 2 "" "unknown option" -- run --bogus "$examples/sum.asm"
    expect 2 "" "hexadecimal" -- run --break 12345 "$examples/sum.asm"
    expect 2 "" "decimal" -- run --max-steps -5 "$examples/sum.asm"
    expect 2 "" "PP=HH" -- run --in 22 "$examples/sum.asm"
    expect 2 "" "HHHH:N" -- run --dump 2000 "$examples/sum.asm"
    expect 2 "" "port number" -- run --console 100 "$examples/sum.asm"
    expect 2 "" "cannot read" -- run "$work/missing.asm"
    ;;
run_tstates)
    # The lab's delay loop: 10 + 999 x 24 + 21 + 5.
    expect 0 "" "" -- run "$examples/delay.asm"
    grep -q ' tstates=24012$' "$work/out" || fail "$(tail -n1 "$work/out")"
    # Real time paces the same run; the report is the same (at 1 MHz: about 24 ms).
    tail -n1 "$work/out" >"$work/fast"
    expect 0 "" "" -- run --realtime --clock 1 "$examples/delay.asm"
    tail -n1 "$work/out" | diff -u "$work/fast" - || fail "real time changed the report"
    expect 2 "" "MHz" -- run --clock 0 "$examples/delay.asm"
    expect 2 "" "MHz" -- run --clock 3,072 "$examples/delay.asm"
    ;;
run_interrupts)
    # RST 5.5 unmasked with IE on; the routine at 002Ch counts in B. A halted program waits
    # for an interrupt still to come and goes on after its HLT.
    source_file '        MVI A,08H' '        SIM' '        EI' '        HLT' '        INR C' \
        '        HLT' '        Org 002CH' '        INR B' '        EI' '        RET'
    want 'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=10 A=08 B=01 C=01 D=00 E=00 H=00 L=00 SP=3000 PC=2006 F=00 tstates=59'
    expect 0 "$work/want" "" -- run --interrupt 1000:rst5.5 "$work/p.asm"
    # Raised before the EI: taken after the instruction that follows EI (the HLT).
    expect 0 "$work/want" "" -- run --interrupt 2:RST5.5 "$work/p.asm"
    # INTR answered with RST 2: the RET at 0010h returns after the HLT.
    expect 0 "" "" -- run --interrupt 3:intr=2 --dump 2FFE:2 "$work/p.asm"
    grep -qx '2FFE: 05 20' "$work/out" || fail "return address: $(cat "$work/out")"
    grep -q '^stop=halt steps=8 .* C=01 .* tstates=51$' "$work/out" || fail "$(tail -n1 "$work/out")"
    # Masked by SIM: the HLT ends the run.
    source_file '        MVI A,0EH' '        SIM' '        EI' '        HLT'
    expect 0 "" "" -- run --interrupt 0:rst7.5 --interrupt 0:rst6.5 "$work/p.asm"
    grep -q '^stop=halt steps=4 .* SP=3000 PC=2004 ' "$work/out" || fail "$(tail -n1 "$work/out")"
    # TRAP needs neither IE nor a mask bit.
    source_file '        HLT' '        Org 0024H' '        MVI A,24H' '        HLT'
    expect 0 "" "" -- run --interrupt 5:trap "$work/p.asm"
    grep -q '^stop=halt steps=4 A=24 .* SP=2FFE PC=0026 ' "$work/out" || fail "$(tail -n1 "$work/out")"
    expect 2 "" "STEP:KIND" -- run --interrupt 5 "$work/p.asm"
    expect 2 "" "STEP:KIND" -- run --interrupt x:trap "$work/p.asm"
    expect 2 "" "STEP:KIND" -- run --interrupt 5:rst8 "$work/p.asm"
    expect 2 "" "STEP:KIND" -- run --interrupt 5:intr=8 "$work/p.asm"
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok: $case_name"
