; Timing: LEDs that count twice a second
; Counts on the LEDs of port A at 3.072 MHz: choose Real time on the Run button's drop-down
; (or run vantrix-cli run --realtime) and watch the ports window. One pass of the loop:
;   MOV, OUT, INR, LXI                   4 + 10 + 4 + 10       =        28 T-states
;   63999 rounds of DCX, MOV, ORA, JNZ   63998 x 24 + 21       = 1,535,973
;   JMP                                                        =        10
; 1,536,011 T-states, 0.500004 s at 3.072 MHz (one T-state is 0.326 us). MVI B and two
; passes (512,003 instructions) take 7 + 2 x 1,536,011 = 3,072,029 T-states, one second.
;
; Expected result, from: vantrix-cli run --max-steps 512003 blink.asm
;   stop=max-steps B=02 PC=2002 tstates=3072029
        Org 2000H
        MVI B,00H
next:   MOV A,B
        OUT 21H          ; the count on the LEDs
        INR B
        LXI DE,63999
wait:   DCX DE
        MOV A,D
        ORA E            ; Z = 1 when D and E are both 0
        JNZ wait
        JMP next
