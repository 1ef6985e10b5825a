; Lab 6: multiplication by repeated addition, in a subroutine
; Multiplies the bytes at 2050H and 2051H (200 x 25 = 5000 = 1388H) and stores the
; 16-bit product at 2052H, low byte first. The subroutine adds the multiplicand to HL
; as many times as the multiplier says.
;
; Expected result, from: vantrix-cli run --dump 2050:4 multiply.asm
;   2050: C8 19 88 13
;   stop=halt H=13 L=88 SP=3000
        Org 2000H
        LXI SP,3000H    ; the stack for CALL and RET
        LDA 2050H
        MOV E,A
        MVI D,0         ; DE = multiplicand
        LDA 2051H
        MOV C,A         ; C = multiplier
        CALL mult
        SHLD 2052H      ; product: L at 2052H, H at 2053H
        HLT

; mult: HL = DE x C. Changes A, C and HL.
mult:   LXI HL,0
        MOV A,C
        ORA A           ; a multiplier of 0 gives 0
        RZ
again:  DAD DE          ; HL = HL + DE
        DCR C
        JNZ again
        RET

        Org 2050H
        Db 200,25       ; decimal numbers
