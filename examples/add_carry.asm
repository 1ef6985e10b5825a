; Lab 1: add two 8-bit numbers and keep the carry
; The numbers are the bytes at 2050H and 2051H. The 8-bit sum goes to 2052H and the
; carry (00 or 01) to 2053H: 9CH + C8H = 164H, so 64H and 01H.
;
; Expected result, from: vantrix-cli run --dump 2050:4 add_carry.asm
;   2050: 9C C8 64 01
;   stop=halt A=01
        Org 2000H
        LXI HL,2050H    ; HL points at the first number
        MOV A,M         ; A = first number
        INX HL
        ADD M           ; A = A + second number; CY = the carry out of bit 7
        INX HL
        MOV M,A         ; store the 8-bit sum at 2052H
        MVI A,0
        ACI 0           ; A = 0 + 0 + CY
        INX HL
        MOV M,A         ; store the carry at 2053H
        HLT

        Org 2050H
        Db 9CH,0C8H     ; the two numbers
