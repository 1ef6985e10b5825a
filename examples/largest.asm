; Lab 4: the largest number in an array
; 2050H holds the number of elements (6), the elements follow from 2051H. The largest
; (C3H) goes to 2060H. CMP M sets CY when A is smaller than the byte at HL.
;
; Expected result, from: vantrix-cli run --dump 2060:1 largest.asm
;   2060: C3
;   stop=halt A=C3 C=00
        Org 2000H
        LXI HL,2050H
        MOV C,M         ; C = number of elements
        INX HL
        MOV A,M         ; A = the first element, the largest so far
        DCR C           ; elements still to look at
next:   INX HL
        CMP M           ; A - M: CY = 1 when A < M
        JNC keep
        MOV A,M         ; a larger one
keep:   DCR C
        JNZ next
        STA 2060H
        HLT

        Org 2050H
        Db 6                            ; count
        Db 23H,7AH,05H,0C3H,41H,99H     ; elements
