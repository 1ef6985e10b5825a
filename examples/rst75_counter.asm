; Interrupts: counting RST 7.5
; The main loop waits until B reaches 3; the RST 7.5 routine at 003CH counts in B and shows
; the count on port A. Raise RST 7.5 with the Interrupts window (Tools menu), or let
; vantrix-cli raise it after the 10th, 40th and 90th instruction. Taking an interrupt is a
; step of its own: it pushes the return address, clears IE and jumps to 003CH; the routine
; enables interrupts again just before its RET.
;
; Expected result, from: vantrix-cli run --interrupt 10:rst7.5 --interrupt 40:rst7.5 --interrupt 90:rst7.5 rst75_counter.asm
;   Execution is terminated due to "HLT" instruction
;   stop=halt B=03 SP=3000
        Org 2000H
        LXI SP,3000H
        MVI B,00H
        MVI A,08H        ; SIM: mask-set enable, RST 7.5, 6.5 and 5.5 unmasked
        SIM
        EI
wait:   MOV A,B
        CPI 03H
        JNZ wait
        HLT

        Org 003CH        ; RST 7.5 comes here
        INR B
        MOV A,B
        OUT 21H          ; the count on the LEDs of port A
        EI
        RET
