#!/usr/bin/env bash
# vantrix-cli test over a folder: 1,000 generated submissions of a lab (the sum of a table of
# bytes with its carries; a fifth of them wrong in one of four ways), 6 cases each. Prints the
# files per second with --jobs 1 and --jobs 2, the best of REPEAT runs (default 3).
# Usage: grading_speed.sh VANTRIX_CLI [COUNT [REPEAT]]
set -eu
cli=$1 count=${2:-1000} repeat=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/sum.toml" <<'TOML'
max_steps = 100000
[[case]]
name = "small"
set = ["2050=01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10"]
expect.memory = ["2070=88,00"]
expect.stop = "halt"
[[case]]
name = "carries"
set = ["2050=FF,FF,FF,FF,FF,FF,FF,FF,01,02,03,04,05,06,07,08"]
expect.memory = ["2070=1C,08"]
expect.stop = "halt"
[[case]]
name = "zero"
set = ["2050=00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"]
expect.memory = ["2070=00,00"]
expect.registers = ["Z=1"]
expect.stop = "halt"
[[case]]
name = "largest"
set = ["2050=FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF"]
expect.memory = ["2070=F0,0F"]
expect.stop = "halt"
[[case]]
name = "balanced"
set = ["2050=80,80,80,80,80,80,80,80,80,80,80,80,80,80,80,80"]
expect.memory = ["2070=00,08"]
expect.stack_balanced = true
expect.stop = "halt"
[[case]]
name = "fast enough"
set = ["2050=10,20,30,40,50,60,70,80,90,A0,B0,C0,D0,E0,F0,00"]
expect.memory = ["2070=80,07"]
expect.max_tstates = 2000
expect.stop = "halt"
TOML

for ((k = 0; k < count; ++k)); do
    count_reg=$(((k % 3 == 0)) && echo B || echo D)
    carry_reg=$(((k % 2 == 0)) && echo C || echo E)
    # One in five is wrong: no carry counted, an endless loop, an unbalanced stack, a typo.
    fault=$((k % 5 == 4 ? (k / 5) % 4 + 1 : 0))
    {
        echo "; submission $k"
        echo "        LXI HL,2050H"
        echo "        MVI $count_reg,10H"
        echo "        MVI $carry_reg,00H"
        [ $fault = 3 ] && echo "        PUSH PSW"
        echo "        XRA A"
        echo "L$k:    ADD M"
        echo "        JNC N$k"
        [ $fault = 1 ] || echo "        INR $carry_reg"
        echo "N$k:    INX HL"
        echo "        DCR $count_reg"
        [ $fault = 2 ] && echo "        JMP L$k" || echo "        JNZ L$k"
        echo "        STA 2070H"
        echo "        MOV A,$carry_reg"
        [ $fault = 4 ] && echo "        STA 2071" || echo "        STA 2071H"
        echo "        HLT"
    } >"$work/s$k.asm"
done

rate() {
    local jobs=$1 best=0
    for ((r = 0; r < repeat; ++r)); do
        local start end
        start=$(date +%s.%N)
        "$cli" test --jobs "$jobs" "$work/sum.toml" "$work"/s*.asm >"$work/out" || true
        end=$(date +%s.%N)
        best=$(echo "$count / ($end - $start)" | bc -l | awk -v b="$best" '{print ($1 > b) ? $1 : b}')
    done
    printf 'jobs %d: %.0f files/s (%d cases each; %d of %d passed)\n' "$jobs" "$best" 6 \
        "$(grep -c '^PASS' "$work/out")" "$count"
}
rate 1
rate 2
