; Lab 8: count the 1 bits of a byte
; Counts the ones in the byte at 2050H (B5H = 1011 0101B: five ones) and stores the
; count at 2051H. RLC moves bit 7 into CY eight times, so A ends as it began.
;
; Expected result, from: vantrix-cli run --dump 2050:2 count_ones.asm
;   2050: B5 05
;   stop=halt A=05 B=05 C=00
        Org 2000H
        LDA 2050H
        MVI B,0         ; ones counted
        MVI C,8         ; bits still to test
next:   RLC             ; bit 7 into CY
        JNC zero
        INR B           ; it was a one
zero:   DCR C
        JNZ next
        MOV A,B
        STA 2051H
        HLT

        Org 2050H
        Db 10110101B
