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
run_presets)
    # Data and registers preloaded without editing the program: 3 x 4 = 12.
    want 'Execution is terminated due to "HLT" instruction' '2050: 03 04 0C 00' \
        'stop=halt steps=26 A=04 B=00 C=00 D=00 E=03 H=00 L=0C SP=3000 PC=2013 F=44 tstates=217'
    expect 0 "$work/want" "" -- run --set 2050=03,04 --dump 2050:4 "$examples/multiply.asm"
    # Later --set bytes win; pairs and SP/PC; PC skips the LXI SP, so the call pushes below
    # the preset SP. Lower-case names and an H suffix are read too.
    want 'Execution is terminated due to "HLT" instruction' '2050: 02 05 0A 00' '2FEE: 10 20' \
        'stop=halt steps=28 A=05 B=01 C=00 D=00 E=02 H=00 L=0A SP=2FF0 PC=2013 F=44 tstates=231'
    expect 0 "$work/want" "" -- run --set 2050=01,05 --set 2050=2 --reg bc=0102H --reg SP=2FF0 \
        --reg PC=2003 --dump 2050:4 --dump 2FEE:2 "$examples/multiply.asm"
    # Code changed by --set is what runs, and --break finds the listing line it decodes to.
    source_file '        MVI A,1' '        NOP' '        NOP' '        HLT'
    want 'stop=breakpoint steps=1 A=07 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2002 F=00 tstates=7'
    expect 0 "$work/want" "" -- run --set 2001=07,00 --break 2002 "$work/p.asm"
    # F sets the flags the program tests.
    source_file '        JZ done' '        MVI A,1' 'done:   HLT'
    expect 0 "" "" -- run --reg F=40 "$work/p.asm"
    grep -q '^stop=halt steps=2 A=00 ' "$work/out" || fail "JZ not taken: $(cat "$work/out")"
    ;;
run_trace)
    # The last instructions with the registers after each, then the report as documented.
    want '200F  78         MOV A,B      A=0C B=0C C=00 D=00 E=00 H=00 L=00 SP=2FFE PC=2010 F=04' \
        '2010  87         ADD A        A=18 B=0C C=00 D=00 E=00 H=00 L=00 SP=2FFE PC=2011 F=14' \
        '2011  47         MOV B,A      A=18 B=18 C=00 D=00 E=00 H=00 L=00 SP=2FFE PC=2012 F=14' \
        '2012  C9         RET          A=18 B=18 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=200E F=14' \
        '200E  76         HLT          A=18 B=18 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=200E F=14' \
        'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=18 A=18 B=18 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=200E F=14 tstates=142'
    expect 0 "$work/want" "" -- run --trace 5 "$examples/subroutine.asm"
    # A trace longer than the run shows every step, from the first.
    "$cli" run --trace 100 "$examples/subroutine.asm" >"$work/out" || fail "exit $?"
    [ "$(wc -l <"$work/out")" = 20 ] || fail "18 trace lines expected: $(cat "$work/out")"
    [ "$(head -c 25 "$work/out")" = '2000  310030     LXI SP,3' ] || fail "$(head -n1 "$work/out")"
    # After the console's text, on lines of their own.
    source_file '        MVI A,41H' '        OUT 0F0H' '        HLT'
    "$cli" run --console F0 --trace 1 "$work/p.asm" >"$work/out" || fail "exit $?"
    want 'A' '2004  76         HLT          A=41 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2004 F=00' \
        'Execution is terminated due to "HLT" instruction' \
        'stop=halt steps=3 A=41 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2004 F=00 tstates=22'
    diff -u "$work/want" "$work/out" || fail "console and trace"
    ;;
run_json)
    command -v jq >/dev/null || fail "jq is needed (scripts/setup.sh installs it)"
    # Shape: every field with its type, whatever the run.
    schema='(keys - ["trace","console"]) == ["dumps","flags","message","outs","registers","steps","stop","tstates"]
        and (.stop | IN("halt","breakpoint","address-limit","pc-limit","port-error","max-steps"))
        and (.message == null or (.message | type == "string"))
        and (.steps | type == "number")
        and (.tstates | type == "number")
        and (.registers | keys == ["A","B","C","D","E","F","H","L","PC","SP"])
        and ([.registers | to_entries[] | .value | test(if (. | length) == 4 then "^[0-9A-F]{4}$" else "^[0-9A-F]{2}$" end)] | all)
        and ([.registers.SP, .registers.PC] | all(test("^[0-9A-F]{4}$")))
        and (.flags | keys == ["AC","CY","P","S","Z"] and all(.[]; . == 0 or . == 1))
        and (.dumps | all(.[]; (.address | test("^[0-9A-F]{4}$")) and (.bytes | all(test("^[0-9A-F]{2}$")))))
        and (.outs | all(.[]; (.port | test("^[0-9A-F]{2}$")) and (.value | test("^[0-9A-F]{2}$")) and (.step | type == "number")))
        and (.trace == null or (.trace | all(.[]; (.address | test("^[0-9A-F]{4}$")) and (.mnemonic | type == "string")
             and (.bytes | length >= 1 and length <= 3) and (.registers | keys == ["A","B","C","D","E","F","H","L","PC","SP"]))))
        and (.console == null or (.console | type == "string"))'
    json() {
        "$cli" run --json "$@" >"$work/out" 2>"$work/err"
        echo $? >"$work/rc"
        [ "$(wc -l <"$work/out")" = 1 ] || fail "not one line: $(cat "$work/out")"
        jq -e "$schema" "$work/out" >/dev/null || fail "schema: $(cat "$work/out")"
    }
    # The LEDs in order, the step of each OUT; an OUT that fails writes nothing.
    source_file '        MVI A,0FH' '        OUT 21H' '        MVI A,0F0H' '        OUT 21H' \
        '        OUT 22H' '        HLT'
    json --dump 2000:2 "$work/p.asm"
    [ "$(cat "$work/rc")" = 3 ] || fail "exit $(cat "$work/rc")"
    jq -e '.stop == "port-error" and .message == "This port has been defined as an \"Input Port\" !"
        and .steps == 5 and .registers.A == "F0" and .registers.PC == "200A" and .flags.Z == 0
        and .outs == [{"port":"21","value":"0F","step":2},{"port":"21","value":"F0","step":4}]
        and .dumps == [{"address":"2000","bytes":["3E","0F"]}] and (has("trace") | not)' \
        "$work/out" >/dev/null || fail "values: $(cat "$work/out")"
    # Flags, no message, the trace as objects, the console's text kept out of stdout's way.
    json --max-steps 3 --trace 2 --console 01 "$examples/console_hello.asm"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit $(cat "$work/rc")"
    jq -e '.stop == "max-steps" and .message == null and .steps == 3 and (.trace | length) == 2
        and .trace[1].registers.PC == .registers.PC and (.trace[0].bytes | length) >= 1' \
        "$work/out" >/dev/null || fail "max-steps: $(cat "$work/out")"
    json --console 01 "$examples/console_hello.asm"
    jq -e '.console == "Hello, 8085!\n" and .outs == [] and .flags == {"S":0,"Z":1,"AC":0,"P":1,"CY":0}' \
        "$work/out" >/dev/null || fail "console: $(cat "$work/out")"
    # Control characters and bytes above 7Fh stay valid JSON.
    source_file '        MVI A,07H' '        OUT 01H' '        MVI A,0E9H' '        OUT 01H' '        HLT'
    json --console 01 "$work/p.asm"
    jq -e '.console == "\u0007\u00e9"' "$work/out" >/dev/null || fail "escapes: $(cat "$work/out")"
    # A breakpoint stop.
    json --break 2008 "$examples/subroutine.asm"
    jq -e '.stop == "breakpoint" and .steps == 7 and .tstates == 57 and .registers.B == "06"' "$work/out" >/dev/null ||
        fail "breakpoint: $(cat "$work/out")"
    ;;
run_grader_usage)
    for args in "--set 2050" "--set 2050=" "--set 2050=1,,2" "--set 2050=100" "--set X=01" \
        "--reg A" "--reg A=100" "--reg Q=01" "--reg SP=12345" "--trace 0" "--trace 65537" "--trace"; do
        # shellcheck disable=SC2086
        expect 2 "" "usage:" -- run $args "$examples/sum.asm"
        [ ! -s "$work/out" ] || fail "stdout not empty for $args"
    done
    expect 2 "" "unknown register 'Q'" -- run --reg Q=01 "$examples/sum.asm"
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok: $case_name"
