; Counts RST 7.5 interrupts in B; halts after the third. Raise RST 7.5 from the Interrupts
; window (Tools menu), or: vantrix-cli run --interrupt 10:rst7.5 --interrupt 40:rst7.5
; --interrupt 90:rst7.5 rst75_counter.asm
        Org 2000H
        LXI SP,3000H
        MVI B,00H
        MVI A,08H        ; SIM: mask-set enable, all three unmasked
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
