; Lab 10: a delay loop and its count
; BC counts down from 1000 to 0. One round of the loop is DCX BC, MOV A,C, ORA B, JNZ:
; 4 instructions and 6 + 4 + 4 + 10 = 24 T-states (the last JNZ, not taken, takes 7).
;   instructions: LXI + 1000 x 4 + HLT            = 1 + 4000 + 1 = 4002
;   T-states:     10 + 999 x 24 + 21 + 5 (HLT)    = 24012
; With a 3 MHz clock (one T-state is 0.333 us) that is about 8 ms. For a delay of
; d T-states choose the count n = (d - 36) / 24 + 1.
; DCX does not set the Z flag, so MOV A,C and ORA B test BC for zero.
;
; Expected result, from: vantrix-cli run delay.asm
;   stop=halt steps=4002 B=00 C=00 A=00
        Org 2000H
        LXI BC,1000     ; the count
wait:   DCX BC
        MOV A,C
        ORA B           ; Z = 1 when B and C are both 0
        JNZ wait
        HLT
