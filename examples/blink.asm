; Counts on the LEDs of port A twice a second at 3.072 MHz: choose Real time on the Run
; button's drop-down (or vantrix-cli run --realtime) and watch the ports window.
; One pass takes 28 + 24 * 63999 + 7 + 10 = 1,536,021 T-states, about 0.5 s.
        Org 2000H
        MVI B,00H
next:   MOV A,B          ;  4
        OUT 21H          ; 10
        INR B            ;  4
        LXI D,63999      ; 10
wait:   DCX D            ;  6
        MOV A,D          ;  4
        ORA E            ;  4
        JNZ wait         ; 10 taken, 7 the last time
        JMP next         ; 10
