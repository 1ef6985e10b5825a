; Lab 11: LEDs count up to the number on the switches
; Port A (21H) drives 8 LEDs, port B (22H) reads 8 switches. The control word 0DH at
; port 20H makes A an output, B an input and C an output. The count on the LEDs goes
; up from 0 and stops at the number set on the switches; the switches are read again
; in every round, so moving them in the ports window (Ctrl+Alt+P) during a run counts.
;
; Expected result, from: vantrix-cli run --in 22=0A leds_switches.asm
;   stop=halt steps=79 A=0A C=0A
        Org 2000H
        MVI A,0DH       ; control word: A out, B in, C out
        OUT 20H
        MVI C,0         ; the count
loop:   MOV A,C
        OUT 21H         ; show it on the LEDs
        IN 22H          ; read the switches
        CMP C
        JZ done         ; the count has reached the switches
        INR C
        JMP loop
done:   HLT
